// The levels' movable walls: a dramatic one opens and gives play back.
#include "tests/game/actors/LevelDataFixture.h"

#include "game/actors/objects/MovableWallComponent.h"

#include <string>
#include <vector>

namespace Morv
{

namespace LevelDataTest
{

// A dramatic wall stops play while the camera travels to it; it must get there and give
// play back however far the wall lies from the player, here from the player's start.
TEST_P(EachLevel, EveryDramaticWallOpensAndGivesPlayBackWhereverThePlayerStands)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    PlayLevel(id);
    Frames(5);
    std::vector<GSlotMapKey> keys;
    objects_->FindObjectsWithComponent(MovableWallComponent::kTypeId, keys);
    std::vector<GSlotMapKey> leaders;
    std::vector<GSlotMapKey> all;
    for (const GSlotMapKey& key : keys)
    {
        const GameObject* object = objects_->GetObject(key);
        const MovableWallComponent* wall =
            object ? object->GetComponent<MovableWallComponent>(MovableWallComponent::kTypeId) : nullptr;
        if (wall && wall->Dramatic)
        {
            all.push_back(key);
            if (wall->LinkTo == 0)
            {
                leaders.push_back(key);
            }
        }
    }
    for (const GSlotMapKey& key : leaders)
    {
        GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object);
        const Vector3 at = PositionOf(object);
        SCOPED_TRACE("wall at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        object->Invoke("OnSwitchFlipped", ArgList{Variant(key), Variant(true)});
        ASSERT_TRUE(game_->IsSuspended()) << "a dramatic wall stops play while it changes";
        EXPECT_TRUE(FramesUntil(1800, [&] { return !game_->IsSuspended(); })) << "play never came back";
    }
    // The leaders and every wall that follows them have changed.
    for (const GSlotMapKey& key : all)
    {
        const GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object);
        const MovableWallComponent* wall = object->GetComponent<MovableWallComponent>(MovableWallComponent::kTypeId);
        EXPECT_NE(wall->IsPreviousClosed(), wall->Closed) << "wall at " << PositionOf(object).x;
        EXPECT_FALSE(wall->IsBusy());
    }
}

} // namespace LevelDataTest

} // namespace Morv

// The levels' movable walls: a dramatic one opens and gives play back, and the levers that
// work them are thrown with the player on the floor.
#include "tests/game/actors/LevelDataFixture.h"

#include "engine/world/render/Sprite.h"
#include "game/actors/objects/MovableWallComponent.h"
#include "game/actors/objects/SwitchSourceComponent.h"

#include <cmath>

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

// A lever behind a dramatic wall stops play the moment it is thrown, and everything stands
// still where it was. A player who dropped onto one was held in mid-air, a cell above the
// floor, while the camera showed the gates: it was thrown as his feet crossed the top of its
// cell. Dropped onto every lever of the level from as high as the room over it allows (up to
// three cells), he must be standing on its floor when it is thrown.
TEST_P(EachLevel, EveryLeverIsThrownWithThePlayerStandingOnItsFloor)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    PlayLevel(id);
    Frames(5);
    ReadyForDrops();
    std::vector<GSlotMapKey> keys;
    objects_->FindObjectsWithComponent(SwitchSourceComponent::kTypeId, keys);
    for (const GSlotMapKey& key : keys)
    {
        const GameObject* lever = objects_->GetObject(key);
        // The ones drawn: a hidden plate is no lever to stand on.
        if (lever == nullptr || lever->GetComponent(Sprite::kTypeId) == nullptr)
        {
            continue;
        }
        const SwitchSourceComponent* source = lever->GetComponent<SwitchSourceComponent>(SwitchSourceComponent::kTypeId);
        const Vector3 at = PositionOf(lever);
        const Vector3 grid = CollisionLayer().WorldToTile(at);
        const int column = static_cast<int>(grid.x);
        const int row = static_cast<int>(grid.y);
        SCOPED_TRACE("lever in cell " + std::to_string(column) + ", " + std::to_string(row));
        int up = 0;
        while (up < 3 && CellValue(column, row - up - 1) == 0)
        {
            ++up;
        }
        ASSERT_GT(up, 0) << "no room over the lever";
        const bool before = source->switched;
        game_->GetLevelState().meter = 0.0f;
        Place(Player(), at.x, at.y - 16.0f * static_cast<float>(up));
        BodyOf(Player())->SetVelocity(Vector3());
        ASSERT_TRUE(FramesUntil(120, [&] { return source->switched != before; })) << "never thrown";
        EXPECT_NEAR(at.y, PositionOf(Player()).y, 0.5f) << "thrown with the player in the air";
        EXPECT_TRUE(Controller()->grounded);
        EXPECT_TRUE(FramesUntil(1800, [&] { return !game_->IsSuspended(); })) << "play never came back";
    }
}

} // namespace LevelDataTest

} // namespace Morv

// Everything the player must touch to play a level through, in every listed level and
// among the palette's prototypes: each feels him, takes effect and lets him through.
#include "tests/game/actors/LevelDataFixture.h"

#include "engine/core/ResourceManager.h"
#include "game/actors/objects/CollisionTriggerComponent.h"
#include "game/actors/objects/SwitchSourceComponent.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Morv
{

namespace LevelDataTest
{

// What the player has to touch to play a level through: pickups, the goal idol,
// checkpoints, switches and triggers.
bool MustBeTouched(const GameObject& object)
{
    const std::string& name = object.GetName();
    return name == "coin" || name == "arti-fact" || name == "artifact" ||
           object.GetComponent(CheckpointComponent::kTypeId) != nullptr ||
           object.GetComponent(CollisionTriggerComponent::kTypeId) != nullptr ||
           object.GetComponent(SwitchSourceComponent::kTypeId) != nullptr;
}

TEST_P(WalkedLevel, EveryObjectToTouchFeelsThePlayerAndLetsHimThrough)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    PlayLevel(id);
    // Put on an object beside a guard, the player must not be caught before the next.
    MakePlayerUntouchable();
    // The idol last: taking it raises the alarm, which could spoil the other touches.
    std::vector<GSlotMapKey> keys;
    for (GameObject* object : objects_->GetObjects())
    {
        if (MustBeTouched(*object))
        {
            keys.push_back(object->GetId());
        }
    }
    std::stable_partition(keys.begin(), keys.end(), [&](const GSlotMapKey& key) {
        return objects_->GetObject(key)->GetName() != "artifact";
    });
    // The dialogue that ends the game after everything: it takes the level away.
    std::stable_partition(keys.begin(), keys.end(),
                          [&](const GSlotMapKey& key) { return !EndsTheGame(*objects_->GetObject(key)); });
    EXPECT_GE(keys.size(), 3u) << "no coins, idol or checkpoint found";
    for (const GSlotMapKey& key : keys)
    {
        GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object);
        const Vector3 p = PositionOf(object);
        SCOPED_TRACE(object->GetName() + " at " + std::to_string(p.x) + ", " + std::to_string(p.y));
        TouchAndCheck(object);
    }
}

TEST_F(LevelData, EveryPaletteObjectToTouchFeelsThePlayerAndLetsHimThrough)
{
    const std::vector<std::string> levels = game_->GetLevelList();
    ASSERT_FALSE(levels.empty());
    std::vector<std::string> checked;
    for (const auto& entry : objects_->GetPalette())
    {
        const GameObject* prototype = resources_->GetPrototype(entry.second);
        if (prototype == nullptr || !MustBeTouched(*prototype))
        {
            continue;
        }
        SCOPED_TRACE(entry.second);
        checked.push_back(entry.second);
        PlayLevel(levels[0]);
        GameObject* object = objects_->CreateFromPalette(entry.first, true);
        ASSERT_NE(nullptr, object);
        const Vector3 start = PositionOf(Player());
        Place(object, start.x, start.y);
        TouchAndCheck(object);
    }
    for (const char* expected : {"coin.gobj", "arti-fact.gobj", "artifact.gobj", "checkpoint.gobj"})
    {
        EXPECT_NE(checked.end(), std::find(checked.begin(), checked.end(), expected)) << expected;
    }
}

} // namespace LevelDataTest

} // namespace Morv

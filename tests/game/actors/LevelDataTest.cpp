// The levels as a whole: the game's prototypes and alarm rules, the level list, and each
// listed level loaded as the game loads it, holding what a playable level needs.
#include "tests/game/actors/LevelDataFixture.h"

#include "engine/core/ResourceManager.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/AlarmBotController.h"
#include "game/actors/enemies/GuardController.h"
#include "game/flow/LevelInfo.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Morv
{

namespace LevelDataTest
{

namespace
{

// Whether a goal cell's centre lies inside the boss zone, left of x 750.
bool HasGoalInsideTheBossZone(const TileLayer& collision)
{
    bool goalInZone = false;
    for (int row = 0; row < collision.height; ++row)
    {
        for (int column = 0; column < collision.width; ++column)
        {
            const float x = collision.TileToWorld(column, row).x + 0.5f * float(collision.tileWidth);
            goalInZone = goalInZone || (collision.GetTile(column, row) == 101 && x < 750.0f);
        }
    }
    return goalInZone;
}

} // namespace

TEST_F(LevelData, EveryGamePrototypeLoadsWithItsGameComponent)
{
    struct Case
    {
        const char* prototype;
        const char* name;
        TypeId component; // 0: only the object itself is checked
    };
    const Case cases[] = {
        {"player.gobj", "player", CharacterController::kTypeId},
        {"guard.gobj", "guard", GuardController::kTypeId},
        {"checkpoint.gobj", "checkpoint", CheckpointComponent::kTypeId},
        {"alarm-bot.gobj", "alarm-bot", AlarmBotController::kTypeId},
        {"coin.gobj", "coin", 0},
        {"arti-fact.gobj", "arti-fact", 0},
        {"artifact.gobj", "artifact", 0},
        {"hide-icon.gobj", "hide-icon", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prototype);
        const GameObject* prototype = resources_->GetPrototype(c.prototype);
        ASSERT_NE(nullptr, prototype);
        EXPECT_EQ(c.name, prototype->GetName());
        EXPECT_NE(nullptr, prototype->GetComponent(Sprite::kTypeId));
        if (c.component != 0)
        {
            EXPECT_NE(nullptr, prototype->GetComponent(c.component));
        }
    }
}

TEST_F(LevelData, TheConfigurationSetsTheAlarmRules)
{
    const AlarmSettings& settings = game_->GetAlarmSettings();
    EXPECT_EQ("light.ts", settings.lightTileNormal);
    EXPECT_EQ("light-alarm.ts", settings.lightTileAlarm);
    // Above 0, or a full alert would never cool down.
    EXPECT_GT(settings.lightCooldownMultiplier, 0.0f);
    EXPECT_FALSE(settings.enableWinKey);
    EXPECT_FALSE(settings.enableSuperKey);
}

TEST_F(LevelData, TheListHoldsTheLevelsTheTestsWereMadeFor)
{
    const std::vector<std::string>& levels = game_->GetLevelList();
    EXPECT_GE(levels.size(), 2u);
    EXPECT_EQ(TestSupport::ListedLevels(), levels);
}

TEST_P(EachLevel, IsPlayable)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    ASSERT_FALSE(FindFile(id).empty()) << "not in the res tree";
    const ILevelInfo* info = game_->GetLevelInfoProvider().GetLevelInfo(id);
    ASSERT_NE(nullptr, info);

    game_->SetCurrentLevel(id);
    game_->RequestLevelLoad();
    core_->RunFrame();
    ASSERT_FALSE(tiles_->GetMapProperty("level-name").empty());
    EXPECT_EQ(tiles_->GetMapProperty("background-music"), game_->GetLevelMusic());

    ASSERT_EQ(1u, Named("player").size());
    EXPECT_NE(nullptr, Named("player")[0]->GetComponent(CharacterController::kTypeId));
    EXPECT_EQ(1u, Named("camera").size());
    EXPECT_EQ(1u, Named("artifact").size()) << "the goal idol";
    if (info->IsNoAlarm())
    {
        // Without the alarm a guard's eyes count for nothing; the level's keepers
        // catch by touch instead.
        EXPECT_GT(CountCatchers(), 0u);
    }
    else
    {
        EXPECT_FALSE(Named("guard").empty());
    }
    EXPECT_FALSE(Named("checkpoint").empty());
    EXPECT_FALSE(Named("torch").empty());

    // The header's counts are the collectibles placed, and the game counted them.
    const LevelState& state = game_->GetLevelState();
    EXPECT_GT(info->GetCoinCount(), 0);
    EXPECT_EQ(info->GetCoinCount(), static_cast<int>(Named("coin").size()));
    EXPECT_EQ(info->GetArtifactCount(), static_cast<int>(Named("arti-fact").size()));
    EXPECT_EQ(info->GetCoinCount(), state.coinTotal);
    EXPECT_EQ(info->GetArtifactCount(), state.artifactTotal);
    EXPECT_FALSE(info->IsBoss() && info->IsNoAlarm()) << "a boss level and a no-alarm level at once";

    const TileLayer* collision = TileSystem::FindLayerByName("collision");
    ASSERT_NE(nullptr, collision);
    EXPECT_GE(CountCells(*collision, 101), 1) << "no goal tile";
    EXPECT_GE(CountCells(*collision, 99), 1) << "no hide spot";
    if (info->IsBoss())
    {
        // The player starts outside the boss zone (x below 750) and wins inside it.
        EXPECT_GE(PositionOf(Named("player")[0]).x, 750.0f) << "the boss level starts inside its zone";
        EXPECT_TRUE(HasGoalInsideTheBossZone(*collision)) << "no goal tile inside the boss zone";
    }

    // A second of play: the guard walks his beat, the player stays inside the hall.
    GameObject* guard = Named("guard").empty() ? nullptr : Named("guard")[0];
    const float guardStart = guard != nullptr ? PositionOf(guard).x : 0.0f;
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    Frames(60);
    if (guard != nullptr)
    {
        ASSERT_EQ(guard, Named("guard")[0]);
        EXPECT_GT(std::fabs(PositionOf(guard).x - guardStart), 5.0f);
    }
    const std::vector<GameObject*> players = Named("player");
    ASSERT_EQ(1u, players.size());
    const Transform* t = players[0]->GetComponent<Transform>(Transform::kTypeId);
    ASSERT_NE(nullptr, t);
    const float halfWidth = 0.5f * float(collision->width * collision->tileWidth);
    const float halfHeight = 0.5f * float(collision->height * collision->tileHeight);
    EXPECT_GT(t->GetPosition().x, collision->origin.x - halfWidth);
    EXPECT_LT(t->GetPosition().x, collision->origin.x + halfWidth);
    EXPECT_GT(t->GetPosition().y, collision->origin.y - halfHeight);
    EXPECT_LT(t->GetPosition().y, collision->origin.y + halfHeight);
    EXPECT_FALSE(game_->GetLevelState().caught);
}

// The boss-zone check on a layer made for it: 120 cells of 16 units centred on the
// origin, whose column 106 is centred at x 744 and column 107 at x 760.
TEST(LevelDataCheck, AGoalOnlyRightOfTheBossZonesEdgeIsNotInside)
{
    TileSetMetrics metrics;
    metrics.tileWidth = 16;
    metrics.tileHeight = 16;
    metrics.tileCount = 128;
    for (int column : {106, 107})
    {
        SCOPED_TRACE("the goal in column " + std::to_string(column));
        TileLayer layer;
        layer.Init("tiles.ts", 120, 2, metrics);
        std::fill(layer.tiles.begin(), layer.tiles.end(), 0);
        layer.tiles[size_t(120 + column)] = 101;
        EXPECT_EQ(column == 106, HasGoalInsideTheBossZone(layer));
    }
}

} // namespace LevelDataTest

} // namespace Morv

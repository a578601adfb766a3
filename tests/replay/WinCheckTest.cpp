// The checks of a won level, on a real win: the first level started from the menu, then
// the player put on the goal with the idol, so the game itself announces and records it.
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/KeyCode.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/player/CharacterController.h"
#include "game/flow/GameSystem.h"
#include "game/flow/LevelInfo.h"
#include "tests/replay/InFirstLevel.h"
#include "tests/replay/Playback.h"
#include "tests/replay/ReplayGame.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Replay
{
namespace
{

using namespace Tamrik;

// Checks that CheckWin accepts or rejects a won level correctly, using wins the running game
// produces itself. Each test sets the live level state, triggers the win by standing the player on
// the goal or by sending the epilogue event, then runs frames until a win scene shows. Only then
// does it compare the current view, the view kept at the win and the failures CheckWin lists.
// Counts have to be set before the frames that win, because the win is judged and saved from them.
class WinCheck : public InFirstLevel
{
protected:
    // Puts the player on the level's goal tile, carrying the idol.
    void OnTheGoal()
    {
        const TileLayer* collision = TileSystem::FindLayerByName("collision");
        ASSERT_NE(nullptr, collision);
        // The layer's origin is taken as its centre, so it reaches half its size each way: 40
        // tiles of width 32 give a halfWidth of 640.
        const float halfWidth = 0.5f * float(collision->width * collision->tileWidth);
        const float halfHeight = 0.5f * float(collision->height * collision->tileHeight);
        // Sampling every half tile from a quarter tile inside the edge keeps the probes off tile
        // borders. With width 32 the step is 16 and the first x lies 8 inside the edge, the next
        // 24, both in the first tile.
        const float step = 0.5f * float(collision->tileWidth);
        Vector3 goal;
        bool found = false;
        // Both loops test found before moving on, so goal keeps the first matching point, the one
        // with the lowest y and then the lowest x.
        for (float y = collision->origin.y - halfHeight + step / 2; !found && y < collision->origin.y + halfHeight;
             y += step)
        {
            for (float x = collision->origin.x - halfWidth + step / 2; !found && x < collision->origin.x + halfWidth;
                 x += step)
            {
                goal = Vector3(x, y, 1.0f, 1.0f);
                found = TileCollision::GetTileAt(0, goal) == 101;
            }
        }
        ASSERT_TRUE(found) << "the level has no goal tile";
        std::vector<GSlotMapKey> keys;
        game_.Systems().objects->FindObjectsByName("player", keys);
        ASSERT_EQ(1u, keys.size());
        GameObject* player = game_.Systems().objects->GetObject(keys[0]);
        // The near-the-feet probe is what reads the goal: stand with the feet in the tile.
        Morv::CharacterController* c = player->GetComponent<Morv::CharacterController>(Morv::CharacterController::kTypeId);
        c->carryingArtifact = true;
        player->GetComponent<Transform>(Transform::kTypeId)->SetPosition(goal);
    }

    // Gives up quietly after 120 frames, so callers must check the number of wins themselves. A
    // WinSceneFrame of 0 means no win scene has shown yet.
    void PlayUntilTheWinScene()
    {
        for (int i = 0; i < 120 && game_.WinSceneFrame() == 0; ++i)
        {
            game_.Frame();
        }
    }

    // Matches a part of the message, so a test need not know the frame number or other details
    // that follow it. An empty list gives false.
    static bool Has(const std::vector<std::string>& failures, const std::string& part)
    {
        for (const std::string& f : failures)
        {
            if (f.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }
};

TEST_F(WinCheck, APerfectWinPassesOnlyWhereAndWhenItHappened)
{
    // Every collectible counted as taken; the player has not been seen or lit yet.
    Morv::LevelState& state = game_.Systems().game->GetLevelState();
    state.coins = state.coinTotal;
    state.artifacts = state.artifactTotal;
    OnTheGoal();
    PlayUntilTheWinScene();
    ASSERT_EQ(1, game_.View().wins);
    const int won = game_.ViewAtWin().lastWinFrame;
    ASSERT_GT(won, 0);
    // The scene may open in the frame of the win or later, but not before it.
    EXPECT_GE(game_.WinSceneFrame(), won);

    int coins = 0, facts = 0;
    bool perfect = false, complete = false;
    ASSERT_TRUE(game_.ReadSave("level-1.map", coins, facts, perfect, complete));
    EXPECT_TRUE(complete);
    EXPECT_TRUE(perfect);
    EXPECT_EQ(state.coinTotal, coins);

    struct Case
    {
        const char* level;
        int frame;
        const char* failure; // none: passes
    };
    // The tolerance is inclusive on both sides, and one frame beyond it fails. For an early win
    // the lower case stops at frame 1: with a win at 5 and a tolerance of 10, 1 is used instead of
    // -5 and is still within range.
    const Case cases[] = {
        {"level-1.map", won, nullptr},
        {"", 0, nullptr},
        {"level-1.map", won + kFrameTolerance, nullptr},
        {"level-1.map", won > kFrameTolerance ? won - kFrameTolerance : 1, nullptr},
        {"level-1.map", won + kFrameTolerance + 1, "the win came at frame"},
        {"level-2.map", won, "the win was on level-1.map, not on level-2.map"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.level) + " " + std::to_string(c.frame));
        std::vector<std::string> failures;
        CheckWin(game_, c.level, c.frame, failures);
        if (c.failure == nullptr)
        {
            EXPECT_TRUE(failures.empty()) << (failures.empty() ? "" : failures.front());
        }
        else
        {
            // A wrong frame or level must add its own failure and no other.
            ASSERT_EQ(1u, failures.size());
            EXPECT_TRUE(Has(failures, c.failure)) << failures.front();
        }
    }
}

TEST_F(WinCheck, AWinWithoutTheCoinsIsRecordedButFails)
{
    std::vector<std::string> failures;
    CheckWin(game_, "level-1.map", 0, failures);
    EXPECT_TRUE(Has(failures, "the level was never won"));

    OnTheGoal();
    PlayUntilTheWinScene();
    ASSERT_EQ(1, game_.View().wins);
    // Drops the "never won" failure, so the two counted below can only come from the second call.
    failures.clear();
    CheckWin(game_, "level-1.map", game_.ViewAtWin().lastWinFrame, failures);
    // One imperfect win fails twice, for the win itself and for its save entry, which is marked
    // complete all the same.
    ASSERT_EQ(2u, failures.size());
    EXPECT_TRUE(Has(failures, "the win was not perfect")) << failures[0];
    EXPECT_TRUE(Has(failures, "the save file holds level-1.map with 0 coins, 0 arti-facts, not perfect, complete"))
        << failures[1];
}

TEST_F(WinCheck, ABossLevelReachedWithTheIdolIsOneWinShownByTheBossScene)
{
    std::string boss;
    for (const std::string& id : game_.Systems().game->GetLevelList())
    {
        const Morv::ILevelInfo* info = game_.Systems().game->GetLevelInfoProvider().GetLevelInfo(id);
        // Takes the first boss level in list order and passes over ids that have no level info.
        if (boss.empty() && info != nullptr && info->IsBoss())
        {
            boss = id;
        }
    }
    ASSERT_FALSE(boss.empty()) << "the level list has no boss level";
    std::string error;
    ASSERT_TRUE(game_.StartAtLevel(boss, error)) << error;
    // The level is compared as well as the scene, since a hud on top could still belong to the
    // level being left.
    for (int i = 0; i < 600 && !(game_.View().level == boss && game_.View().TopScene() == "hud"); ++i)
    {
        game_.Frame();
    }
    ASSERT_EQ("hud", game_.View().TopScene()) << game_.View().Describe();
    // Fetched once the boss level is up, so the totals copied below are that level's own.
    Morv::LevelState& state = game_.Systems().game->GetLevelState();
    state.coins = state.coinTotal;
    state.artifacts = state.artifactTotal;

    // With the idol carried the goal sends the level win and the boss win in one frame.
    OnTheGoal();
    PlayUntilTheWinScene();
    EXPECT_EQ(1, game_.View().wins);
    EXPECT_EQ("boss", game_.View().winKind);
    EXPECT_EQ("boss-win", game_.View().TopScene());
    std::vector<std::string> failures;
    CheckWin(game_, boss, game_.ViewAtWin().lastWinFrame, failures);
    EXPECT_TRUE(failures.empty()) << (failures.empty() ? "" : failures.front());
}

TEST_F(WinCheck, TheEpilogueIsAWinShownByTheCreditsOverTheMenu)
{
    Morv::LevelState& state = game_.Systems().game->GetLevelState();
    state.coins = state.coinTotal;
    state.artifacts = state.artifactTotal;
    // What the last line of the final dialogue sends.
    game_.Systems().core->GetEvents().Send("OnMlgEpilogueWin");
    for (int i = 0; i < 120 && game_.WinSceneFrame() == 0; ++i)
    {
        game_.Frame();
    }
    EXPECT_EQ(1, game_.View().wins);
    EXPECT_EQ("epilogue", game_.View().winKind);
    EXPECT_EQ((std::vector<std::string>{"main-menu", "credits"}), game_.View().scenes);
    // The epilogue reloads the level behind the menus: the counts are the ones of the win.
    EXPECT_EQ(0, game_.View().coins);
    // The reload has put the live count back to 0, so the win's coins are compared with the total.
    EXPECT_EQ(state.coinTotal, game_.ViewAtWin().coins);
    std::vector<std::string> failures;
    // This passes only if CheckWin judges the counts kept at the win, not the current ones.
    CheckWin(game_, "level-1.map", game_.ViewAtWin().lastWinFrame, failures);
    EXPECT_TRUE(failures.empty()) << (failures.empty() ? "" : failures.front());
}

} // namespace
} // namespace Replay

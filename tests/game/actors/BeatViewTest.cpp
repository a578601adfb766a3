// Every walking catcher's beat in view before the player must commit to it (BeatView.h),
// in each listed level: the level's winning replay gives the way in, and the level run on
// its own, with no player in it, gives the beats. A player can wait only on what the
// screen shows him, so from some place on the way in, out of every catcher's reach, the
// camera must show the whole beat and the hide spots on it.
#include "tests/game/actors/BeatView.h"
#include "tests/game/actors/RealGameWorld.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/platform/Clock.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/flow/GameSystem.h"
#include "tests/replay/Playback.h"
#include "tests/replay/ReplayFile.h"
#include "tests/replay/ReplayGame.h"
#include "tests/support/ClippedPictures.h"
#include "tests/support/Display.h"
#include "tests/support/ListedLevels.h"
#include "tests/support/RealProgramTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace Tamrik;

namespace ActorTest
{

namespace
{

// The levels whose beats are not yet all in view. A level's own change, once its check
// passes, takes it off; the check must still fail on those listed, so none stays here
// after its fix.
const char* const kBeatsPending[] = {"level-8.map"};

bool Pending(const std::string& level)
{
    return std::find_if(std::begin(kBeatsPending), std::end(kBeatsPending),
                        [&](const char* pending) { return level == pending; }) != std::end(kBeatsPending);
}

// Long enough for the slowest walker to go to both ends of the longest beat, with its
// pauses at the turns.
const int kMostFrames = 120 * 60;

std::string SourceDir()
{
    const char* source = std::getenv("BRELLOMAR_SOURCE_DIR");
    return source != nullptr && source[0] != '\0' ? source : ".";
}

class BeatsInView : public TestSupport::RealProgramTest, public ::testing::WithParamInterface<std::string>
{
protected:
    // The program starts only once the replay has played: one program at a time.
    void SetUp() override { TestSupport::DrawOnThisThread(); }
    void TearDown() override
    {
        RealProgramTest::TearDown();
        Platform::SetCounterSource(nullptr, 0);
    }

    // The player's way through the level as its winning replay goes.
    void PlayTheWayIn(const std::string& level, std::vector<RouteStep>& route)
    {
        const std::string path =
            SourceDir() + "/tests/replay/replays/" + level.substr(0, level.rfind('.')) + ".replay";
        std::ifstream in(path);
        ASSERT_TRUE(in.good()) << "no replay wins " << level << " (" << path << ")";
        Replay::ReplayScript replay;
        std::string error;
        ASSERT_TRUE(Replay::ParseReplay(in, replay, error)) << path << ": " << error;
        Replay::PlaybackOptions options;
        options.resRoot = SourceDir();
        options.pictures = false;
        options.afterFrame = [&route](const Replay::ReplayGame& game)
        {
            const Replay::GameView& v = game.View();
            if (v.player && !v.worldPaused && !v.caught && v.levelLoaded)
            {
                route.push_back({Vector3(v.x, v.y, 0.0f, 1.0f), v.grounded || v.climbing});
            }
        };
        std::ostringstream log;
        ASSERT_TRUE(Replay::PlayReplay(replay, options, log)) << log.str();
    }

    // The level as the level-start scene loads it, the world running.
    void PlayLevel(const std::string& level)
    {
        Platform::SetCounterSource([this] { return counter_; }, kCountsPerSecond);
        StartProgram();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        TestSupport::ClipPictures(true);
        game_->SetCurrentLevel(level);
        game_->RequestLevelLoad();
        core_->RunFrame();
        core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    }

    GameObject* One(const char* name) const
    {
        const std::vector<GameObject*> found = Named(name);
        return found.empty() ? nullptr : found[0];
    }
};

TEST_P(BeatsInView, EveryBeatIsShownWholeFromASafePlaceBeforeIt)
{
    BRELLOMAR_REQUIRE_DISPLAY();
#if defined(__SANITIZE_ADDRESS__)
    // A replay and two minutes of play on the sanitizer build's software renderer: the
    // first level will do.
    if (GetParam() != TestSupport::ListedLevels().front())
    {
        GTEST_SKIP() << "the sanitizer build looks at the first level only";
    }
#endif
    const std::string level = GetParam();
    std::vector<RouteStep> route;
    PlayTheWayIn(level, route);
    if (HasFatalFailure())
    {
        return;
    }
    ASSERT_FALSE(route.empty()) << "the replay never played the level";

    PlayLevel(level);
    if (IsSkipped() || HasFatalFailure())
    {
        return;
    }
    GameObject* player = One("player");
    GameObject* camera = One("camera");
    ASSERT_NE(nullptr, player);
    ASSERT_NE(nullptr, camera);
    // What the camera shows of him wherever the replay had him stand.
    std::map<std::pair<int, int>, Replay::Box> framed;
    for (const RouteStep& step : route)
    {
        if (step.standing)
        {
            framed.emplace(
                std::make_pair(int(std::lround(step.at.x / 2.0f)), int(std::lround(step.at.y / 2.0f))),
                FramedView(*camera, *player, step.at));
        }
    }

    // The level on its own: no player to see, chase or follow, nothing to read.
    std::vector<WatchedCatcher> catchers = FindCatchers(*objects_, Replay::PlayerHalfSize(player));
    for (const char* name : {"player", "popup-sign", "popup-once", "monologue"})
    {
        for (GameObject* object : Named(name))
        {
            objects_->DestroyObject(object->GetId());
        }
    }
    for (int frame = 0; frame < kMostFrames && !BeatsWalked(catchers); ++frame)
    {
        core_->RunFrame();
        NoteCatchers(*objects_, catchers);
    }

    const TileLayer* collision = TileSystem::FindLayerByName("collision");
    ASSERT_NE(nullptr, collision);
    const std::vector<std::string> faults = BeatsOutOfView(
        catchers, route, *collision,
        [&framed](const Vector3& at)
        {
            const auto found =
                framed.find(std::make_pair(int(std::lround(at.x / 2.0f)), int(std::lround(at.y / 2.0f))));
            return found != framed.end() ? found->second : Replay::Box{0.0f, 0.0f, -1.0f, -1.0f};
        });
    std::string all;
    for (const std::string& fault : faults)
    {
        all += "\n  " + fault;
    }
    if (Pending(level))
    {
        EXPECT_FALSE(faults.empty()) << level << " shows every beat now: take it off kBeatsPending";
        std::printf("%s, still pending:%s\n", level.c_str(), all.c_str());
    }
    else
    {
        EXPECT_TRUE(faults.empty()) << "beats out of view:" << all;
    }
}

// A hall with a guard between two blocks, a ledge over it out of his sight and an alcove
// on his beat, walked four ways in: the check must refuse each way that gives no safe
// place to see the beat whole from, and take the one that does.
class BeatView : public RealGameWorld
{
};

TEST_F(BeatView, RefusesAWayInThatNeverShowsTheWholeBeat)
{
    SketchLevel level;
    level.collision = {
        "################################################",
        "#..............................................#",
        "#..............................................#",
        "#..............................................#",
        "#..............................................#",
        "#..............................................#",
        "#..............................................#",
        "#..............................................#",
        "#................#############.................#",
        "#..............................................#",
        "#..............................................#",
        "#...............#h............#................#",
        "################################################",
        "################################################",
    };
    level.objects = {
        "................................................",
        "................................................",
        "................................................",
        "................................................",
        "....C...........................................",
        "................................................",
        "................................................",
        "................................................",
        "................................................",
        "................................................",
        "................................................",
        "...P....................x.......................",
        "................................................",
        "................................................",
    };
    level.legend = {{'C', 4}, {'P', 5}, {'x', 9}};
    Load(level);
    ASSERT_FALSE(HasFatalFailure());
    GameObject* player = One("player");
    GameObject* camera = One("camera");
    ASSERT_NE(nullptr, player);
    ASSERT_NE(nullptr, camera);
    const float floor = CellCentre(0, 11).y;
    const float ledge = CellCentre(0, 7).y;
    const auto walk = [](float y, float from, float to, std::vector<RouteStep>& route, bool standing = true)
    {
        for (float x = from; from < to ? x <= to : x >= to; x += from < to ? 2.0f : -2.0f)
        {
            route.push_back({Vector3(x, y, 0.0f, 1.0f), standing});
        }
    };
    struct Case
    {
        const char* way;
        std::vector<RouteStep> route;
        const char* fault; // empty: none
    };
    std::vector<Case> cases{
        {"along the ledge over the hall, then down into it", {}, ""},
        {"along the floor, over the block into the hall", {}, "no safe place on the way in shows it whole"},
        {"along the ledge's far end only", {}, "the hide spot at cell 17,11"},
        {"straight into his beat", {}, "holds no place out of every catcher's reach"},
    };
    walk(ledge, -100.0f, 80.0f, cases[0].route);
    walk(floor, 80.0f, 60.0f, cases[0].route);
    walk(floor, -330.0f, -134.0f, cases[1].route);
    walk(floor - 20.0f, -132.0f, -108.0f, cases[1].route, false); // over the block
    walk(floor, -106.0f, 0.0f, cases[1].route);
    walk(ledge, 10.0f, 80.0f, cases[2].route);
    walk(floor, 80.0f, 60.0f, cases[2].route);
    walk(floor, -60.0f, 40.0f, cases[3].route);

    std::map<std::pair<int, int>, Replay::Box> framed;
    for (const Case& c : cases)
    {
        for (const RouteStep& step : c.route)
        {
            framed.emplace(std::make_pair(int(std::lround(step.at.x)), int(std::lround(step.at.y))),
                           FramedView(*camera, *player, step.at));
        }
    }
    std::vector<WatchedCatcher> catchers = FindCatchers(*objects_, Replay::PlayerHalfSize(player));
    ASSERT_EQ(1u, catchers.size());
    objects_->DestroyObject(player->GetId());
    SetFrameTime(0.05f);
    for (int frame = 0; frame < 40 * 20 && !BeatsWalked(catchers); ++frame)
    {
        Frames(1);
        NoteCatchers(*objects_, catchers);
    }
    ASSERT_TRUE(BeatsWalked(catchers)) << "the guard never walked his beat";

    const TileLayer* collision = TileSystem::FindLayerByName("collision");
    ASSERT_NE(nullptr, collision);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.way);
        const std::vector<std::string> faults = BeatsOutOfView(
            catchers, c.route, *collision,
            [&](const Vector3& at)
            { return framed.at(std::make_pair(int(std::lround(at.x)), int(std::lround(at.y)))); });
        if (c.fault[0] == '\0')
        {
            EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
        }
        else
        {
            ASSERT_EQ(1u, faults.size());
            EXPECT_NE(std::string::npos, faults[0].find(c.fault)) << faults[0];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LevelData, BeatsInView, ::testing::ValuesIn(TestSupport::ListedLevels()),
                         TestSupport::LevelTestName);

} // namespace

} // namespace ActorTest

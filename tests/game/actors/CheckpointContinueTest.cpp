// A continue must give the player a moment: from every place a level brings him back to
// (its start and each checkpoint, reached as the level's winning replay reaches them), he
// stands for 3 s of play after the continue, keys let go, and no catcher may come within
// reach of him (the warning watch's reach: what it sees, where it swoops or throws, its
// touch).
#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/KeyCode.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/enemies/StatueController.h"
#include "game/actors/objects/CheckpointComponent.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameSystem.h"
#include "tests/replay/CatcherWatch.h"
#include "tests/replay/ReplayFile.h"
#include "tests/replay/ReplayGame.h"
#include "tests/support/Display.h"
#include "tests/support/ListedLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace Morv
{

namespace
{

using namespace Tamrik;

const float kQuietSeconds = 3.0f;

std::string SourceDir()
{
    const char* source = std::getenv("BRELLOMAR_SOURCE_DIR");
    return source != nullptr && source[0] != '\0' ? source : ".";
}

bool ReadReplay(const std::string& level, Replay::ReplayScript& replay, std::string& error)
{
    const std::string path = SourceDir() + "/tests/replay/replays/" + level.substr(0, level.rfind('.')) + ".replay";
    std::ifstream in(path);
    if (!in.good())
    {
        error = "no replay wins " + level + " (" + path + ")";
        return false;
    }
    if (!Replay::ParseReplay(in, replay, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The checked checkpoints' numbers, in the object manager's order.
std::vector<int> CheckedNumbers(const GameObjectManager& objects)
{
    std::vector<int> numbers;
    for (const GameObject* object : objects.GetObjects())
    {
        const auto* checkpoint =
            object != nullptr ? object->GetComponent<CheckpointComponent>(CheckpointComponent::kTypeId) : nullptr;
        if (checkpoint != nullptr && checkpoint->IsChecked())
        {
            numbers.push_back(checkpoint->number);
        }
    }
    return numbers;
}

int Highest(const std::vector<int>& numbers)
{
    int highest = 0;
    for (int n : numbers)
    {
        highest = std::max(highest, n);
    }
    return highest;
}

bool InPlay(const Replay::ReplayGame& game)
{
    const Replay::GameView& v = game.View();
    return v.TopScene() == "hud" && !v.worldPaused && v.player && !v.caught && !game.Systems().game->IsSuspended();
}

// One frame; a notice or a dialogue that stands in the way is closed as a player closes
// it, with Return once it takes keys. False when the program ended.
bool Step(Replay::ReplayGame& game, int& taps)
{
    const std::string& top = game.View().TopScene();
    if (top == "popup" || top == "monologue")
    {
        ++taps;
        game.Key(kKeyReturn, taps % 40 == 30);
    }
    else if (taps != 0)
    {
        game.Key(kKeyReturn, false);
        taps = 0;
    }
    return game.Frame();
}

// Whether the catcher, where it stands now, could reach the player where he stands: what
// it sees (unless a wall hides him), where it swoops or throws, its touch. A statue once
// spent catches no one.
bool CanReach(const GameObject& catcher, const GameObject& player)
{
    Replay::Reach reach;
    const auto* transform = catcher.GetComponent<Transform>(Transform::kTypeId);
    const auto* playerTransform = player.GetComponent<Transform>(Transform::kTypeId);
    if (transform == nullptr || playerTransform == nullptr ||
        !Replay::ReachOf(catcher, Replay::PlayerHalfSize(&player), reach))
    {
        return false;
    }
    const auto* statue = catcher.GetComponent<StatueController>(StatueController::kTypeId);
    if (statue != nullptr && statue->IsTriggered())
    {
        return false;
    }
    const Vector3 at = transform->GetPosition();
    const Vector3 p = playerTransform->GetPosition();
    const float dx = p.x - at.x;
    const float dy = p.y - at.y;
    return reach.Holds(dx, dy, !reach.walls || !reach.far.Holds(dx, dy) || TileCollision::HasLineOfSight(p, at));
}

std::string CellOf(const Vector3& at)
{
    const TileLayer* grid = TileSystem::FindLayerByName("collision");
    if (grid == nullptr)
    {
        return "?";
    }
    const Vector3 cell = grid->WorldToTile(at);
    return std::to_string(int(std::floor(cell.x))) + "," + std::to_string(int(std::floor(cell.y)));
}

// The player has just been caught (captures counts the catches before it) where the
// continue brings him back: runs until play goes on after the continue, then kQuietSeconds
// of play with no key held, and answers a line for every catcher that came within reach of
// him (once each) and for a catch.
std::vector<std::string> WatchTheContinue(Replay::ReplayGame& game, int captures)
{
    std::vector<std::string> met;
    int taps = 0;
    for (int i = 0; i < 60 * 20 && !(InPlay(game) && game.View().captures > captures); ++i)
    {
        if (!Step(game, taps))
        {
            met.push_back("the program ended before the continue");
            return met;
        }
    }
    if (!InPlay(game))
    {
        met.push_back("play never went on after the catch: " + game.View().Describe());
        return met;
    }
    const GameObjectManager& objects = *game.Systems().objects;
    std::vector<GSlotMapKey> players;
    game.Systems().objects->FindObjectsByName("player", players);
    const GameObject* player = players.empty() ? nullptr : objects.GetObject(players[0]);
    if (player == nullptr)
    {
        met.push_back("no player after the continue");
        return met;
    }
    std::vector<GSlotMapKey> reported;
    float played = 0.0f;
    // Frames that are no play (a notice, a wall shown) do not count, but do not last.
    for (int frames = 0; played < kQuietSeconds; ++frames)
    {
        if (frames == 60 * 60)
        {
            met.push_back("play never lasted " + std::to_string(kQuietSeconds) + " s after the continue");
            break;
        }
        if (!Step(game, taps))
        {
            met.push_back("the program ended after the continue");
            break;
        }
        if (!InPlay(game))
        {
            if (game.View().caught)
            {
                met.push_back("caught again " + std::to_string(played) + " s after the continue");
                break;
            }
            continue;
        }
        played += float(Replay::CountsToSeconds(game.GetFrameTime().Counts(game.FrameNumber())));
        const Replay::GameView& v = game.View();
        for (const GameObject* object : objects.GetObjects())
        {
            if (object == nullptr || !CanReach(*object, *player) ||
                std::find(reported.begin(), reported.end(), object->GetId()) != reported.end())
            {
                continue;
            }
            reported.push_back(object->GetId());
            const auto* transform = object->GetComponent<Transform>(Transform::kTypeId);
            char line[200];
            std::snprintf(line, sizeof line, "%s at cell %s reaches him %.2f s after the continue (player at %.0f, %.0f)",
                          object->GetName().c_str(), CellOf(transform->GetPosition()).c_str(), double(played),
                          double(v.x), double(v.y));
            met.push_back(line);
        }
    }
    return met;
}

// The replay's level, its input played frame by frame until the stop says so.
class ContinueRun
{
public:
    bool Start(const std::string& level, std::string& error)
    {
        if (!ReadReplay(level, replay_, error))
        {
            return false;
        }
        game_.SetPictures(false);
        game_.SetFrameTime(replay_.frameTime);
        return game_.Start(SourceDir(), 1, error) && game_.StartAtLevel(level, error);
    }

    // Plays the recorded input until stop holds after a frame; false when the replay ends
    // first.
    bool PlayUntil(const std::function<bool(const Replay::ReplayGame&)>& stop)
    {
        for (int frame = 1; frame <= replay_.LastFrame(); ++frame)
        {
            for (; next_ < replay_.events.size() && replay_.events[next_].frame == frame; ++next_)
            {
                game_.Key(replay_.events[next_].key, replay_.events[next_].pressed);
            }
            if (!game_.Frame())
            {
                return false;
            }
            if (stop(game_))
            {
                return true;
            }
        }
        return false;
    }

    // Lets every key go, waits for play, and catches the player where he stands.
    bool CatchNow()
    {
        captures_ = game_.View().captures;
        const std::vector<KeyCode> held = game_.HeldKeys();
        for (KeyCode key : held)
        {
            game_.Key(key, false);
        }
        int taps = 0;
        for (int i = 0; i < 600 && !InPlay(game_); ++i)
        {
            if (!Step(game_, taps))
            {
                return false;
            }
        }
        if (!InPlay(game_))
        {
            return false;
        }
        game_.Systems().core->GetEvents().Send(Events::kOnPlayerCaught);
        return true;
    }

    Replay::ReplayGame& Game() { return game_; }
    // The catches there were before CatchNow's.
    int CapturesBefore() const { return captures_; }

private:
    Replay::ReplayScript replay_;
    Replay::ReplayGame game_;
    size_t next_ = 0;
    int captures_ = 0;
};

// The places the replay of a level brings the player back to, in the order it reaches
// them: 0 is the level's start, then the highest checkpoint checked each time it rises.
std::vector<int> ContinuePlaces(const std::string& level, std::string& error)
{
    std::vector<int> places{0};
    ContinueRun run;
    if (!run.Start(level, error))
    {
        return {};
    }
    run.PlayUntil([&places](const Replay::ReplayGame& game) {
        const int highest = Highest(CheckedNumbers(*game.Systems().objects));
        if (highest > places.back())
        {
            places.push_back(highest);
        }
        return false;
    });
    return places;
}

// Plays the level's replay until it reaches the place, catches the player there, lets the
// plant change the level while he is caught, and answers what met him after the continue.
std::vector<std::string> ContinueAt(const std::string& level, int place,
                                    const std::function<void(Replay::ReplayGame&)>& plant = nullptr)
{
    ContinueRun run;
    std::string error;
    if (!run.Start(level, error))
    {
        return {error};
    }
    if (!run.PlayUntil([place](const Replay::ReplayGame& game) {
            return place == 0 ? InPlay(game) : Highest(CheckedNumbers(*game.Systems().objects)) >= place;
        }))
    {
        return {"the replay never got there"};
    }
    if (!run.CatchNow())
    {
        return {"play never went on to be caught in: " + run.Game().View().Describe()};
    }
    if (plant)
    {
        plant(run.Game());
    }
    return WatchTheContinue(run.Game(), run.CapturesBefore());
}

class CheckpointContinues : public ::testing::TestWithParam<std::string>
{
};

TEST_P(CheckpointContinues, NoCatcherReachesThePlayerWithinThreeSeconds)
{
    BRELLOMAR_REQUIRE_DISPLAY();
#if defined(__SANITIZE_ADDRESS__)
    if (GetParam() != TestSupport::ListedLevels().front())
    {
        GTEST_SKIP() << "the sanitizer build walks the first level only";
    }
#endif
    const std::string level = GetParam();
    std::string error;
    std::vector<int> places = ContinuePlaces(level, error);
    ASSERT_FALSE(places.empty()) << error;
    ASSERT_GT(places.size(), 1u) << "the replay of " << level << " reaches no checkpoint";
#if defined(__SANITIZE_ADDRESS__)
    // Each place replays the level up to it: the start and the first checkpoint will do.
    places.resize(2);
#endif
    for (int place : places)
    {
        SCOPED_TRACE(place == 0 ? "at the level's start" : "at checkpoint " + std::to_string(place));
        for (const std::string& line : ContinueAt(level, place))
        {
            ADD_FAILURE() << line;
        }
    }
}

// The walk must see a catcher that waits where a continue comes back: the first level's
// guard, while the player is caught at its first checkpoint, is given that checkpoint's
// place (two steps on) as the one a continue puts him back at.
TEST(LevelDataContinue, RefusesAGuardWaitingAtTheCheckpoint)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    const std::string level = TestSupport::ListedLevels().front();
    bool planted = false;
    const std::vector<std::string> met = ContinueAt(level, 1, [&planted](Replay::ReplayGame& game) {
        const Morv::ProgramSystems& systems = game.Systems();
        std::vector<GSlotMapKey> guards, players;
        systems.objects->FindObjectsByName("guard", guards);
        systems.objects->FindObjectsByName("player", players);
        const auto& saved = systems.tiles->GetSavedPositions();
        if (guards.empty() || players.empty() || saved.count(players[0]) == 0)
        {
            return;
        }
        Vector3 beside = saved.at(players[0]);
        beside.x += 32.0f;
        TileSystem::SetSavedPosition(guards[0], beside);
        planted = true;
    });
    ASSERT_TRUE(planted) << "the first level has no guard, or no place saved for the player";
    std::string lines;
    bool guardMet = false;
    for (const std::string& line : met)
    {
        lines += "\n  " + line;
        guardMet = guardMet || line.rfind("guard ", 0) == 0 || line.rfind("caught again", 0) == 0;
    }
    EXPECT_TRUE(guardMet) << "the guard beside the checkpoint went unseen; met:" << lines;
}

INSTANTIATE_TEST_SUITE_P(LevelData, CheckpointContinues, ::testing::ValuesIn(TestSupport::ListedLevels()),
                         TestSupport::LevelTestName);

} // namespace

} // namespace Morv

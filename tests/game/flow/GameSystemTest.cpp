/*
 * Runs the game system in a small world built from files in a temporary folder, and checks level
 * loading, checkpoints, win recording, suspension and settings. A test writes its files before
 * Start, because the level list and the settings are read while starting; a load request followed
 * by one Frame then brings in a level. Events go in through the core, and results are read from
 * the level state, the recorder, the scene count and the save file. Tests that call Start more
 * than once shut down and reset the core in between, so that only what is on disk carries over.
 */
#include "game/flow/GameSystem.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/flow/GameBindings.h"
#include "game/flow/PlayerCharacter.h"
#include "tests/game/flow/FlowTestDir.h"
#include "tests/game/flow/StandInPlayer.h"
#include "tests/support/SmallWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tamrik;
using namespace Morv;

namespace
{
// Writes down every event it hears, on the main table or as a system.
class Recorder : public ISystem
{
public:
    void Update(float) override {}
    TypeId GetTypeId() const override { return MakeTypeId("zRec"); }
    std::string GetName() const override { return "Recorder"; }

    // The four forms differ in whether arguments and a result come along. All end in Note, so an
    // event is written down whichever way it is sent.
    bool Invoke(const char* name, const ArgList&, Variant&) override { return Note(name); }
    bool Invoke(const char* name, const ArgList&) override { return Note(name); }
    bool Invoke(const char* name, Variant&) override { return Note(name); }
    bool Invoke(const char* name) override { return Note(name); }

    // Compares whole names, so a deferred request such as OnMlgLevelWin is not counted as
    // OnLevelWin.
    int Count(const std::string& name) const
    {
        int count = 0;
        for (const std::string& heard : names)
        {
            count += heard == name ? 1 : 0;
        }
        return count;
    }

    // In order of arrival, repeats included. Tests compare it directly when the order matters, and
    // clear it to start listening afresh.
    std::vector<std::string> names;

private:
    // Stores a copy of the text, so the list does not depend on how long the sender keeps its
    // name.
    bool Note(const char* name)
    {
        names.push_back(name);
        return false;
    }
};

// one.lvl stands at index 0 and again at index 3, so that finding a level by name and stepping
// through the list by index can be told apart.
const char* const kLevelList = "<LevelList><Levels><Level>one.lvl</Level><Level>two.lvl</Level>"
                               "<Level>three.lvl</Level><Level>one.lvl</Level></Levels></LevelList>";

// One game-object layer: 5 coin, 6 arti-fact, 7 player.
std::string Level(const std::string& header, const std::string& cells, int width)
{
    // The layer is a single row, so width must equal the number of cells: "5 5 6 7" goes with 4.
    return "BEGIN " + header + " END\nGameObject objects tiles16.ts 0 0 0 0 " + std::to_string(width) + " 1\n " +
           cells + "\n";
}

class GameSystemTest : public TestSupport::SmallWorldIn<FlowTest::InTempDir>
{
protected:
    // The base class goes first, because it prepares the temporary folder in which the relative
    // paths below must land.
    void SetUp() override
    {
        SmallWorldIn::SetUp();
        BuildGameFlowBindingTables();
        Write("res/scripts/levels/level-list.lvls", kLevelList);
        Write("res/scripts/palettes/PrototypePalette.pal",
              "<Palette><PTypes>"
              "<pair><key>5</key><value>coin.gobj</value></pair>"
              "<pair><key>6</key><value>arti-fact.gobj</value></pair>"
              "<pair><key>7</key><value>player.gobj</value></pair>"
              "</PTypes></Palette>");
        // The palette ties the cell numbers to these files, and the Name in each is what First and
        // CountNamed search for.
        Write("res/objects/coin.gobj", "<Object><Name>coin</Name><Transform/></Object>");
        Write("res/objects/arti-fact.gobj", "<Object><Name>arti-fact</Name><Transform/></Object>");
        Write("res/objects/player.gobj", "<Object><Name>player</Name><Transform/><StandInPlayer/></Object>");
        // The headers give what the levels hold: results read back are cut to it.
        Write("res/levels/one.lvl",
              Level("level-name One background-music one.xm coin-count 2 arti-fact-count 1", "5 5 6 7", 4));
        Write("res/levels/two.lvl", Level("level-name Two coin-count 1", "5 7", 2));
        Write("res/levels/three.lvl", Level("level-name Three is-boss true arti-fact-count 2", "7 6 6", 3));
    }

    // The extra text is placed inside the root element, so it must be made of whole elements. Call
    // this before Start, or the values are not seen.
    void WriteAlarmConfig(const std::string& extra = "")
    {
        Write("res/GameSystem.cfg", "<GameSystem><light-damage-multiplier>0.25</light-damage-multiplier>"
                                    "<light-damage-decay>0.02</light-damage-decay>"
                                    "<light-cooldown-multiplier>50</light-cooldown-multiplier>" +
                                        extra + "</GameSystem>");
    }

    void RegisterComponents(GameObjectManager& objects) override
    {
        objects.RegisterComponentCreator("StandInPlayer", new IComponentCreator<FlowTest::StandInPlayer>());
    }

    // Builds a new world each time, with a new recorder, so event counts begin at zero after a
    // restart.
    void Start()
    {
        // The set name must be the one that Level writes into its layer line.
        tileSets_ = {{"tiles16.ts", 16, 16, 64}};
        TestSupport::WorldSystems systems;
        systems.beforeTiles = {ui_ = new UiSystem()};
        systems.afterTiles = {recorder_ = new Recorder(), game_ = new GameSystem()};
        StartWorld(std::move(systems));
        // OnLevelLoaded and OnLevelContinued are not subscribed here though tests count them:
        // those reach the recorder as a system.
        Listen(recorder_, {"OnFullAlert", "OnFullAlertEnd", "OnLevelWin", "OnBossWin", "OnNoAlarmWin"});
    }

    // One frame of the parts that matter here: deletions, then the game system.
    void Frame(float dt)
    {
        objects_->Update(dt);
        game_->Update(dt);
    }

    // The request only marks the load as pending; the frame carries it out, with a step of 0 so
    // that no timer moves. The world starts paused, so it is released at the end. A name that is
    // not listed would leave the index alone and load whichever level was current.
    void Load(const std::string& id)
    {
        game_->SetCurrentLevel(id);
        game_->RequestLevelLoad();
        Frame(0.0f);
        core_->GetEvents().SendWithArgs("OnPause", {Variant(false)});
    }

    void Send(const char* name) { core_->GetEvents().Send(name); }
    void SendBool(const char* name, bool value) { core_->GetEvents().SendWithArgs(name, {Variant(value)}); }

    // Gives null when no object has the name, which tests use both to prove absence and to guard
    // before using the player.
    GameObject* First(const std::string& name) const
    {
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsByName(name, keys);
        return keys.empty() ? nullptr : objects_->GetObject(keys.front());
    }

    int CountNamed(const std::string& name) const
    {
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsByName(name, keys);
        return static_cast<int>(keys.size());
    }

    // A reference to the live state, so each call shows the values after the latest event or
    // frame.
    LevelState& State() { return game_->GetLevelState(); }

    // Set again by each Start. After core_ has been reset they must not be used until the next
    // one.
    UiSystem* ui_ = nullptr;
    Recorder* recorder_ = nullptr;
    GameSystem* game_ = nullptr;
};

TEST_F(GameSystemTest, StartsPausedWithTheLevelListAndNoListeners)
{
    Start();
    EXPECT_TRUE(core_->IsPaused());
    EXPECT_EQ(GameSystem::GetInstance(), game_);
    EXPECT_EQ((std::vector<std::string>{"one.lvl", "two.lvl", "three.lvl", "one.lvl"}), game_->GetLevelList());
    EXPECT_EQ("one.lvl", game_->GetFirstLevelName());
    EXPECT_TRUE(game_->IsFirstLoad());
    // Not listening before the first load.
    Send("OnPlayerGetCoin");
    EXPECT_EQ(0, State().coins);
    // Starting reads the list but brings in no level; that waits for a request.
    EXPECT_EQ(nullptr, First("player"));
}

TEST_F(GameSystemTest, LoadsLevelsInSequenceAndWraps)
{
    Start();
    game_->SetCurrentLevel("three.lvl");
    EXPECT_EQ(2u, State().currentLevel);
    // An unknown name is ignored, so the index stays at 2, where three.lvl put it.
    game_->SetCurrentLevel("not-listed.lvl");
    EXPECT_EQ(2u, State().currentLevel);
    game_->SetCurrentLevel("one.lvl"); // listed twice: the first
    EXPECT_EQ(0u, State().currentLevel);

    game_->RequestLevelLoad();
    Frame(0.0f);
    EXPECT_FALSE(game_->IsLoadPending());
    // The row "5 5 6 7" holds two coins and one arti-fact, in agreement with its header.
    EXPECT_EQ(2, State().coinTotal);
    EXPECT_EQ(1, State().artifactTotal);
    EXPECT_EQ("one.xm", game_->GetLevelMusic());
    EXPECT_TRUE(State().perfect);
    EXPECT_TRUE(game_->IsArmed());
    EXPECT_EQ(1u, ui_->GetSceneCount()); // the HUD
    EXPECT_EQ(1, recorder_->Count("OnLevelLoaded"));

    // Next level: the old objects are gone, the new ones counted.
    game_->AdvanceLevel();
    game_->RequestLevelLoad();
    Frame(0.0f);
    EXPECT_EQ(1u, State().currentLevel);
    EXPECT_EQ(1, State().coinTotal);
    EXPECT_EQ(0, State().artifactTotal);
    EXPECT_EQ(1, CountNamed("player"));
    // The header of two.lvl names no music, so a fallback name is used in its place.
    EXPECT_EQ("level-3.xm", game_->GetLevelMusic());
    EXPECT_FALSE(game_->IsBossLevel());

    // Retry: the same level again, counters reset.
    Send("OnPlayerGetCoin");
    EXPECT_EQ(1, State().coins);
    game_->RequestLevelLoad();
    Frame(0.0f);
    EXPECT_EQ(1u, State().currentLevel);
    EXPECT_EQ(0, State().coins);
    // The row "5 7" has one coin. Two would mean that the objects from before the retry were still
    // there.
    EXPECT_EQ(1, CountNamed("coin"));
    Send("OnPlayerGetCoin");
    EXPECT_EQ(1, State().coins); // subscribed once, not twice

    game_->AdvanceLevel();
    game_->RequestLevelLoad();
    Frame(0.0f);
    EXPECT_TRUE(game_->IsBossLevel());
    // From index 2 this reaches 3, the second one.lvl. The list has four entries, so the next step
    // wraps to 0.
    game_->AdvanceLevel();
    EXPECT_EQ(3u, State().currentLevel);
    game_->AdvanceLevel(); // past the end
    EXPECT_EQ(0u, State().currentLevel);
}

TEST_F(GameSystemTest, BadListsAndLevelsAreIgnored)
{
    struct Case
    {
        const char* list;
        // Counts the names read from the list, not the levels that can be loaded: missing.lvl has
        // no file and still counts as 1.
        size_t levels;
    };
    const Case cases[] = {
        {nullptr, 0},
        {"<LevelList><Levels><Level>one.lvl</Level>", 0}, // not well formed
        {"<LevelList><Other><Level>one.lvl</Level></Other></LevelList>", 0},
        {"<LevelList><Levels><Level>missing.lvl</Level></Levels></LevelList>", 1},
    };
    for (const Case& c : cases)
    {
        // SetUp has already written a good list, so it must be removed for the case without one.
        SCOPED_TRACE(c.list ? c.list : "no list");
        ::remove("res/scripts/levels/level-list.lvls");
        if (c.list)
        {
            Write("res/scripts/levels/level-list.lvls", c.list);
        }
        Start();
        EXPECT_EQ(c.levels, game_->GetLevelList().size());
        if (c.levels == 0)
        {
            EXPECT_EQ("", game_->GetFirstLevelName());
        }
        // With no entry or a single one, advancing must end at index 0.
        game_->AdvanceLevel();
        EXPECT_EQ(0u, State().currentLevel);
        game_->RequestLevelLoad();
        // A load that cannot succeed must still use up its request, or it would stay pending and
        // be tried again on later frames.
        Frame(0.1f);
        Frame(0.1f);
        EXPECT_FALSE(game_->IsLoadPending());
        EXPECT_EQ(0, State().coinTotal);
        EXPECT_FALSE(game_->IsBossLevel());
        // No player in the level: the alarm rules run without one.
        SendBool("OnPause", false);
        SendBool("OnPlayerLightChange", true);
        // Fifty frames of 0.1 make five seconds in the light, time for the meter and the alarm to
        // act with no player to look up.
        for (int i = 0; i < 50; ++i)
        {
            Frame(0.1f);
        }
        core_->Shutdown();
        core_.reset();
    }
}

// Nothing can be played without a level: Play waited for ever on "Get ready...". In the
// program a list that holds none (one stray byte after its declaration among the ways)
// ends the start as failed, after one line that names the file and why; a list with a
// level starts.
TEST_F(GameSystemTest, WithoutALevelTheProgramsStartFailsWithOneLine)
{
    const std::string list = "res/scripts/levels/level-list.lvls";
    const std::string one = "<LevelList><Levels><Level>one.lvl</Level></Levels></LevelList>";
    struct Case
    {
        const char* what;
        std::string text; // "-" for no file
        std::string line; // after "brellomar: PATH: "; empty when the start goes on
    };
    // The first 40 characters of the good list stop inside the closing Level tag, just before its
    // last character, which is why the message speaks of an end tag.
    const Case cases[] = {
        {"a stray byte after the declaration", "<?xml version=\"1.0\" ?>x\n" + one,
         "not well-formed XML (text outside the root element, line 1)"},
        {"no file", "-", "missing; there is no level to play"},
        {"cut short", one.substr(0, 40), "not well-formed XML (Error reading end tag.)"},
        {"no Levels", "<LevelList><Other>one.lvl</Other></LevelList>",
         "no \"Levels\" element; there is no level to play"},
        {"Levels lists none", "<LevelList><Levels/></LevelList>",
         "\"Levels\" lists none; there is no level to play"},
        {"a level", one, ""},
    };
    // The list path is relative, so each case changes into its own folder; this remembers the way
    // back.
    const std::string top = temp_;
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A folder of its own, so the file is a file of its own to the once-per-run report.
        const std::string folder = top + "/case-" + std::to_string(++n);
        ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
        ASSERT_EQ(0, ::chdir(folder.c_str()));
        if (c.text != "-")
        {
            Write(list, c.text);
        }
        // The level itself is present in every case, so only the list decides whether the start
        // fails.
        Write("res/levels/one.lvl", Level("level-name One", "7", 1));
        EngineCore core;
        GameSystem* game = new GameSystem();
        // Set before Initialize, which does the check. Without it an empty list does not stop the
        // start, as the test of bad lists relies on.
        game->SetLevelsRequired(true);
        core.AddSystem(game);
        ::testing::internal::CaptureStderr();
        core.Initialize();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(!c.line.empty(), core.HasStartUpFailed());
        // Everything written to stderr while starting is compared, so a second line fails the
        // test, and so does any output when the list is good.
        EXPECT_EQ(c.line.empty() ? "" : "brellomar: " + list + ": " + c.line + "\n", said);
        EXPECT_EQ(c.line.empty() ? 1u : 0u, game->GetLevelList().size());
        core.Shutdown();
        ASSERT_EQ(0, ::chdir(top.c_str()));
    }
}

TEST_F(GameSystemTest, ContinueRestoresTheCheckpointAndResetsTheAlarm)
{
    Write("res/scripts/levels/level-list.lvls", kLevelList);
    WriteAlarmConfig();
    Start();
    Load("one.lvl");
    GameObject* player = First("player");
    ASSERT_NE(nullptr, player);
    Transform* transform = player->GetComponent<Transform>(Transform::kTypeId);
    // The checkpoint position is x 40 and the player is then moved to 300, so that the return can
    // be seen.
    TileSystem::SetSavedPosition(player->GetId(), Vector3(40.0f, 8.0f, 0.0f, 1.0f));
    transform->SetPosition(Vector3(300.0f, 8.0f, 0.0f, 1.0f));

    Send("OnPlayerGetCoin");
    Send("OnPlayerGetFact");
    Send("OnPlayerSeen");
    Send("OnFullAlert");
    Frame(0.1f);
    EXPECT_TRUE(State().fullAlert);
    EXPECT_EQ(0, game_->GetLiveAlarmBots()); // no prototype: no robot
    // The level starts armed. Disarming just before the checkpoint shows that continuing restores
    // the checkpoint's setting and not the one from the level's start.
    SendBool("OnCrossedAlarmBoundary", false);
    core_->GetEvents().SendWithArgs("OnCheckpoint", {Variant(1), Variant(player->GetId())});
    Send("OnPlayerCaught");
    Frame(0.1f);
    EXPECT_TRUE(State().caught);

    // Only marks the continue as pending; the next frame moves the player and resets the alarm.
    Send("OnPlayerTurnOver");
    EXPECT_TRUE(game_->IsContinuePending());
    Frame(0.1f);
    EXPECT_FALSE(game_->IsContinuePending());
    EXPECT_FLOAT_EQ(40.0f, transform->GetPosition().x);
    EXPECT_FALSE(State().caught);
    EXPECT_FALSE(State().fullAlert);
    EXPECT_FLOAT_EQ(0.0f, State().meter);
    EXPECT_FLOAT_EQ(0.0f, State().cooldown);
    EXPECT_FALSE(game_->IsArmed()); // as it was at the checkpoint
    EXPECT_EQ(1, recorder_->Count("OnLevelContinued"));
    // Still only the HUD: continuing must not leave a second scene on the stack.
    EXPECT_EQ(1u, ui_->GetSceneCount());
    // Kept through the continue.
    EXPECT_EQ(1, State().coins);
    // The coin, the arti-fact and the sighting came before the checkpoint and the capture after
    // it; none of them is undone.
    EXPECT_EQ(1, State().artifacts);
    EXPECT_EQ(1, State().timesCaught);
    EXPECT_EQ(1, State().timesSeen);
    EXPECT_FALSE(State().perfect);
}

TEST_F(GameSystemTest, TurnOverThenLoadRequestLoads)
{
    Write("res/scripts/levels/level-list.lvls", kLevelList);
    Start();
    Load("one.lvl");
    Send("OnPlayerCaught");
    Send("OnPlayerTurnOver");
    game_->RequestLevelLoad();
    // Both a continue and a load are pending here. The load wins and cancels the continue, so the
    // level is announced a second time and the capture count starts again from 0.
    Frame(0.0f);
    EXPECT_FALSE(game_->IsContinuePending());
    EXPECT_EQ(0, recorder_->Count("OnLevelContinued"));
    EXPECT_EQ(2, recorder_->Count("OnLevelLoaded"));
    EXPECT_EQ(0, State().timesCaught);
}

TEST_F(GameSystemTest, WinsAreRecordedInTheSaveFile)
{
    Write("res/scripts/levels/level-list.lvls", kLevelList);
    Start();
    Load("one.lvl");
    Send("OnPlayerGetCoin");
    Send("OnPlayerGetCoin");
    Send("OnPlayerGetFact");
    // Two coins of two and one arti-fact of one, with no capture or sighting, make the win
    // perfect.
    Send("OnLevelWin");
    const ILevelInfo* info = game_->GetLevelInfoProvider().GetLevelInfo("one.lvl");
    ASSERT_NE(nullptr, info);
    EXPECT_TRUE(info->IsComplete());
    EXPECT_TRUE(info->IsPerfect());
    EXPECT_EQ(2, info->GetCoins());
    // The file is there as soon as the win event has been handled, with no further frame and no
    // shutdown.
    ASSERT_TRUE(Exists(GameFile("morv.sav")));

    // One coin short of the next level: complete, not perfect.
    game_->AdvanceLevel();
    game_->RequestLevelLoad();
    Frame(0.0f);
    // No coin was taken in two.lvl, so the count is 0 of 1.
    Send("OnLevelWin");
    EXPECT_FALSE(State().perfect);

    // A fresh start reads both back.
    core_->Shutdown();
    core_.reset();
    Start();
    // These come from a new provider, so the results can only have been read from the save file.
    const ILevelInfo* one = game_->GetLevelInfoProvider().GetLevelInfo("one.lvl");
    const ILevelInfo* two = game_->GetLevelInfoProvider().GetLevelInfo("two.lvl");
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, two);
    EXPECT_TRUE(one->IsPerfect());
    EXPECT_EQ(1, one->GetArtifacts());
    EXPECT_TRUE(two->IsComplete());
    EXPECT_FALSE(two->IsPerfect());
}

// Every coin taken but the arti-fact left behind: the level is won, not perfectly, and a
// fresh start reads it back so from the save file.
TEST_F(GameSystemTest, AWinWithAnArtifactLeftBehindIsNotPerfect)
{
    Write("res/scripts/levels/level-list.lvls", kLevelList);
    Start();
    Load("one.lvl");
    Send("OnPlayerGetCoin");
    Send("OnPlayerGetCoin");
    // Makes sure that the coins are complete and that there is an arti-fact to miss, so nothing
    // but the arti-fact can cost the perfect mark.
    ASSERT_EQ(State().coinTotal, State().coins);
    ASSERT_EQ(1, State().artifactTotal);
    Send("OnLevelWin");
    EXPECT_FALSE(State().perfect);
    const ILevelInfo* info = game_->GetLevelInfoProvider().GetLevelInfo("one.lvl");
    ASSERT_NE(nullptr, info);
    EXPECT_TRUE(info->IsComplete());
    EXPECT_FALSE(info->IsPerfect());

    core_->Shutdown();
    core_.reset();
    Start();
    // Asked for again, because the earlier pointer came from the game system of the previous run.
    info = game_->GetLevelInfoProvider().GetLevelInfo("one.lvl");
    ASSERT_NE(nullptr, info);
    EXPECT_TRUE(info->IsComplete());
    EXPECT_EQ(2, info->GetCoins());
    EXPECT_EQ(0, info->GetArtifacts());
    EXPECT_FALSE(info->IsPerfect());
}

TEST_F(GameSystemTest, ACaptureMakesAFullWinImperfect)
{
    Write("res/scripts/levels/level-list.lvls", kLevelList);
    Start();
    Load("one.lvl");
    Send("OnPlayerGetCoin");
    Send("OnPlayerGetCoin");
    Send("OnPlayerGetFact");
    Send("OnPlayerCaught");
    Send("OnPlayerTurnOver");
    // Carries out the continue. It keeps the coins and the arti-fact, so the win below is full and
    // only the capture counts against it.
    Frame(0.1f);
    EXPECT_EQ(0, State().timesSeen); // nothing else spoils the run
    Send("OnLevelWin");
    const ILevelInfo* info = game_->GetLevelInfoProvider().GetLevelInfo("one.lvl");
    ASSERT_NE(nullptr, info);
    EXPECT_TRUE(info->IsComplete());
    EXPECT_EQ(2, info->GetCoins());
    EXPECT_FALSE(info->IsPerfect());
}

TEST_F(GameSystemTest, DeferredWinsWaitForTheWorldToRun)
{
    Write("res/scripts/levels/level-list.lvls", kLevelList);
    Start();
    Load("two.lvl");
    SendBool("OnPause", true);
    // Sent in the reverse of the order expected below, to show that the wins go out in a fixed
    // order and not as they arrived.
    Send("OnMlgNoAlarmWin");
    Send("OnMlgBossWin");
    Send("OnMlgLevelWin");
    Frame(0.1f);
    // Suspended before the pause ends, so the first frame is held by the pause and the second by
    // the suspension alone.
    SendBool("OnSuspendGameplay", true);
    SendBool("OnPause", false);
    Frame(0.1f);
    EXPECT_EQ(0, recorder_->Count("OnLevelWin"));
    recorder_->names.clear();
    SendBool("OnSuspendGameplay", false);
    Frame(0.1f);
    EXPECT_EQ((std::vector<std::string>{"OnLevelWin", "OnBossWin", "OnNoAlarmWin"}), recorder_->names);
    // Each deferred win is sent once: another frame adds nothing to the three.
    Frame(0.1f);
    EXPECT_EQ(3u, recorder_->names.size());
    EXPECT_TRUE(game_->GetLevelInfoProvider().GetLevelInfo("two.lvl")->IsComplete());
}

TEST_F(GameSystemTest, ASuspensionEndsWithTheLevelItWasSentIn)
{
    // A movable wall suspends gameplay for its sequence; the level is left before the
    // sequence sends the end of it.
    enum Leave
    {
        NextLevel,
        SameLevel,
        ContinueAfterCapture
    };
    struct Case
    {
        const char* name;
        Leave leave;
    };
    const Case cases[] = {
        {"next level", NextLevel},
        {"same level again", SameLevel},
        {"continue after a capture", ContinueAfterCapture},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Start();
        Load("one.lvl");
        SendBool("OnSuspendGameplay", true);
        Frame(0.1f);
        // Without a suspension in force here, the checks after leaving the level would prove
        // nothing.
        ASSERT_TRUE(game_->IsSuspended());

        if (c.leave == ContinueAfterCapture)
        {
            Send("OnPlayerCaught");
            Send("OnPlayerTurnOver");
        }
        else
        {
            if (c.leave == NextLevel)
            {
                game_->AdvanceLevel();
            }
            game_->RequestLevelLoad();
        }
        // Carries out the pending load or continue, which must also drop the suspension, since no
        // event ending it is ever sent here.
        Frame(0.0f);
        SendBool("OnPause", false);
        EXPECT_FALSE(game_->IsSuspended());
        // The alarm rules run and a level ended by a dialogue can be won.
        SendBool("OnPlayerLightChange", true);
        Send("OnMlgLevelWin");
        // A single frame of one second shows both: the deferred win goes out and the light raises
        // the meter. A suspension carried over would hold the win back.
        Frame(1.0f);
        EXPECT_EQ(1, recorder_->Count("OnLevelWin"));
        EXPECT_GT(State().meter, 0.0f);
        core_->Shutdown();
        core_.reset();
    }
}

TEST_F(GameSystemTest, EpilogueReloadsBehindTheCredits)
{
    Write("res/scripts/levels/level-list.lvls", kLevelList);
    Start();
    Load("two.lvl");
    // This win requests the load by itself, without a call to RequestLevelLoad.
    Send("OnMlgEpilogueWin");
    EXPECT_TRUE(game_->IsLoadPending());
    Frame(0.0f);
    // The one comes from Load above: the reload behind the credits is not announced.
    EXPECT_EQ(1, recorder_->Count("OnLevelLoaded"));
    // One scene more than after an ordinary load, which leaves just the HUD.
    ASSERT_EQ(2u, ui_->GetSceneCount());
    EXPECT_EQ(1u, State().currentLevel);
    EXPECT_EQ(1, CountNamed("player"));
}

TEST_F(GameSystemTest, DebugWinKeyOnlyWhenEnabled)
{
    Write("res/scripts/levels/level-list.lvls", kLevelList);
    for (bool enabled : {false, true})
    {
        // Written in capitals on purpose: the switch is read without regard to case.
        WriteAlarmConfig(enabled ? "<enable-win-key>TRUE</enable-win-key>" : "");
        Start();
        Load("one.lvl");
        core_->GetEvents().SendWithArgs("OnKeyEvent", {Variant(93u), Variant(0)});
        // The same key is sent with 0 and then with 1, and only one of the two may act, so the
        // expected count is 1 and not 2.
        core_->GetEvents().SendWithArgs("OnKeyEvent", {Variant(93u), Variant(1)});
        EXPECT_EQ(enabled ? 1 : 0, recorder_->Count("OnLevelWin"));
        core_->Shutdown();
        core_.reset();
    }
}

TEST_F(GameSystemTest, ConfigDefaultsAndBadValues)
{
    // SetUp writes no GameSystem.cfg, so the first start must show these built-in values.
    AlarmSettings defaults;
    Start();
    EXPECT_FLOAT_EQ(defaults.lightDamageMultiplier, game_->GetAlarmSettings().lightDamageMultiplier);
    EXPECT_FLOAT_EQ(0.25f, game_->GetAlarmSettings().lightDamageMultiplier);
    EXPECT_FLOAT_EQ(0.02f, game_->GetAlarmSettings().lightDamageDecay);
    EXPECT_FLOAT_EQ(0.25f, game_->GetAlarmSettings().playerSeenDamage);
    EXPECT_EQ(10, game_->GetAlarmSettings().numAlarmBots);
    EXPECT_FLOAT_EQ(10.0f, game_->GetAlarmSettings().alarmBotSpawnDelay);
    // The timer starts at the full spawn delay, so a changed delay shows here too, as the 2.5
    // below does.
    EXPECT_FLOAT_EQ(10.0f, game_->GetSpawnTimer());
    EXPECT_GT(game_->GetAlarmSettings().lightCooldownMultiplier, 0.0f);
    EXPECT_FALSE(game_->GetAlarmSettings().enableWinKey);
    core_->Shutdown();
    core_.reset();

    Write("res/GameSystem.cfg", "<GameSystem><light-damage-multiplier>0.5</light-damage-multiplier>"
                                "<light-damage-decay>nan</light-damage-decay>"
                                "<light-cooldown-multiplier>-inf</light-cooldown-multiplier>"
                                "<player-seen-damage>lots</player-seen-damage>"
                                "<num-alarm-bots>99999999999</num-alarm-bots>"
                                "<alarm-bot-spawn-delay>2.5</alarm-bot-spawn-delay>"
                                "<light-tile-normal>light.ts</light-tile-normal>"
                                "<enable-win-key>1</enable-win-key>"
                                "<enable-super-key>True</enable-super-key></GameSystem>");
    Start();
    // Refers into the running game system, so it is not to be used after the reset below.
    const AlarmSettings& s = game_->GetAlarmSettings();
    EXPECT_FLOAT_EQ(0.5f, s.lightDamageMultiplier);
    EXPECT_FLOAT_EQ(0.02f, s.lightDamageDecay); // no number: kept
    // An infinite value is refused like nan, and the default stays.
    EXPECT_FLOAT_EQ(defaults.lightCooldownMultiplier, s.lightCooldownMultiplier);
    EXPECT_FLOAT_EQ(0.0f, s.playerSeenDamage);  // not a number at all: 0
    EXPECT_EQ(10, s.numAlarmBots);              // out of range: kept
    EXPECT_FLOAT_EQ(2.5f, game_->GetSpawnTimer());
    EXPECT_EQ("light.ts", s.lightTileNormal);
    // Only the word turns a switch on: "1" leaves it off, while "True" works.
    EXPECT_FALSE(s.enableWinKey);
    EXPECT_TRUE(s.enableSuperKey);
    core_->Shutdown();
    core_.reset();

    // More robots than a level can hold, or fewer than none.
    for (const char* count : {"2147483647", "-5"})
    {
        Write("res/GameSystem.cfg", std::string("<GameSystem><num-alarm-bots>") + count + "</num-alarm-bots></GameSystem>");
        Start();
        // Both numbers fit an int, so they are cut to the range: -5 becomes 0 and 2147483647
        // becomes the maximum. The 99999999999 above does not fit, and there the default of 10 was
        // kept.
        EXPECT_EQ(count[0] == '-' ? 0 : AlarmSettings::kMaxAlarmBots, game_->GetAlarmSettings().numAlarmBots);
        core_->Shutdown();
        core_.reset();
    }
}

} // namespace

#include "game/flow/GameSystem.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/ResourceManager.h"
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

#include <limits>

#include <memory>
#include <string>
#include <vector>

using namespace Tamrik;
using namespace Morv;
using FlowTest::StandInPlayer;

namespace
{

class EventCounter : public IInvocable
{
public:
    bool Invoke(const char* name, const ArgList&, Variant&) override { return Note(name); }
    bool Invoke(const char* name, const ArgList&) override { return Note(name); }
    bool Invoke(const char* name, Variant&) override { return Note(name); }
    bool Invoke(const char* name) override { return Note(name); }

    int alerts = 0;
    int alertEnds = 0;

private:
    bool Note(const std::string& name)
    {
        alerts += name == "OnFullAlert" ? 1 : 0;
        alertEnds += name == "OnFullAlertEnd" ? 1 : 0;
        return false;
    }
};

// An armed level with the player (value 7) in it, m 0.25, d 0.02, c 50, N 3, D 10.
class AlarmRulesTest : public TestSupport::SmallWorldIn<FlowTest::InTempDir>
{
protected:
    void SetUp() override
    {
        SmallWorldIn::SetUp();
        BuildGameFlowBindingTables();
        Write("res/scripts/palettes/PrototypePalette.pal",
              "<Palette><PTypes><pair><key>7</key><value>player.gobj</value></pair></PTypes></Palette>");
        Write("res/objects/player.gobj", "<Object><Name>player</Name><Transform/><StandInPlayer/></Object>");
        Write("res/scripts/levels/level-list.lvls",
              "<L><Levels><Level>plain.lvl</Level><Level>boss.lvl</Level><Level>quiet.lvl</Level></Levels></L>");
        Write("res/levels/plain.lvl", "BEGIN level-name Plain END\nGameObject objects tiles16.ts 0 0 0 0 2 1\n 7 0\n");
        Write("res/levels/boss.lvl", "BEGIN is-boss true END\nGameObject objects tiles16.ts 0 0 0 0 2 1\n 7 0\n");
        Write("res/levels/quiet.lvl", "BEGIN no-alarm true END\nGameObject objects tiles16.ts 0 0 0 0 2 1\n 7 0\n");
        Write("res/GameSystem.cfg", "<GameSystem><light-damage-multiplier>0.25</light-damage-multiplier>"
                                    "<light-damage-decay>0.02</light-damage-decay>"
                                    "<light-cooldown-multiplier>50</light-cooldown-multiplier>"
                                    "<player-seen-damage>0.25</player-seen-damage>"
                                    "<num-alarm-bots>3</num-alarm-bots>"
                                    "<alarm-bot-spawn-delay>10</alarm-bot-spawn-delay></GameSystem>");
    }

    void RegisterComponents(GameObjectManager& objects) override
    {
        objects.RegisterComponentCreator("StandInPlayer", new IComponentCreator<StandInPlayer>());
    }

    void Start(const std::string& level = "plain.lvl", bool withBots = true)
    {
        if (withBots)
        {
            Write("res/objects/alarm-bot.gobj", "<Object><Name>alarm-bot</Name><Transform/><TileCollider/></Object>");
        }
        tileSets_ = {{"tiles16.ts", 16, 16, 64}};
        TestSupport::WorldSystems systems;
        systems.afterTiles = {game_ = new GameSystem()};
        StartWorld(std::move(systems));
        Listen(&counter_, {"OnFullAlert", "OnFullAlertEnd"});
        game_->SetCurrentLevel(level);
        game_->RequestLevelLoad();
        Frame(0.0f);
        core_->GetEvents().SendWithArgs("OnPause", {Variant(false)});
    }

    void Frame(float dt)
    {
        objects_->Update(dt);
        game_->Update(dt);
    }
    void Run(float seconds, float dt = 0.05f)
    {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i)
        {
            Frame(dt);
        }
    }

    void Send(const char* name) { core_->GetEvents().Send(name); }
    void SendBool(const char* name, bool value) { core_->GetEvents().SendWithArgs(name, {Variant(value)}); }
    void Lit(bool lit) { SendBool("OnPlayerLightChange", lit); }

    StandInPlayer* Player() const
    {
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsByName("player", keys);
        GameObject* player = keys.empty() ? nullptr : objects_->GetObject(keys.front());
        return player ? player->GetComponent<StandInPlayer>(StandInPlayer::kTypeId) : nullptr;
    }

    std::vector<GSlotMapKey> Bots() const
    {
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsByName("alarm-bot", keys);
        return keys;
    }

    LevelState& State() { return game_->GetLevelState(); }

    GameSystem* game_ = nullptr;
    EventCounter counter_;
};

TEST_F(AlarmRulesTest, LightFillsTheMeterInFourSecondsAndDarkDecaysIt)
{
    Start();
    Lit(true);
    EXPECT_FALSE(State().perfect); // lit before the goal arti-fact
    Run(3.75f, 0.25f); // steps that add up exactly
    EXPECT_FLOAT_EQ(0.9375f, State().meter);
    EXPECT_EQ(0, counter_.alerts);
    Frame(0.25f);
    EXPECT_EQ(1, counter_.alerts);
    EXPECT_TRUE(State().fullAlert);
    EXPECT_FLOAT_EQ(1.0f, State().meter);
    EXPECT_FLOAT_EQ(1.0f, State().cooldown);

    // A fresh level: in the dark the meter decays by d per second and never goes below 0.
    game_->RequestLevelLoad();
    Frame(0.0f);
    State().meter = 0.5f;
    Run(5.0f);
    EXPECT_NEAR(0.4f, State().meter, 1e-3f);
    Run(30.0f, 0.5f);
    EXPECT_FLOAT_EQ(0.0f, State().meter);

    // A meter that is no number (no comparison holds for it) reads as empty, not as NaN.
    State().meter = std::numeric_limits<float>::quiet_NaN();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(0.0f, State().meter);
    EXPECT_FALSE(State().fullAlert);
}

TEST_F(AlarmRulesTest, SightingsAddAndRaiseTheAlertInTheNextUpdate)
{
    Start();
    State().meter = 0.9f;
    Send("OnPlayerSeen");
    EXPECT_EQ(1, State().timesSeen);
    EXPECT_FALSE(State().perfect);
    EXPECT_EQ(0, counter_.alerts);
    Frame(0.01f);
    EXPECT_EQ(1, counter_.alerts);
    EXPECT_TRUE(State().fullAlert);
}

TEST_F(AlarmRulesTest, CooldownRunsFasterWhileHidingAndRisesInLight)
{
    struct Case
    {
        bool lit;
        bool hiding;
        float seconds;
        float cooldown;
    };
    const Case cases[] = {
        {false, false, 0.5f, 0.5f}, // 1 per second in the dark
        {false, true, 0.2f, 0.2f},  // 4 per second hiding
        {true, false, 1.0f, 1.0f},  // in light it stays at 1
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        Start();
        Send("OnFullAlert");
        ASSERT_NE(nullptr, Player());
        Player()->hiding = c.hiding;
        Lit(c.lit);
        Run(c.seconds, 0.05f);
        EXPECT_NEAR(c.cooldown, State().cooldown, 1e-3f);
        EXPECT_TRUE(State().fullAlert);
        core_->Shutdown();
        core_.reset();
    }

    // In light the cooldown climbs back by m per second.
    Start();
    Send("OnFullAlert");
    Run(0.5f);
    Lit(true);
    Run(1.0f);
    EXPECT_NEAR(0.75f, State().cooldown, 1e-3f);

    // The end leaves the meter at 0.75 and the light ends it no sooner.
    Lit(false);
    Run(0.8f);
    EXPECT_FALSE(State().fullAlert);
    EXPECT_EQ(1, counter_.alertEnds);
    EXPECT_NEAR(0.75f, State().meter, 1e-2f);
}

TEST_F(AlarmRulesTest, LeavingTheZoneEndsTheAlertAndEmptiesTheMeter)
{
    Start();
    Send("OnFullAlert");
    Frame(0.1f);
    SendBool("OnCrossedAlarmBoundary", false);
    Frame(0.1f);
    EXPECT_FALSE(State().fullAlert);
    EXPECT_EQ(1, counter_.alertEnds);
    EXPECT_FLOAT_EQ(0.0f, State().meter);
    Lit(true);
    Run(5.0f);
    EXPECT_FLOAT_EQ(0.0f, State().meter);
    EXPECT_EQ(1, counter_.alerts);
}

TEST_F(AlarmRulesTest, GoalArtifactRaisesTheAlertInTheNextUpdateWithTime)
{
    Start();
    Send("OnPlayerGetArtifact");
    Frame(0.0f);
    EXPECT_EQ(0, counter_.alerts);
    Frame(0.01f);
    EXPECT_EQ(1, counter_.alerts);
    // Carried: the cooldown stands still, so the alert lasts until the zone is left.
    Run(5.0f);
    EXPECT_TRUE(State().fullAlert);
    EXPECT_FLOAT_EQ(1.0f, State().cooldown);
    EXPECT_EQ(1, counter_.alerts);
    SendBool("OnCrossedAlarmBoundary", false);
    Frame(0.05f);
    EXPECT_EQ(1, counter_.alertEnds);
    // Back into a zone with it: a new alert in the next update.
    SendBool("OnCrossedAlarmBoundary", true);
    Frame(0.05f);
    EXPECT_EQ(2, counter_.alerts);
}

TEST_F(AlarmRulesTest, AnAlertRaisedByTheGoalArtifactEndsOnlyByLeavingTheZoneAContinueOrALoad)
{
    enum End
    {
        LeaveZone,
        Continue,
        Load
    };
    struct Case
    {
        const char* name;
        End end;
        int alertsAfter; // one frame after the end
    };
    const Case cases[] = {
        {"leaving the armed area", LeaveZone, 1},
        {"a continue: still carried in an armed area, it comes back", Continue, 2},
        {"a load", Load, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Start();
        Send("OnPlayerGetArtifact");
        Frame(0.05f);
        ASSERT_TRUE(State().fullAlert);
        // Carried, the arti-fact holds the cooldown: a minute hidden in the dark ends nothing.
        ASSERT_NE(nullptr, Player());
        Player()->hiding = true;
        Lit(false);
        Run(60.0f, 0.5f);
        EXPECT_TRUE(State().fullAlert);
        EXPECT_EQ(0, counter_.alertEnds);

        switch (c.end)
        {
        case LeaveZone:
            SendBool("OnCrossedAlarmBoundary", false);
            Frame(0.05f);
            break;
        case Continue:
            Send("OnPlayerCaught");
            Send("OnPlayerTurnOver");
            Frame(0.0f);
            break;
        case Load:
            game_->RequestLevelLoad();
            Frame(0.0f);
            break;
        }
        EXPECT_FALSE(State().fullAlert);
        Frame(0.05f);
        EXPECT_EQ(c.alertsAfter, counter_.alerts);
        core_->GetEvents().Unsubscribe("OnFullAlert", &counter_);
        core_->GetEvents().Unsubscribe("OnFullAlertEnd", &counter_);
        core_->Shutdown();
        core_.reset();
        counter_ = EventCounter();
    }
}

// The win screen's alarm count: every full alert that starts counts once, whichever rule
// raised it, and a second "OnFullAlert" while one runs (an alarm trap) is the same alert.
TEST_F(AlarmRulesTest, EachFullAlertThatStartsCountsOnceOnTheWinScreen)
{
    Start();
    EXPECT_EQ(0, State().alarmCount);

    // From the meter: light fills it in four seconds.
    Lit(true);
    Run(4.0f, 0.25f);
    ASSERT_TRUE(State().fullAlert);
    EXPECT_EQ(1, State().alarmCount);
    // A trap during the alert restarts its cooldown, no second alarm.
    Send("OnFullAlert");
    Run(1.0f, 0.25f);
    EXPECT_EQ(1, State().alarmCount);
    Lit(false);
    Run(3.0f);
    ASSERT_FALSE(State().fullAlert);

    // From a sighting that tops the meter up, and from a trap in a quiet moment.
    State().meter = 0.9f;
    Send("OnPlayerSeen");
    Frame(0.05f);
    ASSERT_TRUE(State().fullAlert);
    EXPECT_EQ(2, State().alarmCount);
    Run(3.0f);
    ASSERT_FALSE(State().fullAlert);
    Send("OnFullAlert");
    EXPECT_EQ(3, State().alarmCount);
    Run(3.0f);
    ASSERT_FALSE(State().fullAlert);

    // From the goal arti-fact's countdown; it holds while carried, and comes back after a
    // continue in the armed area: two more. A continue keeps the count.
    Send("OnPlayerGetArtifact");
    Run(2.0f);
    EXPECT_EQ(4, State().alarmCount);
    Send("OnPlayerCaught");
    Send("OnPlayerTurnOver");
    Frame(0.0f);
    EXPECT_EQ(4, State().alarmCount);
    Frame(0.05f);
    EXPECT_EQ(5, State().alarmCount);
    EXPECT_EQ(6, counter_.alerts); // the trap's event during the first alert was one more

    // A load starts the count again.
    game_->RequestLevelLoad();
    Frame(0.0f);
    EXPECT_EQ(0, State().alarmCount);
}

TEST_F(AlarmRulesTest, CaughtFreezesTheRules)
{
    Start();
    Lit(true);
    Send("OnPlayerCaught");
    Run(10.0f);
    EXPECT_FLOAT_EQ(0.0f, State().meter);
    EXPECT_EQ(0, counter_.alerts);
}

TEST_F(AlarmRulesTest, NoAlarmAndBossLevelsIgnoreLightAndSightings)
{
    for (const char* level : {"quiet.lvl", "boss.lvl"})
    {
        SCOPED_TRACE(level);
        Start(level);
        Lit(true);
        Send("OnPlayerSeen");
        Run(6.0f);
        EXPECT_FLOAT_EQ(0.0f, State().meter);
        EXPECT_EQ(0, State().timesSeen);
        EXPECT_TRUE(State().perfect);
        EXPECT_EQ(0, counter_.alerts);
        core_->Shutdown();
        core_.reset();
    }
}

TEST_F(AlarmRulesTest, RobotsComeByDelayUpToTheCount)
{
    Start();
    Send("OnFullAlert");
    Player()->hiding = false;
    Lit(true); // keep the alert running
    Frame(0.01f);
    ASSERT_EQ(1u, Bots().size()); // the first in the alert's first frame
    EXPECT_EQ(1, game_->GetLiveAlarmBots());
    GameObject* bot = objects_->GetObject(Bots().front());
    const TileCollider* collider = bot->GetComponent<TileCollider>(TileCollider::kTypeId);
    ASSERT_NE(nullptr, collider);
    EXPECT_TRUE(collider->StaticGhost);
    EXPECT_TRUE(collider->Ghost);

    Run(9.9f, 0.1f);
    EXPECT_EQ(1u, Bots().size());
    Run(0.2f, 0.1f);
    EXPECT_EQ(2u, Bots().size());
    Run(30.0f, 0.5f);
    EXPECT_EQ(3u, Bots().size()); // full
    EXPECT_EQ(3, game_->GetLiveAlarmBots());

    // One goes: the next comes in the first frame after, the timer having kept growing.
    objects_->DestroyObject(Bots().front());
    Frame(0.01f);
    EXPECT_EQ(3u, Bots().size());
    EXPECT_EQ(3, game_->GetLiveAlarmBots());

    // The end of the alert zeroes the count; robots that go afterwards keep it at 0.
    SendBool("OnCrossedAlarmBoundary", false);
    Frame(0.01f);
    EXPECT_EQ(0, game_->GetLiveAlarmBots());
    for (const GSlotMapKey& key : Bots())
    {
        objects_->DestroyObject(key);
    }
    Frame(0.01f);
    EXPECT_EQ(0, game_->GetLiveAlarmBots());
    EXPECT_TRUE(Bots().empty());
}

TEST_F(AlarmRulesTest, BossZoneBringsRobotsWithoutAnAlert)
{
    Start("boss.lvl");
    Run(1.0f);
    EXPECT_TRUE(Bots().empty());
    game_->SetBossZoneEntered(true);
    Frame(0.01f);
    EXPECT_EQ(1u, Bots().size()); // the timer starts at D
    Run(9.9f, 0.1f);
    EXPECT_EQ(1u, Bots().size());
    Run(0.2f, 0.1f);
    EXPECT_EQ(2u, Bots().size());
    EXPECT_FALSE(State().fullAlert);
}

TEST_F(AlarmRulesTest, MissingRobotPrototypeSpawnsNothing)
{
    Start("plain.lvl", false);
    Send("OnFullAlert");
    Lit(true);
    Run(40.0f, 0.5f);
    EXPECT_TRUE(Bots().empty());
    EXPECT_EQ(0, game_->GetLiveAlarmBots());
    EXPECT_TRUE(State().fullAlert);
}

TEST(AlarmBotCorner, EachSignByOneParity)
{
    struct Case
    {
        int first, second;
        float x, y;
    };
    // View 256 by 224 around (100, 50): half sizes plus 60.
    const Case cases[] = {
        {2, 4, 100 + 188, 50 + 172},
        {1, 4, 100 - 188, 50 - 172},
        {2, 3, 100 + 188, 50 - 172},
        {1, 3, 100 - 188, 50 + 172},
    };
    for (const Case& c : cases)
    {
        const Vector3 at = GameSystem::AlarmBotCorner(100.0f, 50.0f, 3.0f, 256.0f, 224.0f, c.first, c.second);
        EXPECT_FLOAT_EQ(c.x, at.x);
        EXPECT_FLOAT_EQ(c.y, at.y);
        EXPECT_FLOAT_EQ(3.0f, at.z);
        EXPECT_FLOAT_EQ(1.0f, at.w);
    }
}

} // namespace

// The shipped enemies and hazards as a level places them: each prototype comes from the
// real res tree through the real palette into a small level, runs for a while and must
// do what it is for there (stand on its floor, move, animate, fire, catch or not).
#include "tests/game/actors/RealGameWorld.h"

#include "engine/core/Brain.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/Collider.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/AlarmBotController.h"
#include "game/actors/enemies/BatController.h"
#include "game/actors/enemies/DogController.h"
#include "game/actors/enemies/DoorController.h"
#include "game/actors/enemies/EyeballController.h"
#include "game/actors/enemies/EyeballSpawnerController.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/enemies/LavaBallController.h"
#include "game/actors/enemies/LavaSpawnController.h"
#include "game/actors/enemies/MummyController.h"
#include "game/actors/enemies/RaptorController.h"
#include "game/actors/enemies/SpiderController.h"
#include "game/actors/enemies/StatueController.h"
#include "game/actors/player/WhipComponent.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace Tamrik;

namespace ActorTest
{
namespace
{

// The palette values of the shipped prototypes these levels place.
const std::map<char, int> kLegend = {
    {'C', 4},  {'P', 5},  {'x', 9},  {'d', 11}, {'m', 12}, {'b', 13}, {'e', 14},
    {'s', 15}, {'t', 16}, {'l', 17}, {'D', 18}, {'r', 19},
};

class EnemyData : public RealGameWorld
{
protected:
    // A hall ten rows high with a floor on row 8 and walls round it; rows of the object
    // map are given from row 0.
    void LoadHall(const std::vector<std::string>& objects, std::vector<std::string> collision = {})
    {
        if (collision.empty())
        {
            collision = {
                "########################", "#......................#", "#......................#",
                "#......................#", "#......................#", "#......................#",
                "#......................#", "#......................#", "########################",
                "########################",
            };
        }
        SketchLevel level;
        level.collision = collision;
        level.objects = objects;
        level.legend = kLegend;
        Load(level);
        // Frames of the core's longest step keep these long runs short; tests that
        // follow fast physics closely ask for shorter ones.
        SetFrameTime(0.05f);
    }

    // The top of the floor under a row of cells.
    float FloorTop(int row) const { return CellCentre(0, row).y + 8.0f; }

    static float HalfHeight(const GameObject* object)
    {
        const TileCollider* collider = object->GetComponent<TileCollider>(TileCollider::kTypeId);
        return collider ? collider->extents.y : 0.0f;
    }
};

TEST_F(EnemyData, EveryEnemyPrototypeHasWhatItsControllerNeeds)
{
    struct Case
    {
        const char* prototype;
        const char* name;
        TypeId controller;
        bool brain, body, collider, voice, particles;
    };
    const Case cases[] = {
        {"dog.gobj", "dog", Morv::DogController::kTypeId, true, true, true, true, true},
        {"mummy.gobj", "mummy", Morv::MummyController::kTypeId, true, true, true, true, false},
        {"bat.gobj", "bat", Morv::BatController::kTypeId, true, true, true, true, false},
        {"eyeball.gobj", "eyeball", Morv::EyeballController::kTypeId, true, true, true, false, false},
        {"eyeball-spawner.gobj", "eyeball-spawner", Morv::EyeballSpawnerController::kTypeId, true, false, true,
         false, false},
        {"raptor.gobj", "raptor", Morv::RaptorController::kTypeId, true, true, true, true, false},
        {"spider.gobj", "spider", Morv::SpiderController::kTypeId, true, false, true, false, false},
        {"statue.gobj", "statue", Morv::StatueController::kTypeId, true, false, true, false, false},
        {"lava-spawner.gobj", "lava-spawner", Morv::LavaSpawnController::kTypeId, true, false, true, false, false},
        {"lavaball.gobj", "lavaball", Morv::LavaBallController::kTypeId, true, true, true, true, false},
        {"door.gobj", "door", Morv::DoorController::kTypeId, true, false, false, false, false},
        {"alarm-bot.gobj", "alarm-bot", Morv::AlarmBotController::kTypeId, true, true, true, true, false},
        {"guard.gobj", "guard", Morv::GuardController::kTypeId, true, true, true, true, true},
        {"whip-collision.gobj", "whip-collision", Morv::WhipCollisionComponent::kTypeId, true, false, true, false,
         false},
        {"whip-swing.gobj", "whip-swing", 0, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prototype);
        const GameObject* p = resources_->GetPrototype(c.prototype);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.name, p->GetName());
        if (c.controller != 0)
        {
            EXPECT_NE(nullptr, p->GetComponent(c.controller));
        }
        const Sprite* sprite = p->GetComponent<Sprite>(Sprite::kTypeId);
        ASSERT_NE(nullptr, sprite);
        EXPECT_NE(nullptr, sprite->GetAnimation()) << "its picture is not loaded";
        EXPECT_NE(nullptr, p->GetComponent(ZDepth::kTypeId));
        EXPECT_EQ(c.brain, p->GetComponent(Brain::kTypeId) != nullptr);
        EXPECT_EQ(c.body, p->GetComponent(RigidBody::kTypeId) != nullptr);
        EXPECT_EQ(c.collider, p->GetComponent(TileCollider::kTypeId) != nullptr);
        EXPECT_EQ(c.voice, p->GetComponent(Voicebox::kTypeId) != nullptr);
        // A physics collider would shove the player: these only touch through tile collision.
        EXPECT_EQ(nullptr, p->GetComponent(Collider::kTypeId));
        const ParticleEmitter* e = p->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId);
        ASSERT_EQ(c.particles, e != nullptr);
        if (e)
        {
            // Each random range is a divisor when the emitter spawns.
            EXPECT_NE(nullptr, resources_->FindResource<Animation>(RenderResources::kAnimationKind, e->AnimationName))
                << e->AnimationName;
            EXPECT_GT(e->InitialAngleSpread, 0);
            EXPECT_GT(e->InitialAngleSoft, 0);
            EXPECT_GT(e->InitialSpeedRand, 0);
            EXPECT_GT(e->ParticleLifeRand, 0);
            EXPECT_GE(e->InitialOffsetRand.x, 0.01f);
            EXPECT_GE(e->InitialOffsetRand.y, 0.01f);
            EXPECT_GT(e->SpawnPerSecond, 0);
        }
    }
}

TEST_F(EnemyData, WalkersPatrolTheirFloorAndAnimate)
{
    LoadHall({
        "........................",
        "....................P...",
        "......................C.",
        "........................",
        "........................",
        "........................",
        "........................",
        "..d.......r........m....",
    }, {
        "########################", "#......................#", "#...................####",
        "#......................#", "#......................#", "#......................#",
        "#......................#", "#......................#", "########################",
        "########################",
    });
    struct Walker
    {
        const char* name;
        const char* walk; // the animation while it walks, without its side
    };
    const Walker walkers[] = {{"dog", "dog-walk-"}, {"raptor", "raptor-walk-"}, {"mummy", "mummy-walk-"}};
    std::map<std::string, std::set<int>> frames;
    std::map<std::string, float> startX;
    for (const Walker& w : walkers)
    {
        ASSERT_NE(nullptr, One(w.name)) << w.name;
        startX[w.name] = PositionOf(One(w.name)).x;
    }
    // The cry starts as the raptor leaps, while the level is built. Its channel stays
    // listed until the sound system's next update, however long the cry lasts.
    EXPECT_FALSE(One("raptor")->GetComponent<Voicebox>(Voicebox::kTypeId)->GetChannels().empty())
        << "the raptor leapt without its cry";
    for (int i = 0; i < 30; ++i)
    {
        Frames(1);
        for (const Walker& w : walkers)
        {
            frames[w.name].insert(One(w.name)->GetComponent<Sprite>(Sprite::kTypeId)->GetFrame());
        }
    }
    for (const Walker& w : walkers)
    {
        SCOPED_TRACE(w.name);
        const GameObject* o = One(w.name);
        ASSERT_NE(nullptr, o);
        const Vector3 p = PositionOf(o);
        EXPECT_GT(std::fabs(p.x - startX[w.name]), 10.0f) << "it does not walk";
        // Standing on the floor: its box's bottom on the floor's top.
        EXPECT_NEAR(p.y + HalfHeight(o), FloorTop(7), 0.5f);
        EXPECT_EQ(0u, AnimationOf(o).find(w.walk)) << AnimationOf(o);
        EXPECT_GE(frames[w.name].size(), 3u) << "its walk does not animate";
    }
    EXPECT_FALSE(game_->GetLevelState().caught);
}

TEST_F(EnemyData, WalkersTurnBackAtAWall)
{
    // Each walks right towards the wall of its own corridor; the raptor's is high
    // enough for its leap.
    LoadHall({
        "........................",
        "...................d....",
        "......................C.",
        "........................",
        "........................",
        "................r.......",
        "........................",
        "........................",
        ".P.................m....",
    }, {
        "########################", "#......................#", "########################",
        "#......................#", "#......................#", "#......................#",
        "########################", "#......................#", "#......................#",
        "########################", "########################",
    });
    const float wall = CellCentre(22, 0).x + 8.0f;
    const char* const names[] = {"dog", "raptor", "mummy"};
    std::map<std::string, float> most;
    SetFrameTime(0.05f);
    for (int i = 0; i < 20 * 6; ++i)
    {
        Frames(1);
        for (const char* name : names)
        {
            const GameObject* o = One(name);
            ASSERT_NE(nullptr, o) << name;
            most[name] = std::max(most[name], PositionOf(o).x);
        }
    }
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const GameObject* o = One(name);
        const float halfWidth = o->GetComponent<TileCollider>(TileCollider::kTypeId)->extents.x;
        EXPECT_GT(most[name] + halfWidth, wall - 2.0f) << "it never reached the wall";
        EXPECT_LT(PositionOf(o).x, most[name] - 24.0f) << "it does not walk back from the wall";
        EXPECT_EQ(std::string::npos, AnimationOf(o).find("right")) << AnimationOf(o);
    }
}

TEST_F(EnemyData, ADogRunsToThePlayerAndBarks)
{
    LoadHall({
        "........................",
        "........................",
        "......................C.",
        "........................",
        "........................",
        "........................",
        "........................",
        "..d....P................",
    });
    GameObject* dog = One("dog");
    ASSERT_NE(nullptr, dog);
    std::set<std::string> shown;
    bool barked = false;
    SetFrameTime(0.05f);
    for (int i = 0; i < 60; ++i)
    {
        Frames(1);
        shown.insert(AnimationOf(dog));
        // A channel the logic started this frame is listed until the next frame's sound
        // update, whatever the wall clock did meanwhile.
        barked = barked || !dog->GetComponent<Voicebox>(Voicebox::kTypeId)->GetChannels().empty();
    }
    EXPECT_TRUE(barked) << "no bark was heard";
    EXPECT_EQ(1u, shown.count("dog-run-right.anim"));
    EXPECT_EQ(1u, shown.count("dog-alert-right.anim"));
    const ParticleEmitter* barks = dog->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId);
    EXPECT_GT(barks->GetEmitted(), 0);
    // It stands beside the player and never catches.
    EXPECT_LT(std::fabs(PositionOf(dog).x - PositionOf(One("player")).x), 16.0f);
    EXPECT_NEAR(PositionOf(dog).y + HalfHeight(dog), FloorTop(7), 0.5f);
    EXPECT_FALSE(game_->GetLevelState().caught);
}

TEST_F(EnemyData, ABatHangsUnderTheCeilingAndSwoopsAtThePlayerBelow)
{
    LoadHall({
        "........................",
        "....b...................",
        "......................C.",
        "........................",
        "........................",
        "........................",
        "........................",
        "..................P.....",
    });
    GameObject* bat = One("bat");
    ASSERT_NE(nullptr, bat);
    Frames(10);
    const float hanging = PositionOf(bat).y;
    // It rose to the ceiling (the underside of row 0) and hangs there.
    EXPECT_NEAR(hanging - HalfHeight(bat), FloorTop(0), 0.5f);
    EXPECT_EQ("bat.anim", AnimationOf(bat));

    // The player comes within its search area, 40 to the side and well below.
    GameObject* player = One("player");
    const Vector3 b = PositionOf(bat);
    player->GetComponent<Transform>(Transform::kTypeId)->SetPosition(Vector3(b.x + 40.0f, PositionOf(player).y, 1.0f));
    float lowest = hanging;
    std::set<std::string> shown;
    bool flapped = false;
    SetFrameTime(0.05f);
    for (int i = 0; i < 60; ++i)
    {
        Frames(1);
        lowest = std::max(lowest, PositionOf(bat).y);
        shown.insert(AnimationOf(bat));
        flapped = flapped || !bat->GetComponent<Voicebox>(Voicebox::kTypeId)->GetChannels().empty();
    }
    EXPECT_TRUE(flapped) << "the swoop was not heard";
    EXPECT_EQ(1u, shown.count("bat-fly.anim"));
    EXPECT_GT(lowest - hanging, 20.0f) << "it does not swoop";
    // Back under the ceiling, hanging again.
    EXPECT_NEAR(PositionOf(bat).y, hanging, 0.5f);
    EXPECT_EQ("bat.anim", AnimationOf(bat));
}

TEST_F(EnemyData, ASpiderWalksItsLavaRowAndSpitsLava)
{
    LoadHall({
        "........................",
        "........................",
        "......................C.",
        "........................",
        "........................",
        "........................",
        "..P.....................",
        "..........s.............",
    }, {
        "########################", "#......................#", "#......................#",
        "#......................#", "#......................#", "#......................#",
        "#......................#", "#......................#", "#######~~~~~~###########",
        "########################",
    });
    GameObject* spider = One("spider");
    ASSERT_NE(nullptr, spider);
    const float rowLeft = CellCentre(7, 8).x - 8.0f, rowRight = CellCentre(12, 8).x + 8.0f;
    float least = PositionOf(spider).x, most = least;
    size_t balls = 0;
    SetFrameTime(0.05f);
    for (int i = 0; i < 20 * 12; ++i)
    {
        Frames(1);
        const Vector3 p = PositionOf(spider);
        least = std::min(least, p.x);
        most = std::max(most, p.x);
        EXPECT_NEAR(p.y, CellCentre(0, 7).y, 0.01f) << "frame " << i;
        balls = std::max(balls, Named("lavaball").size());
    }
    EXPECT_GT(most - least, 40.0f) << "it does not walk";
    EXPECT_GE(least, rowLeft);
    EXPECT_LE(most, rowRight);
    EXPECT_GE(balls, 1u) << "no burst in 12 s";
}

TEST_F(EnemyData, ALavaVentThrowsBallsThatFallBackIntoTheLava)
{
    LoadHall({
        "........................",
        "........................",
        "......................C.",
        "........................",
        "........................",
        "........................",
        "..P.....................",
        "..........l.............",
    }, {
        "########################", "#......................#", "#......................#",
        "#......................#", "#......................#", "#......................#",
        "#......................#", "#.........~............#", "########################",
        "########################",
    });
    const GameObject* vent = One("lava-spawner");
    ASSERT_NE(nullptr, vent);
    EXPECT_EQ("lava-vent.anim", AnimationOf(vent));
    const Vector3 v = PositionOf(vent);
    float highest = v.y;
    std::set<uint32_t> thrown;
    int alive = 0;
    SetFrameTime(0.025f);
    for (int i = 0; i < 40 * 4; ++i)
    {
        Frames(1);
        const std::vector<GameObject*> balls = Named("lavaball");
        alive = std::max(alive, static_cast<int>(balls.size()));
        for (const GameObject* ball : balls)
        {
            thrown.insert(ball->GetId().id);
            highest = std::min(highest, PositionOf(ball).y);
            EXPECT_NEAR(PositionOf(ball).x, v.x, 0.01f);
        }
    }
    // The first after half a second, then one every 2.5 s.
    EXPECT_EQ(2u, thrown.size());
    EXPECT_LT(highest, v.y - 32.0f) << "the balls are not thrown up";
    // Each falls back into the lava and is gone long before its life of 3 s runs out.
    EXPECT_EQ(1, alive);
}

TEST_F(EnemyData, ALavaBallLandingOnStoneSplashesAndGoes)
{
    LoadHall({
        "........................",
        "........................",
        "......................C.",
        "........................",
        "........................",
        "........................",
        "..P.....................",
        "........................",
    });
    GameObject* ball = objects_->CreateObject("lavaball.gobj");
    ASSERT_NE(nullptr, ball);
    ball->GetComponent<Transform>(Transform::kTypeId)->SetPosition(CellCentre(10, 5));
    ball->GetComponent<RigidBody>(RigidBody::kTypeId)->SetVelocity(Vector3());
    const GSlotMapKey key = ball->GetId();
    std::set<int> frames;
    // Some of these frames run two physics steps, as real frames do now and then: the
    // ball must not land with its centre past the floor's edge.
    SetFrameTime(0.025f);
    float restingAt = 0.0f;
    int frame = 0;
    for (; frame < 80 && objects_->GetObject(key) != nullptr; ++frame)
    {
        Frames(1);
        if (GameObject* b = objects_->GetObject(key))
        {
            frames.insert(b->GetComponent<Sprite>(Sprite::kTypeId)->GetFrame());
            restingAt = PositionOf(b).y + HalfHeight(b);
        }
    }
    EXPECT_EQ(nullptr, objects_->GetObject(key)) << "still there after 2 s";
    EXPECT_NEAR(restingAt, FloorTop(7), 0.5f);
    EXPECT_GE(frames.size(), 4u) << "no splash played";
}

TEST_F(EnemyData, AStatueNoticesAPlayerBesideItAndTurnsHarmless)
{
    LoadHall({
        "........................",
        "........................",
        "......................C.",
        "........................",
        "........................",
        "........................",
        "........................",
        "....tP............t.....",
    });
    const std::vector<GameObject*> statues = Named("statue");
    ASSERT_EQ(2u, statues.size());
    GameObject* near = PositionOf(statues[0]).x < PositionOf(statues[1]).x ? statues[0] : statues[1];
    GameObject* far = near == statues[0] ? statues[1] : statues[0];
    auto frame = [](GameObject* o) { return o->GetComponent<Sprite>(Sprite::kTypeId)->GetFrame(); };
    Frames(2);
    EXPECT_EQ(1, frame(near)) << "it does not notice the player beside it";
    EXPECT_EQ(0, frame(far));
    Frames(20);
    EXPECT_EQ(2, frame(near));
    EXPECT_EQ(0, frame(far));
    // It stands where it was placed, on the floor, never pushed by the tiles.
    EXPECT_NEAR(PositionOf(near).y + HalfHeight(near), FloorTop(7), 0.01f);
    EXPECT_FALSE(game_->GetLevelState().caught);
}

// A carved eye on the floor of a hall with the player a few steps from it.
const std::vector<std::string> kEyeballHall = {
    "........................",
    "........................",
    "...........C............",
    "........................",
    "........................",
    "........................",
    "........................",
    "......e....P............",
};

TEST_F(EnemyData, AnEyeballSpawnerSendsAnEyeballWhenThePlayerWalksIn)
{
    LoadHall(kEyeballHall);
    GameObject* spawner = One("eyeball-spawner");
    ASSERT_NE(nullptr, spawner);
    Frames(7);
    EXPECT_TRUE(Named("eyeball").empty()) << "sent before the player came";
    // A wide box reaching the player: what a level's cell properties would give.
    GameObject* player = One("player");
    player->GetComponent<Transform>(Transform::kTypeId)->SetPosition(PositionOf(spawner));
    Frames(2);
    GameObject* eyeball = One("eyeball");
    ASSERT_NE(nullptr, eyeball);
    const Vector3 start = PositionOf(eyeball);
    Frames(15);
    ASSERT_EQ(eyeball, One("eyeball"));
    const Vector3 later = PositionOf(eyeball);
    EXPECT_GT(std::fabs(later.x - start.x), 30.0f) << "it does not fly";
    const std::string shown = AnimationOf(eyeball);
    EXPECT_EQ(later.x < start.x ? "eyeball-left.anim" : "eyeball-right.anim", shown);
}

// The eyeball waves 24 above and 24 below the player's centre, so the lower half of its wave
// dips into the floor he stands on; it is a ghost to the floor, and drawn in front of the
// ground, so that the player sees it there, where it still reaches his feet.
TEST_F(EnemyData, AnEyeballWavesAroundThePlayersHeightAndShowsInFrontOfTheFloorItDipsInto)
{
    LoadHall(kEyeballHall);
    GameObject* spawner = One("eyeball-spawner");
    GameObject* player = One("player");
    ASSERT_NE(nullptr, spawner);
    ASSERT_NE(nullptr, player);
    // Untouchable, so the eyeball flies on past him.
    core_->GetEvents().Send("OnPlayerSuperToggle");
    player->GetComponent<Transform>(Transform::kTypeId)->SetPosition(PositionOf(spawner));
    Frames(2);
    GameObject* eyeball = One("eyeball");
    ASSERT_NE(nullptr, eyeball);
    const GSlotMapKey key = eyeball->GetId();
    const float base = PositionOf(player).y;
    const float hallLeft = CellCentre(1, 0).x - 8.0f;
    const float hallRight = CellCentre(22, 0).x + 8.0f;
    float highest = base;
    float lowest = base;
    int inHall = 0;
    for (int frame = 0; frame < 160 && objects_->GetObject(key) != nullptr; ++frame)
    {
        Frames(1);
        const Vector3 at = PositionOf(eyeball);
        if (at.x < hallLeft || at.x > hallRight)
        {
            continue; // in the walls, which it flies through
        }
        ++inHall;
        highest = std::min(highest, at.y);
        lowest = std::max(lowest, at.y);
    }
    EXPECT_GT(inHall, 40) << "it never crossed the hall";
    EXPECT_NEAR(base - 24.0f, highest, 1.0f);
    EXPECT_NEAR(base + 24.0f, lowest, 1.0f) << "its wave is cut at the player's height";
    EXPECT_GT(lowest, FloorTop(7)) << "it never dips into the floor";
    EXPECT_FALSE(game_->GetLevelState().caught);

    const Sprite* sprite = eyeball->GetComponent<Sprite>(Sprite::kTypeId);
    ASSERT_NE(nullptr, sprite);
    ASSERT_FALSE(tiles_->GetGraphicsLayers().empty());
    for (const TileLayer* layer : tiles_->GetGraphicsLayers())
    {
        EXPECT_GT(sprite->GetTotalDepth(), layer->depth) << "drawn behind the " << layer->name;
    }
}

// The "!" marks of an alerted guard rise over his head and stay there while he runs: once
// they stayed where they came out and trailed up to a run of their life behind him.
TEST_F(EnemyData, AnAlertedGuardsMarksStayOverHisHeadWhileHeRuns)
{
    LoadHall({
        "........................",
        "........................",
        "...........C............",
        "........................",
        "........................",
        "........................",
        "........................",
        "..x..P..................",
    });
    GameObject* guard = One("guard");
    ASSERT_NE(nullptr, guard);
    // Untouchable, so the guard runs on through him.
    core_->GetEvents().Send("OnPlayerSuperToggle");
    const ParticleEmitter* marks = guard->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId);
    ASSERT_NE(nullptr, marks);
    const float start = PositionOf(guard).x;
    int seen = 0;
    float farthest = 0.0f;
    for (int frame = 0; frame < 40; ++frame)
    {
        Frames(1);
        const Vector3 head = PositionOf(guard);
        const Vector3 carry = marks->GetCarry();
        for (const Particle& mark : marks->GetParticles())
        {
            if (mark.life > 0.0f)
            {
                ++seen;
                farthest = std::max(farthest, std::fabs(mark.position.x + carry.x - head.x));
                EXPECT_LT(mark.position.y + carry.y, head.y) << "below his head";
            }
        }
    }
    EXPECT_GT(PositionOf(guard).x - start, 60.0f) << "he never ran";
    EXPECT_GT(seen, 20) << "no marks over him";
    EXPECT_LE(farthest, 2.0f) << "the marks trail behind him";
}

TEST_F(EnemyData, ADoorLetsAGuardOutAtAFullAlert)
{
    LoadHall({
        "........................",
        "........................",
        "......................C.",
        "........................",
        "........................",
        "........................",
        "........................",
        ".P........D.............",
    });
    const GameObject* door = One("door");
    ASSERT_NE(nullptr, door);
    const size_t before = Named("guard").size();
    core_->GetEvents().Send("OnFullAlert");
    Frames(10);
    const std::vector<GameObject*> guards = Named("guard");
    ASSERT_EQ(before + 1, guards.size());
    const GameObject* guard = guards.back();
    EXPECT_NEAR(PositionOf(guard).y + HalfHeight(guard), FloorTop(7), 0.5f);
    EXPECT_LT(std::fabs(PositionOf(guard).x - PositionOf(door).x), 24.0f);
}

} // namespace
} // namespace ActorTest

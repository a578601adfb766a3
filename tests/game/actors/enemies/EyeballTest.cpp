#include "tests/game/actors/enemies/EnemyTestSupport.h"

#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EyeballController.h"
#include "game/actors/enemies/EyeballSpawnerController.h"
#include "game/actors/objects/CollisionTriggerComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Tamrik;
using Morv::CollisionTriggerComponent;
using Morv::EyeballController;
using Morv::EyeballSpawnerController;

namespace
{

// The TileCollider and RigidBody are left empty and the depth is 0, so a ghost flag, a speed or
// another depth seen on a sent eyeball does not come from this text.
const char* const kEyeballPrototype = "<GameObject>\n"
                                      "  <Name>eyeball</Name>\n"
                                      "  <Transform />\n"
                                      "  <ZDepth><Value>0</Value></ZDepth>\n"
                                      "  <RigidBody />\n"
                                      "  <TileCollider />\n"
                                      "  <Sprite />\n"
                                      "  <Brain />\n"
                                      "  <EyeballController />\n"
                                      "</GameObject>\n";

// Carries the player's component code, so the player lookup finds its object.
class PlayerMark : public IComponent
{
public:
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return Morv::kCharacterControllerTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new PlayerMark(); }
};

// A seed whose second draw (the side) is odd or even as asked; its first draw is the cooldown.
unsigned SeedForSide(bool odd, float& cooldown)
{
    // Tries seeds in turn until the second draw has the wanted parity. The search has no upper
    // bound, but about every other seed should fit, so it ends after a few rounds.
    for (unsigned seed = 1;; ++seed)
    {
        std::srand(seed);
        // The two draws are separate statements because their order matters: the first must be the
        // cooldown and the second the side, as the spawner takes them.
        const int first = std::rand();
        const int second = std::rand();
        if ((second % 2 != 0) == odd)
        {
            // The same sum the spawner is expected to do, giving 1.0 to 6.999 seconds. A first
            // draw of 12345 leaves 345 after the modulo, then 1345, then 1.345 seconds.
            cooldown = static_cast<float>(first % 6000 + 1000) / 1000.0f;
            // Seeding again rewinds the sequence, so the spawner's next two draws repeat the ones
            // examined here. Nothing may call rand() between this helper and the touch under test.
            std::srand(seed);
            return seed;
        }
    }
}

class EyeballTest : public EnemyTest::EnemyWorldTest
{
protected:
    void TearDown() override
    {
        // The camera belongs to an object of the world. It is taken out of graphics_ before the
        // world is torn down, so graphics_ is not left pointing at a component that is gone.
        graphics_.SetCamera(nullptr);
        EnemyWorldTest::TearDown();
    }

    void StartWithView(float cx, float cy, int width)
    {
        // The prototype has to be in the res tree before Start, which reads from a tree that is
        // already written.
        Write("res/prototypes/eyeball.gobj", kEyeballPrototype);
        Start();
        Camera* camera = new Camera();
        camera->Width = width;
        camera->Height = 240;
        Make("camera", cx, cy, {camera});
        graphics_.SetCamera(camera);
    }

    GameObject* MakePlayer(float x, float y)
    {
        // The three parts serve different checks: the collider lets contacts name this object, the
        // recorder counts the catches, and PlayerMark answers with the type code by which the
        // player is looked up.
        return Make("player", x, y, {new TileCollider(), new EnemyTest::CallRecorder(), new PlayerMark()});
    }

    // The depth is set on the spawner so that a test can see it handed on to the eyeball.
    GameObject* MakeSpawner(float x, float y, float depth)
    {
        ZDepth* z = new ZDepth();
        z->Value = depth;
        CollisionTriggerComponent* trigger = new CollisionTriggerComponent();
        trigger->duplicate = true; // every contact fires, so only the cooldown holds eyeballs back
        return Make("eyespawn", x, y,
                    {new TileCollider(), trigger, z, new Brain(), new EyeballSpawnerController()});
    }

    // The player walks into the spawner's trigger.
    static void Touch(GameObject* spawner, GameObject* player)
    {
        // The handler gets the address of this local, which stays valid because Invoke returns
        // before the contact goes out of scope.
        Manifold contact = ObjectContact(spawner, player);
        spawner->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&contact))});
    }

    std::vector<GSlotMapKey> Eyeballs() const
    {
        // Found by component and not by name, and returned as keys, which can still be looked up
        // after their object is destroyed.
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsWithComponent(EyeballController::kTypeId, keys);
        return keys;
    }

    GameObject* OnlyEyeball()
    {
        std::vector<GSlotMapKey> keys = Eyeballs();
        // A wrong count is reported but does not end the test, so callers check the result for
        // null before they use it.
        EXPECT_EQ(keys.size(), 1u);
        return keys.empty() ? nullptr : objects_->GetObject(keys[0]);
    }

    // One frame: the body carries the eyeball sideways, then its brain sets the height.
    static void Fly(GameObject* eyeball, float dt)
    {
        Transform* transform = Get<Transform>(eyeball);
        const Vector3 p = transform->GetPosition();
        // The sideways move must come before the brain's update. The height is worked out from x,
        // so in the other order y would belong to the previous frame's x and the wave check would
        // fail.
        transform->SetPosition(Vector3(p.x + Get<RigidBody>(eyeball)->GetVelocity().x * dt, p.y, p.z, 1.0f));
        Get<Brain>(eyeball)->GetActions().Update(dt);
    }

    Graphics graphics_; // never initialised: only its camera is asked for
};

TEST_F(EyeballTest, TriggerSendsAnEyeballFromEitherEdgeAtThePlayersHeight)
{
    struct Case
    {
        bool oddSide;
        float startX;
        float velocityX;
    };
    // View centred on x 100, 320 wide: its edges are at -60 and 260.
    const Case cases[] = {{false, 100.0f + 160.0f + 48.0f, -80.0f}, {true, 100.0f - 160.0f - 48.0f, 80.0f}};
    // With the camera at 100 and a width of 320, half the view is 160 and the eyeball starts 48
    // outside it: 308 flying left for an even draw, -108 flying right for an odd one.
    StartWithView(100.0f, 50.0f, 320);
    GameObject* player = MakePlayer(90.0f, 72.0f);
    for (const Case& c : cases)
    {
        // A fresh spawner each time, so no cooldown is in the way.
        GameObject* spawner = MakeSpawner(90.0f, 72.0f, 4.0f);
        // The first case's eyeball is still live in the second case, so the new one is found as
        // the key that was not there before the touch.
        const std::vector<GSlotMapKey> before = Eyeballs();
        float cooldown = 0.0f;
        // Seeded directly before the touch, after all the setup, so that no other draw can shift
        // the sequence.
        SeedForSide(c.oddSide, cooldown);
        Touch(spawner, player);

        std::vector<GSlotMapKey> after = Eyeballs();
        ASSERT_EQ(after.size(), before.size() + 1);
        GameObject* eyeball = nullptr;
        for (const GSlotMapKey& key : after)
        {
            if (std::find(before.begin(), before.end(), key) == before.end())
            {
                eyeball = objects_->GetObject(key);
            }
        }
        ASSERT_NE(eyeball, nullptr);
        EXPECT_FLOAT_EQ(PositionOf(eyeball).x, c.startX);
        EXPECT_FLOAT_EQ(PositionOf(eyeball).y, 72.0f);
        EXPECT_FLOAT_EQ(PositionOf(eyeball).z, 1.0f); // the camera's depth
        EXPECT_FLOAT_EQ(Get<EyeballController>(eyeball)->baseHeight, 72.0f);
        EXPECT_FLOAT_EQ(Get<RigidBody>(eyeball)->GetVelocity().x, c.velocityX);
        EXPECT_FLOAT_EQ(Get<RigidBody>(eyeball)->GetVelocity().y, 0.0f);
        EXPECT_TRUE(Get<TileCollider>(eyeball)->Ghost);
        EXPECT_TRUE(Get<TileCollider>(eyeball)->StaticGhost);
        // The prototype says 0, so 4 can only have come from the spawner's own ZDepth.
        EXPECT_FLOAT_EQ(Get<ZDepth>(eyeball)->Value, 4.0f);
        EXPECT_FLOAT_EQ(Get<EyeballSpawnerController>(spawner)->cooldown, cooldown);
        EXPECT_GE(cooldown, 1.0f);
        EXPECT_LT(cooldown, 7.0f);
    }
}

TEST_F(EyeballTest, CooldownHoldsBackASecondEyeballUntilItRunsOut)
{
    StartWithView(0.0f, 0.0f, 320);
    GameObject* player = MakePlayer(0.0f, 0.0f);
    GameObject* spawner = MakeSpawner(0.0f, 0.0f, 0.0f);
    EyeballSpawnerController* controller = Get<EyeballSpawnerController>(spawner);
    float cooldown = 0.0f;
    // The cooldown is at least one second, so the wait of cooldown - 0.1 below is always a
    // positive time.
    SeedForSide(false, cooldown);

    Touch(spawner, player);
    // The trigger fires again because duplicate is set; the spawner itself must turn this one
    // down.
    Touch(spawner, player);
    EXPECT_EQ(Eyeballs().size(), 1u);

    // The cooldown runs down while nothing touches the trigger.
    Think(spawner, cooldown - 0.1f);
    // About a tenth of a second is still left here, so this touch must send nothing. The next 0.2
    // seconds take the cooldown past zero.
    Touch(spawner, player);
    EXPECT_EQ(Eyeballs().size(), 1u);
    Think(spawner, 0.2f);
    EXPECT_LE(controller->cooldown, 0.0f);
    Touch(spawner, player);
    EXPECT_EQ(Eyeballs().size(), 2u);
    // Sending the second eyeball draws a new cooldown, which is again one second or more.
    EXPECT_GE(controller->cooldown, 1.0f);
}

// The base is the player's centre: the wave goes 24 above it and 24 below it, the whole
// sine (below it lies the floor he stood on, which the eyeball flies through as a ghost).
TEST_F(EyeballTest, FlightWavesAroundTheBaseHeightAndPassesThePlayer)
{
    StartWithView(0.0f, 0.0f, 320);
    GameObject* player = MakePlayer(0.0f, 30.0f);
    GameObject* spawner = MakeSpawner(0.0f, 30.0f, 0.0f);
    float cooldown = 0.0f;
    SeedForSide(false, cooldown); // from the right, flying left
    Touch(spawner, player);
    GameObject* eyeball = OnlyEyeball();
    ASSERT_NE(eyeball, nullptr);
    const GSlotMapKey key = eyeball->GetId();

    float lowest = 1e9f;
    float highest = -1e9f;
    // At 80 pixels a second a frame moves it 1.33 pixels, so 480 frames take it from 208 to about
    // -432. One wave is 2 * pi * 20, about 126 pixels long, so the flight covers some five waves
    // and meets both extremes, 30 - 24 = 6 and 30 + 24 = 54.
    for (int frame = 0; frame < 60 * 8; ++frame) // 640 pixels: well past the player and the view
    {
        Fly(eyeball, 1.0f / 60.0f);
        const Vector3 p = PositionOf(eyeball);
        ASSERT_NEAR(p.y, 30.0f + 24.0f * std::sin(p.x / 20.0f), 1e-3f);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(lowest, 6.0f, 0.5f);
    EXPECT_NEAR(highest, 54.0f, 0.5f);
    EXPECT_LT(PositionOf(eyeball).x, -300.0f);
    // A removal asked for during the flight would still be waiting in the queue. Without this
    // flush the check for a live eyeball would pass even then.
    Flush();
    EXPECT_TRUE(IsLive(key));
    // The path crosses the player's position, but Fly delivers no contact, and nearness alone must
    // not count as a catch.
    EXPECT_EQ(Catches(player), 0);
}

TEST_F(EyeballTest, PlayerFarAboveOrBelowRemovesTheEyeball)
{
    struct Case
    {
        float eyeballY;
        bool kept;
    };
    // The limit itself is still inside: at a distance of 500 the eyeball stays, at 501 it goes,
    // both above and below the player.
    const Case cases[] = {{500.0f, true}, {-500.0f, true}, {501.0f, false}, {-501.0f, false}};
    StartWithView(0.0f, 0.0f, 320);
    MakePlayer(0.0f, 0.0f);
    std::vector<GSlotMapKey> keys;
    for (const Case& c : cases)
    {
        GameObject* eyeball =
            Make("eyeball", 0.0f, c.eyeballY, {new RigidBody(), new Brain(), new EyeballController()});
        // Keys are kept, in the order of the cases, because the flush deletes some of these
        // objects and their pointers could not be used afterwards.
        keys.push_back(eyeball->GetId());
        Get<Brain>(eyeball)->GetActions().Update(1.0f / 60.0f);
    }
    Flush();
    for (size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(IsLive(keys[i]), cases[i].kept) << cases[i].eyeballY;
    }
}

TEST_F(EyeballTest, CatchesThePlayerOnContactStopsAtACaptureAndGoesAtAContinue)
{
    StartWithView(0.0f, 0.0f, 320);
    GameObject* player = MakePlayer(0.0f, 0.0f);
    // The guard has a collider and a recorder as the player does, but no PlayerMark, so its count
    // of 0 shows that the eyeball tells the two apart.
    GameObject* guard = MakeActor("guard", 0.0f, 0.0f);
    RigidBody* body = new RigidBody();
    body->SetVelocity(Vector3(-80.0f, 0.0f));
    GameObject* eyeball =
        Make("eyeball", 10.0f, 0.0f, {body, new TileCollider(), new Brain(), new EyeballController()});
    const GSlotMapKey key = eyeball->GetId();

    // Four contacts follow: the player, another object, a wall tile and a null pointer. The first
    // alone may add a catch, and none may change the speed, so a wall does not stop the flight.
    Manifold withPlayer = ObjectContact(eyeball, player);
    eyeball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&withPlayer))});
    Manifold withGuard = ObjectContact(eyeball, guard);
    eyeball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&withGuard))});
    Manifold withWall = TileContact(eyeball, 1, Vector3(1.0f, 0.0f));
    eyeball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&withWall))});
    eyeball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});
    EXPECT_EQ(Catches(player), 1);
    EXPECT_EQ(Catches(guard), 0);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, -80.0f);

    // The capture stops the eyeball but leaves it in the world; the continue below is what removes
    // it.
    core_->GetEvents().Send("OnPlayerCaught");
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 0.0f);

    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());
    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs()); // already queued: asked once only
    Flush();
    EXPECT_FALSE(IsLive(key));
    // Gone from the event table too.
    core_->GetEvents().Send("OnPlayerCaught");
}

TEST_F(EyeballTest, MissingPartsNeverCrash)
{
    // No prototype, no camera, no player: the trigger sends nothing.
    Start();
    GameObject* spawner = MakeSpawner(0.0f, 0.0f, 0.0f);
    // Invoked directly on the object, so the spawner's handler runs without a contact.
    spawner->Invoke("OnTriggerTriggered");
    EXPECT_EQ(Eyeballs().size(), 0u);
    // With no player found the cooldown must not start, or the next call, which has a player,
    // would be held back by it.
    EXPECT_LE(Get<EyeballSpawnerController>(spawner)->cooldown, 0.0f);

    // A player but no eyeball prototype: the cooldown starts, nothing appears.
    MakePlayer(0.0f, 0.0f);
    spawner->Invoke("OnTriggerTriggered");
    EXPECT_EQ(Eyeballs().size(), 0u);

    // Bare components without their object's parts.
    GameObject* bareSpawner = Make("eyespawn", 0.0f, 0.0f, {new EyeballSpawnerController()});
    GameObject* bareEyeball = Make("eyeball", 0.0f, 0.0f, {new Brain(), new EyeballController()});
    // From here on there are no expectations: the handlers run without a body, collider or camera,
    // and reaching the end of the test is the check.
    bareSpawner->Invoke("OnTriggerTriggered");
    Think(bareEyeball, 0.1f);
    core_->GetEvents().Send("OnPlayerCaught");
    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());
    Flush();
}

TEST_F(EyeballTest, SpawnerWithoutCameraOrDepthStillSendsAtThePlayersHeight)
{
    // StartWithView is not used because it would also make a camera.
    Write("res/prototypes/eyeball.gobj", kEyeballPrototype);
    Start();
    GameObject* player = MakePlayer(0.0f, -40.0f);
    GameObject* spawner = Make("eyespawn", 0.0f, 0.0f, {new Brain(), new EyeballSpawnerController()});
    float cooldown = 0.0f;
    SeedForSide(true, cooldown);
    spawner->Invoke("OnTriggerTriggered");
    GameObject* eyeball = OnlyEyeball();
    ASSERT_NE(eyeball, nullptr);
    // With no view to measure, only the margin of 48 is left, to the left for an odd draw. The
    // height is the player's -40 and not the spawner's 0.
    EXPECT_FLOAT_EQ(PositionOf(eyeball).x, -48.0f);
    EXPECT_FLOAT_EQ(PositionOf(eyeball).y, -40.0f);
    EXPECT_EQ(Catches(player), 0);
}

} // namespace

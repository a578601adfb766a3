/*
 * Tests two components, checkpoints and torches, by building small objects in the fixture's world
 * and prodding them with touches, sent events or invoked messages. A checkpoint's result is read
 * in its checked flag, in the positions tiles_ keeps per object id, and in events_.calls, which
 * the tests fill by calling Listen before the first touch. A torch's result is read from its
 * emitter's Active flag, its light and its brain. The torch's light is set up before the object is
 * made, because the flame's state is read straight afterwards with no frame run.
 */
#include "tests/game/actors/objects/ObjectTestSupport.h"

#include "engine/core/Brain.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightEmitter.h"
#include "game/actors/objects/CheckpointComponent.h"
#include "game/actors/objects/TorchComponent.h"

using namespace Tamrik;
using namespace Morv;

namespace ObjectTest
{
namespace
{

class CheckpointTest : public ObjectFixture
{
protected:
    GameObject* MakeCheckpoint(int number, float x, float y, Properties properties = {})
    {
        // Properties come in by value, so this changes a local copy only. The number argument
        // replaces any "checkpoint-number" the caller put in.
        properties["checkpoint-number"] = std::to_string(number);
        return Make("checkpoint", x, y, {new TileCollider(), new CheckpointComponent()}, &properties);
    }
    static CheckpointComponent* CheckpointOf(GameObject* object)
    {
        return object->GetComponent<CheckpointComponent>(CheckpointComponent::kTypeId);
    }
    // A player with nothing saved gives (-1, -1), so a missing entry fails the comparison with the
    // positive places expected here instead of throwing from at().
    Vector3 SavedPlayer(GameObject* player) const
    {
        const std::map<GSlotMapKey, Vector3>& saved = tiles_->GetSavedPositions();
        return saved.count(player->GetId()) ? saved.at(player->GetId()) : Vector3(-1.0f, -1.0f);
    }
};

TEST_F(CheckpointTest, ReachingOneChecksEveryLowerNumber)
{
    Listen({"OnCheckpoint"});
    GameObject* player = MakePlayer();
    std::vector<GameObject*> points;
    // Number n stands at index n - 1 and at x = 100 * n, so points[2] is checkpoint 3 at x 300.
    for (int number = 1; number <= 5; ++number)
    {
        points.push_back(MakeCheckpoint(number, 100.0f * number, 50.0f));
    }
    Touch(points[2], player);
    EXPECT_TRUE(CheckpointOf(points[0])->IsChecked());
    EXPECT_TRUE(CheckpointOf(points[1])->IsChecked());
    EXPECT_TRUE(CheckpointOf(points[2])->IsChecked());
    EXPECT_FALSE(CheckpointOf(points[3])->IsChecked());
    EXPECT_FALSE(CheckpointOf(points[4])->IsChecked());
    EXPECT_FLOAT_EQ(300.0f, SavedPlayer(player).x);
    // Checked ones send nothing any more; a later one still does.
    Touch(points[1], player);
    Touch(points[2], player);
    // Checkpoint 5 takes the untouched 4 with it, yet only 5 is reported, and the saved x moves on
    // from 300 to 500.
    Touch(points[4], player);
    EXPECT_EQ((std::vector<std::string>{"Checkpoint 3", "Checkpoint 5"}), events_.calls);
    EXPECT_TRUE(CheckpointOf(points[3])->IsChecked());
    EXPECT_FLOAT_EQ(500.0f, SavedPlayer(player).x);
}

TEST_F(CheckpointTest, OffsetsCountOnlyWhenOneIsAboveZero)
{
    LoadLevel();
    struct Case
    {
        const char* x;
        const char* y;
        float savedX;
        float savedY;
    };
    // An offset of 1 moves the saved place by 16: 100 + 2 * 16 = 132. With (-1, 0) neither value
    // is above zero, so the pair is ignored. With (-1, 1) the 1 brings both into force, the
    // negative one too: 100 - 16 = 84 and 50 + 16 = 66.
    const Case cases[] = {{"2", "0", 132.0f, 50.0f}, {"-1", "0", 100.0f, 50.0f}, {"-1", "1", 84.0f, 66.0f}};
    int number = 1;
    for (const Case& c : cases)
    {
        // A new player has a new id, so the position read below can only come from this case.
        GameObject* player = MakePlayer();
        GameObject* point =
            MakeCheckpoint(number, 100.0f, 50.0f, {{"checkpoint-offset-x", c.x}, {"checkpoint-offset-y", c.y}});
        Touch(point, player);
        EXPECT_FLOAT_EQ(c.savedX, SavedPlayer(player).x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(c.savedY, SavedPlayer(player).y) << c.x << "," << c.y;
        ++number;
    }
}

TEST_F(CheckpointTest, StoresTheCameraPlaceToo)
{
    Graphics graphics; // never initialised: only its camera is asked for
    Camera* camera = new Camera();
    GameObject* cameraObject = Make("camera", 0.0f, 0.0f, {camera});
    graphics.SetCamera(camera);
    GameObject* player = MakePlayer();
    Touch(MakeCheckpoint(1, 40.0f, 60.0f), player);
    // The entry is asserted first because at() below throws on a missing key. The saved place is
    // the checkpoint's (40, 60), not the camera's own (0, 0).
    ASSERT_EQ(1u, tiles_->GetSavedPositions().count(cameraObject->GetId()));
    EXPECT_FLOAT_EQ(40.0f, tiles_->GetSavedPositions().at(cameraObject->GetId()).x);
    EXPECT_FLOAT_EQ(60.0f, tiles_->GetSavedPositions().at(cameraObject->GetId()).y);
    // Unlinks the camera while both it and the local Graphics still exist.
    graphics.SetCamera(nullptr);
}

TEST_F(CheckpointTest, CheckedAnimationShowsOnlyWhenNamed)
{
    Animation* checked = new Animation();
    // Stored before the checkpoint is made, so the name can be found whenever the component looks
    // it up.
    ResourceManager::GetInstance()->StoreResource(RenderResources::kAnimationKind, "cp-checked.anim", checked);
    Properties named{{"checkpoint-number", "2"}, {"checkpoint-checked-anim", "cp-checked.anim"}};
    GameObject* withAnimation = Make("checkpoint", 0.0f, 0.0f, {new Sprite(), new CheckpointComponent()}, &named);
    Properties plain{{"checkpoint-number", "1"}};
    GameObject* without = Make("checkpoint", 0.0f, 0.0f, {new Sprite(), new CheckpointComponent()}, &plain);
    GameObject* player = MakePlayer();
    // No touch is needed: the event alone checks both points, number 2 by its own number and
    // number 1 as a lower one.
    core_->GetEvents().SendWithArgs("OnCheckpoint", ArgList{Variant(2), Variant(player->GetId())});
    EXPECT_EQ(checked, withAnimation->GetComponent<Sprite>(Sprite::kTypeId)->GetAnimation());
    EXPECT_TRUE(CheckpointOf(without)->IsChecked());
    EXPECT_EQ(nullptr, without->GetComponent<Sprite>(Sprite::kTypeId)->GetAnimation());
}

TEST_F(CheckpointTest, GhostsAndOthersSendNothing)
{
    // With a listener in place, an empty call list means that nothing was sent, not that nobody
    // was listening.
    Listen({"OnCheckpoint"});
    GameObject* point = MakeCheckpoint(1, 0.0f, 0.0f);
    Touch(point, MakePlayer(true));
    // The dog has a collider like a real visitor, so it is not turned away for lack of one.
    Touch(point, Make("dog", 0.0f, 0.0f, {new TileCollider()}));
    Touch(point, nullptr);
    EXPECT_TRUE(events_.calls.empty());
    EXPECT_FALSE(CheckpointOf(point)->IsChecked());
}

class TorchTest : public ObjectFixture
{
protected:
    GameObject* MakeTorch(float spread, float speed)
    {
        LightEmitter* light = new LightEmitter();
        light->AngleSpread = spread;
        light->Speed = speed;
        return Make("torch", 0.0f, 0.0f, {light, new ParticleEmitter(), new Brain(), new TorchComponent()});
    }
    // Gives null for a torch without an emitter, which the test of missing parts relies on.
    static ParticleEmitter* FlameOf(GameObject* torch)
    {
        return torch->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId);
    }
};

// Both conditions must hold: 90 degrees fails on the spread, and 360 degrees at speed 30 fails on
// the speed.
TEST_F(TorchTest, OnlyAFullStillCircleKeepsItsFlame)
{
    GameObject* round = MakeTorch(360.0f, 0.0f);
    GameObject* beam = MakeTorch(90.0f, 0.0f);
    GameObject* sweep = MakeTorch(360.0f, 30.0f);
    EXPECT_TRUE(FlameOf(round)->Active);
    EXPECT_FALSE(FlameOf(beam)->Active);
    EXPECT_FALSE(FlameOf(sweep)->Active);
    EXPECT_EQ(1u, round->GetComponent<Brain>(Brain::kTypeId)->GetActions().GetCount());
}

TEST_F(TorchTest, SwitchPutsTheFlameOutAndOn)
{
    GameObject* round = MakeTorch(360.0f, 0.0f);
    GameObject* beam = MakeTorch(90.0f, 0.0f);
    // A state of true puts the torch out and false lights it, the reverse of what one might expect
    // from a switch.
    round->Invoke("OnSwitchFlipped", ArgList{Variant(GSlotMapKey()), Variant(true)});
    EXPECT_FALSE(FlameOf(round)->Active);
    EXPECT_FALSE(round->GetComponent<LightEmitter>(LightEmitter::kTypeId)->IsEnabled());
    round->Invoke("OnSwitchFlipped", ArgList{Variant(GSlotMapKey()), Variant(false)});
    EXPECT_TRUE(FlameOf(round)->Active);
    // The beam's flame was out from the start, but false lights it all the same: the switch does
    // not judge the light's shape again.
    beam->Invoke("OnSwitchFlipped", ArgList{Variant(GSlotMapKey()), Variant(false)});
    EXPECT_TRUE(FlameOf(beam)->Active);
}

TEST_F(TorchTest, MissingPartsAreTolerated)
{
    // "on" and "off" name the switch's state, not the torch's, so "on" below is what puts the
    // flame out.
    const ArgList on{Variant(GSlotMapKey()), Variant(true)};
    const ArgList off{Variant(GSlotMapKey()), Variant(false)};
    // With nothing beside it the torch still takes the switch.
    GameObject* bare = Make("torch", 0.0f, 0.0f, {new TorchComponent()});
    EXPECT_TRUE(bare->Invoke("OnSwitchFlipped", on));

    // A flame without a light keeps burning (no light to judge it by) and still obeys the switch.
    GameObject* flameOnly = Make("torch", 0.0f, 0.0f, {new ParticleEmitter(), new TorchComponent()});
    EXPECT_TRUE(FlameOf(flameOnly)->Active);
    flameOnly->Invoke("OnSwitchFlipped", on);
    EXPECT_FALSE(FlameOf(flameOnly)->Active);
    flameOnly->Invoke("OnSwitchFlipped", off);
    EXPECT_TRUE(FlameOf(flameOnly)->Active);

    // A narrow light without a brain gets no sweep to run, and without a flame has none to hide.
    LightEmitter* beam = new LightEmitter();
    beam->AngleSpread = 90.0f;
    GameObject* lightOnly = Make("torch", 0.0f, 0.0f, {beam, new TorchComponent()});
    EXPECT_EQ(nullptr, FlameOf(lightOnly));
    lightOnly->Invoke("OnSwitchFlipped", on);
    EXPECT_FALSE(beam->IsEnabled());
}

} // namespace
} // namespace ObjectTest

/*
 * Checks the LightEmitter component and the three actions that change it over time: a sweep of its
 * angle, a flicker and a brightness ramp. An action holds its object's key and finds the light
 * through it at each Update, returning 0 while it goes on and 1 once it is finished or the object
 * is gone. Other tests cover what the light does when its object is initialised, when it reads
 * cell properties and adds a flicker action to the brain. The last one takes its fields through
 * XML and Clone.
 */
#include "engine/world/tiles/LightEmitter.h"

#include "engine/core/Brain.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"
#include "engine/world/base/Transform.h"
#include "engine/world/tiles/LightActions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

using namespace Tamrik;

namespace
{

class LightEmitterTest : public ::testing::Test
{
protected:
    // The objects are destroyed explicitly while the fixture is still whole, before its members
    // go.
    ~LightEmitterTest() override { manager.DestroyAll(); }

    // An initialised object with a transform and a light (and the given extras).
    GameObject* Make(bool brain = false, PropertiesComponent* properties = nullptr)
    {
        GameObject* object = new GameObject();
        object->AddComponent(new Transform());
        light = new LightEmitter();
        object->AddComponent(light);
        if (brain)
        {
            object->AddComponent(new Brain());
        }
        if (properties)
        {
            object->AddComponent(properties);
        }
        // Components must be attached before this call, since the light looks for properties and a
        // brain while it is being initialised. The light member points at the component of the
        // latest object and is valid as long as that object lives.
        manager.InitializeObject(object);
        return object;
    }

    GameObjectManager manager;
    LightEmitter* light = nullptr;
};

} // namespace

TEST_F(LightEmitterTest, SweepTurnsBackAtItsEnds)
{
    GameObject* object = Make();
    light->BeginAngle = 30.0f;
    light->EndAngle = 150.0f;
    light->Speed = 60.0f;
    light->Direction = 1;
    light->Angle = 140.0f;
    LightRotateAction sweep(object->GetId());
    // 60 per second for a sixth of a second adds 10, which lands exactly on the end at 150.
    // Reaching the end is not yet a turn; the next step, which would give 156, is.
    EXPECT_EQ(0, sweep.Update(1.0f / 6.0f));
    EXPECT_FLOAT_EQ(150.0f, light->Angle);
    const Transform* transform = object->GetComponent<Transform>(Transform::kTypeId);
    // The angle is in degrees and the transform's rotation in radians. The factor uses 3.141, and
    // a more exact pi would already fall outside the tolerance of EXPECT_FLOAT_EQ.
    EXPECT_FLOAT_EQ(150.0f * 3.141f / 180.0f, transform->GetRotation());
    EXPECT_TRUE(transform->IsDirty());
    sweep.Update(0.1f); // would pass the end: turns there
    EXPECT_EQ(-1, light->Direction);
    // The step that turns does not move the light back by what it overshot; it stops at 150, and
    // the way back starts with the next update.
    EXPECT_FLOAT_EQ(150.0f, light->Angle);
    sweep.Update(0.1f);
    EXPECT_FLOAT_EQ(144.0f, light->Angle);
    for (int i = 0; i < 40; ++i)
    {
        // A step is 6 degrees. The way from 144 down to 30 takes about 19 steps, so the 40 steps
        // include a turn at the lower end too.
        sweep.Update(0.1f); // 4 s at 60 per second: down to 30 and back up
    }
    EXPECT_GE(light->Angle, 30.0f);
    EXPECT_LE(light->Angle, 150.0f);

    light->SetEnabled(false); // the sweep holds still while the light is off
    const float held = light->Angle;
    sweep.Update(0.5f);
    EXPECT_FLOAT_EQ(held, light->Angle);
}

// BeginAngle and EndAngle keep their defaults here, and the sweep then goes round without turning
// back.
TEST_F(LightEmitterTest, ContinuousSweepWrapsAroundTheCircle)
{
    GameObject* object = Make();
    light->Speed = 100.0f;
    light->Direction = 1;
    light->Angle = 359.0f;
    LightRotateAction sweep(object->GetId());
    sweep.Update(0.02f);
    // 359 + 2 would be 361. The overshoot is dropped and the angle starts again at 0, not at 1.
    EXPECT_FLOAT_EQ(0.0f, light->Angle);
    sweep.Update(0.02f);
    EXPECT_FLOAT_EQ(2.0f, light->Angle);
    light->Direction = -1;
    light->Angle = 1.0f;
    sweep.Update(0.02f);
    // The same holds downward: 1 - 2 falls below 0 and the angle becomes 360, not 359.
    EXPECT_FLOAT_EQ(360.0f, light->Angle);
}

// Plays the same random sequence twice, first to work out the expected states and then through the
// action. This holds as long as the action draws exactly one number per Update and compares it in
// the same way; an extra call to rand in between would shift the whole sequence.
TEST_F(LightEmitterTest, FlickerTogglesOnThirtyPercentOfFrames)
{
    GameObject* object = Make();
    LightFlickerAction flicker(object->GetId());
    std::srand(1234);
    std::vector<bool> expected;
    bool on = true;
    for (int i = 0; i < 200; ++i)
    {
        // 150 of the 500 possible remainders toggle the light, which is 30 percent.
        if (std::rand() % 500 < 150)
        {
            on = !on;
        }
        expected.push_back(on);
    }
    std::srand(1234);
    int toggles = 0;
    bool last = true;
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(0, flicker.Update(i % 2 ? 0.5f : 0.001f)); // the frame time does not matter
        ASSERT_EQ(expected[i], light->IsEnabled()) << i;
        toggles += light->IsEnabled() != last ? 1 : 0;
        last = light->IsEnabled();
    }
    // 200 frames at 30 percent make about 60 toggles; the bounds leave 30 on either side.
    EXPECT_GT(toggles, 30);
    EXPECT_LT(toggles, 90);
}

TEST_F(LightEmitterTest, BrightnessRampEndsExactlyAtItsTarget)
{
    GameObject* object = Make();
    light->Brightness = 0.0f;
    // The arguments are the duration, the target and the object. From 0 to 10 in 2 s is 5 per
    // second, so 1 s gives 5 and 1.5 s gives 7.5.
    LightInterpolateAction ramp(2.0f, 10.0f, object->GetId());
    EXPECT_EQ(0, ramp.Update(1.0f));
    EXPECT_FLOAT_EQ(5.0f, light->Brightness);
    EXPECT_EQ(0, ramp.Update(0.5f));
    EXPECT_FLOAT_EQ(7.5f, light->Brightness);
    EXPECT_EQ(1, ramp.Update(0.7f));
    // The total of 2.2 s is past the end, and plain interpolation would give 11. The last step
    // sets the target itself, which is why EXPECT_EQ can demand the exact value.
    EXPECT_EQ(10.0f, light->Brightness);

    LightInterpolateAction instant(0.0f, 3.0f, object->GetId());
    EXPECT_EQ(1, instant.Update(0.0f)); // no division by a zero duration
    EXPECT_EQ(3.0f, light->Brightness);
}

// The actions outlive their object here. Because they keep a key and not a pointer, the lookup
// fails cleanly and they report that they are done.
TEST_F(LightEmitterTest, ActionsEndWhenTheirObjectIsGone)
{
    GameObject* object = Make();
    const GSlotMapKey key = object->GetId();
    LightRotateAction sweep(key);
    LightFlickerAction flicker(key);
    LightInterpolateAction ramp(5.0f, 1.0f, key);
    manager.DestroyObject(key);
    manager.Update(0.0f);
    EXPECT_EQ(1, sweep.Update(0.1f));
    EXPECT_EQ(1, flicker.Update(0.1f));
    EXPECT_EQ(1, ramp.Update(0.1f));
    // The extra parentheses are needed: without them C++ would read the line as the declaration of
    // a function. A default key finds no object, so the action ends at its first update.
    LightRotateAction none((GSlotMapKey()));
    EXPECT_EQ(1, none.Update(0.1f));
}

TEST_F(LightEmitterTest, SwitchesAndFlickerSetUp)
{
    GameObject* object = Make();
    // The second argument decides, and it works in reverse: true switches the light off and false
    // switches it on.
    object->Invoke("OnSwitchFlipped", ArgList{Variant(GSlotMapKey(7, 0)), Variant(true)});
    EXPECT_FALSE(light->IsEnabled());
    object->Invoke("OnSwitchFlipped", ArgList{Variant(GSlotMapKey(7, 0)), Variant(false)});
    EXPECT_TRUE(light->IsEnabled());

    // A flickering light gets its action on the brain; without a brain nothing happens.
    GameObject* flickering = new GameObject();
    flickering->AddComponent(new Transform());
    LightEmitter* flickerLight = new LightEmitter();
    flickerLight->Flicker = true;
    flickering->AddComponent(flickerLight);
    Brain* brain = new Brain();
    flickering->AddComponent(brain);
    manager.InitializeObject(flickering);
    ASSERT_EQ(1u, brain->GetActions().GetCount());
    // The list holds base class pointers, so the cast confirms that the action added is a flicker
    // and not another kind.
    EXPECT_NE(nullptr, dynamic_cast<LightFlickerAction*>(brain->GetActions().GetFront()));

    GameObject* brainless = new GameObject();
    LightEmitter* alone = new LightEmitter();
    alone->Flicker = true;
    brainless->AddComponent(alone);
    // There is nothing to compare afterwards; the test passes if initialising a flickering light
    // without a brain, and here without a transform, does no harm.
    manager.InitializeObject(brainless);
}

TEST_F(LightEmitterTest, CellPropertiesOverrideThePrototype)
{
    PropertiesComponent* properties = new PropertiesComponent();
    // Property values are text and are converted by the light. Both "false" and "True" are
    // understood, so capital letters do not matter in these two.
    properties->AddProperty("light-radius", "40");
    properties->AddProperty("light-ray-casting", "false");
    properties->AddProperty("light-rotate-direction", "-1");
    properties->AddProperty("light-flicker", "True");
    GameObject* object = new GameObject();
    object->AddComponent(new Transform());
    LightEmitter* emitter = new LightEmitter();
    // These values stand for the prototype. Angle and AngleSpread have no matching property and
    // survive; x and y of the offset do not, as missing offset keys count as 0, while w is left
    // alone.
    emitter->Offset = Vector3(5.0f, 6.0f, 0.0f, 2.0f);
    emitter->Angle = 45.0f;
    emitter->AngleSpread = 90.0f;
    object->AddComponent(emitter);
    object->AddComponent(properties);
    manager.InitializeObject(object);
    EXPECT_FLOAT_EQ(40.0f, emitter->Radius);
    EXPECT_FLOAT_EQ(45.0f, emitter->Angle);
    EXPECT_FLOAT_EQ(90.0f, emitter->AngleSpread);
    EXPECT_FLOAT_EQ(0.0f, emitter->Offset.x); // no offset keys: offset 0
    EXPECT_FLOAT_EQ(0.0f, emitter->Offset.y);
    EXPECT_FLOAT_EQ(2.0f, emitter->Offset.w);
    EXPECT_FALSE(emitter->Raycast);
    EXPECT_TRUE(emitter->Flicker);
    EXPECT_EQ(-1, emitter->Direction);
}

TEST(LightEmitterFileTest, ReadsAndWritesItsFields)
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array. The
    // returned pointer refers to the same array, which must therefore live until rmdir.
    char pattern[] = "/tmp/light-emitter-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(nullptr, dir);
    const std::string path = std::string(dir) + "/light.xml";
    {
        // The block closes the stream, so the text is fully on disk before XmlFile opens it.
        std::ofstream out(path.c_str());
        out << "<LightEmitter><Offset><x>3</x><y>-2</y></Offset><Brightness>0.25</Brightness>"
               "<Radius>64</Radius><AngleSpread>90</AngleSpread><Angle>10</Angle><Speed>20</Speed>"
               "<BeginAngle>5</BeginAngle><EndAngle>80</EndAngle><Direction>-1</Direction>"
               "<Raycast>False</Raycast><Flicker>true</Flicker></LightEmitter>";
    }
    LightEmitter read;
    {
        XmlFile file(false, path);
        read.Serialize(file.CreateReader());
    }
    EXPECT_FLOAT_EQ(3.0f, read.Offset.x);
    EXPECT_FLOAT_EQ(-2.0f, read.Offset.y);
    EXPECT_FLOAT_EQ(0.25f, read.Brightness);
    EXPECT_FLOAT_EQ(64.0f, read.Radius);
    EXPECT_FLOAT_EQ(90.0f, read.AngleSpread);
    EXPECT_FLOAT_EQ(10.0f, read.Angle);
    EXPECT_FLOAT_EQ(20.0f, read.Speed);
    EXPECT_FLOAT_EQ(5.0f, read.BeginAngle);
    EXPECT_FLOAT_EQ(80.0f, read.EndAngle);
    EXPECT_EQ(-1, read.Direction);
    EXPECT_FALSE(read.Raycast);
    EXPECT_TRUE(read.Flicker);

    // Writing the fields and reading them into a new light shows that both directions use the same
    // names and that the flags survive as text.
    const std::string out = std::string(dir) + "/out.xml";
    {
        XmlFile file(true, out);
        read.Serialize(file.CreateWriter("LightEmitter"));
    }
    LightEmitter again;
    {
        XmlFile file(false, out);
        again.Serialize(file.CreateReader());
    }
    EXPECT_FLOAT_EQ(64.0f, again.Radius);
    EXPECT_EQ(-1, again.Direction);
    EXPECT_FALSE(again.Raycast);
    EXPECT_TRUE(again.Flicker);
    std::unique_ptr<IComponent> copy(again.Clone());
    EXPECT_FLOAT_EQ(0.25f, static_cast<LightEmitter*>(copy.get())->Brightness);
    // rmdir removes just empty folders, so both files have to go first.
    std::remove(path.c_str());
    std::remove(out.c_str());
    rmdir(dir);
}

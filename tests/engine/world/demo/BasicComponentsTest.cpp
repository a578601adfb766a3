/*
 * Tests of small gameplay components: key mapping, health, killing, and an object that follows the
 * mouse, plus the registration of the engine's component types. Input arrives the way it does in
 * the game, as named events sent through the core, and the outcome is read from a recorder, from
 * the objects or from the brain's action queue. Queued actions take effect only when the queue is
 * updated, so the mouse tests check the waiting warp and the moved object separately. Likewise, a
 * test that needs a destroyed object gone runs the object manager's Update first.
 */
#include "engine/core/Brain.h"
#include "engine/core/Vector3.h"
#include "engine/core/Window.h"
#include "engine/core/XmlWriter.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/actions/WarpToAction.h"
#include "engine/world/demo/Health.h"
#include "engine/world/demo/KeyController.h"
#include "engine/world/demo/Killable.h"
#include "engine/world/demo/MouseBehavior.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"

#include "tests/engine/world/actions/ActionTestSupport.h"
#include "tests/support/ComponentRegistration.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tamrik;
using ActionTest::Recorder;
using ActionTest::WorldTest;

namespace
{

// Goes through the event system instead of calling the component, so a controller that failed to
// listen would fail the tests too. State 1 is a press and 0 a release.
void SendKey(EngineCore& core, unsigned key, int state)
{
    core.GetEvents().SendWithArgs("OnKeyEvent", ArgList{Variant(key), Variant(state)});
}

} // namespace

class BasicComponentsTest : public WorldTest
{
};

TEST_F(BasicComponentsTest, KeyControllerFromAFileCallsTheMappedNamesWithThePressState)
{
    // 13 twice (the later wins), an entry without a key, one without an action.
    Write("res/objects/hero.gobj", "<Object><Name>hero</Name><KeyController><controls>"
                                   "<map><key>32</key><action>Jump</action></map>"
                                   "<map><action>Enter</action></map>"
                                   "<map><key>13</key><action>Enter</action></map>"
                                   "<map><key>13</key><action>Fire</action></map>"
                                   "<map><key>9</key></map>"
                                   "<other><key>8</key><action>Enter</action></other>"
                                   "</controls></KeyController><Recorder/></Object>");
    Start();
    GameObject* hero = objects_->CreateObject("hero.gobj", true);
    ASSERT_NE(hero, nullptr);
    KeyController* keys = hero->GetComponent<KeyController>(KeyController::kTypeId);
    ASSERT_NE(keys, nullptr);
    // The map without a key is skipped, and so is key 8, which sits in an element that is not a
    // map. Key 9 stays with an empty name, and for 13 "Fire" has replaced "Enter".
    const KeyController::KeyMap want = {{9u, ""}, {13u, "Fire"}, {32u, "Jump"}};
    EXPECT_EQ(keys->GetKeyMap(), want);

    std::vector<std::string>& calls = RecorderOf(hero)->calls;
    SendKey(*core_, 32, 1);
    SendKey(*core_, 32, 0);
    // A release calls the same name as the press, with false, so the receiver has to look at the
    // argument.
    EXPECT_EQ(calls, (std::vector<std::string>{"Jump true", "Jump false"}));
    calls.clear();
    SendKey(*core_, 99, 1); // not mapped
    SendKey(*core_, 8, 1);  // only in a stray element
    SendKey(*core_, 9, 1);  // mapped to no name
    EXPECT_TRUE(calls.empty());
    SendKey(*core_, 13, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"Fire true"});

    // Once its object is gone it hears nothing.
    calls.clear();
    objects_->DestroyObject(hero);
    objects_->Update(0.0f);
    // Checked after the manager's Update, by which time the destroyed object must have given up
    // its listener; one left behind would be called on a component that is gone.
    EXPECT_FALSE(core_->GetEvents().HasListeners("OnKeyEvent"));
}

TEST_F(BasicComponentsTest, KeyControllerWritesOneMapPerKeyInKeyOrderAndClonesIt)
{
    KeyController keys;
    // Mapped with the higher key first, so that 32 before 276 in the output shows the order comes
    // from the keys and not from the calls.
    keys.MapKey(276, "Left");
    keys.MapKey(32, "Jump");
    TiXmlElement root("KeyController");
    {
        // The inner scope ends the writer before the tree is printed.
        XmlWriter writer(&root);
        keys.Serialize(&writer);
    }
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks, so the result can be compared as one
    // string.
    printer.SetStreamPrinting();
    root.Accept(&printer);
    EXPECT_EQ(printer.Str(), "<KeyController><controls>"
                             "<map><key>32</key><action>Jump</action></map>"
                             "<map><key>276</key><action>Left</action></map>"
                             "</controls></KeyController>");

    std::unique_ptr<IComponent> copy(keys.Clone());
    EXPECT_EQ(static_cast<KeyController*>(copy.get())->GetKeyMap(), keys.GetKeyMap());
}

TEST_F(BasicComponentsTest, HealthStartsAtItsMaximum)
{
    Write("res/objects/wounded.gobj", "<Object><Name>wounded</Name><Health><Max_Health>5</Max_Health>"
                                      "<Current_Health>2</Current_Health></Health></Object>");
    Write("res/objects/plain.gobj", "<Object><Name>plain</Name><Health/></Object>");
    Start();
    GameObject* wounded = objects_->CreateObject("wounded.gobj", true);
    ASSERT_NE(wounded, nullptr);
    const Health* health = wounded->GetComponent<Health>(Health::kTypeId);
    EXPECT_EQ(health->Max_Health, 5);
    // The file gives 2, but a started object begins at its maximum of 5.
    EXPECT_EQ(health->Current_Health, 5);
    // The prototype itself keeps what the file said.
    const Health* kept = static_cast<Health*>(
        objects_->CreateObject("wounded.gobj", false)->GetComponent(Health::kTypeId));
    // With false, CreateObject hands back the prototype without starting it, so the 2 is still
    // there. Raising the health of an instance must not reach the prototype, from which later
    // objects are made.
    EXPECT_EQ(kept->Current_Health, 2);

    // With no values in the file both numbers are 0, so such an object starts with no health at
    // all.
    GameObject* plain = objects_->CreateObject("plain.gobj", true);
    EXPECT_EQ(plain->GetComponent<Health>(Health::kTypeId)->Max_Health, 0);
    EXPECT_EQ(plain->GetComponent<Health>(Health::kTypeId)->Current_Health, 0);
}

TEST_F(BasicComponentsTest, KillableDestroysOnlyItsOwnObject)
{
    Start();
    GameObject* victim = MakeBare("victim", {new Killable()});
    GameObject* bystander = MakeBare("bystander", {new Killable()});
    // The event reaches both Killables, and each must compare the id with its own object's. The
    // victim stops being alive at once, before the manager's next Update.
    core_->GetEvents().SendWithArgs("OnHealthDepleted", ArgList{Variant(victim->GetId())});
    EXPECT_FALSE(victim->IsAlive());
    EXPECT_TRUE(bystander->IsAlive());
    // An empty key belongs to nobody and must not count as a match.
    core_->GetEvents().SendWithArgs("OnHealthDepleted", ArgList{Variant(GSlotMapKey())});
    EXPECT_TRUE(bystander->IsAlive());
    objects_->Update(0.0f);
    // The bystander must still be listening after the Update that follows the victim's death.
    core_->GetEvents().SendWithArgs("OnHealthDepleted", ArgList{Variant(bystander->GetId())});
    EXPECT_FALSE(bystander->IsAlive());
}

TEST_F(BasicComponentsTest, EveryListedEngineComponentIsRegisteredUnderItsClassNameWithItsCode)
{
    std::unique_ptr<GameObjectManager> manager(new GameObjectManager());
    RegisterWorldComponents(*manager);
    // Compares the whole list of faults with an empty one, so a failure prints every fault instead
    // of just a count.
    EXPECT_EQ(
        TestSupport::ComponentRegistrationFaults(*manager, {&CoreComponentTypes(), &WorldComponentTypes()}),
        std::vector<std::string>());
    // The codes the game looks its neighbours up by, which also fix where each one runs.
    const struct
    {
        const char* name;
        const char* code;
    } looked_up[] = {{"PropertiesComponent", "prpC"}, {"Transform", "TRFM"}, {"Sprite", "SPRT"},
                     {"RigidBody", "BODY"},           {"Brain", "BrnC"},     {"LightEmitter", "LEMt"}};
    for (const auto& type : looked_up)
    {
        const IComponentCreatorBase* creator = manager->GetCreators().Find(type.name);
        // An assertion, because the creator is dereferenced on the next line.
        ASSERT_NE(creator, nullptr) << type.name;
        EXPECT_EQ(TypeIdToString(creator->GetTypeId()), type.code) << type.name;
    }
}

// The mouse needs a window (768 by 672 pixels over the 256 by 224 content) and a camera.
class MouseBehaviorTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        Start();
        window_.reset(new Window());
        graphics_.reset(new Graphics());
        camera_ = new Camera();
        Make("camera", 100.0f, 50.0f, {camera_});
        graphics_->SetCamera(camera_);
        brain_ = new Brain();
        cursor_ = Make("cursor", 0.0f, 0.0f, {brain_, new MouseBehavior()});
        // Half of this scale, 4 and 2, is added to the warp's target, which is where the last
        // terms in the sums below come from.
        TransformOf(cursor_)->SetScale(Vector3(8.0f, 4.0f, 1.0f));
    }
    void TearDown() override
    {
        // The graphics holds a pointer to the camera, so it goes before the base class takes down
        // the world the camera's object lives in.
        graphics_.reset();
        window_.reset();
        WorldTest::TearDown();
    }

    // Takes window pixels. The window is three times the content's size in both directions, so
    // three pixels make one content unit.
    void Move(int x, int y)
    {
        core_->GetEvents().SendWithArgs("OnMouseMovement", ArgList{Variant(x), Variant(y)});
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Graphics> graphics_;
    Camera* camera_ = nullptr;
    Brain* brain_ = nullptr;
    GameObject* cursor_ = nullptr;
};

TEST_F(MouseBehaviorTest, AMovementWarpsTheObjectToThePointedWorldPositionInTheNextStep)
{
    Move(300, 150); // content (100, 50)
    ASSERT_EQ(brain_->GetActions().GetCount(), 1u);
    // The movement only queues a warp; the object stays put until the brain's actions are updated.
    EXPECT_FLOAT_EQ(PositionOf(cursor_).x, 0.0f);
    brain_->GetActions().Update(0.016f);
    // 100 - 128 + 100 + 4 and 50 - 112 + 50 + 2.
    EXPECT_FLOAT_EQ(PositionOf(cursor_).x, 76.0f);
    // The target is the content point, less half the content size (128, 112), plus the camera's
    // position (100, 50), plus half the object's scale. For y that is 50 - 112 + 50 + 2 = -10.
    EXPECT_FLOAT_EQ(PositionOf(cursor_).y, -10.0f);
    EXPECT_TRUE(brain_->GetActions().IsEmpty());

    // Running, several movements in a frame queue several warps: the last decides.
    Move(0, 0);
    Move(30, 60);
    EXPECT_EQ(brain_->GetActions().GetCount(), 2u);
    brain_->GetActions().Update(0.016f);
    // Both warps run in this one update. The first leads to (-24, -60); the second, from content
    // point (10, 20), gives 10 - 128 + 100 + 4 = -14 and 20 - 112 + 50 + 2 = -40.
    EXPECT_FLOAT_EQ(PositionOf(cursor_).x, -14.0f);
    EXPECT_FLOAT_EQ(PositionOf(cursor_).y, -40.0f);
}

TEST_F(MouseBehaviorTest, WhilePausedEachMovementReplacesTheWaitingWarp)
{
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    for (int i = 0; i < 100; ++i)
    {
        Move(3 * i, 3 * i);
    }
    // Without replacement a hundred warps would be waiting here. The one left carries the last
    // movement, pixel 297 or content 99, and so leads to (75, 39).
    EXPECT_EQ(brain_->GetActions().GetCount(), 1u);
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    brain_->GetActions().Update(0.016f);
    EXPECT_FLOAT_EQ(PositionOf(cursor_).x, 100.0f - 128.0f + 99.0f + 4.0f);
    EXPECT_FLOAT_EQ(PositionOf(cursor_).y, 50.0f - 112.0f + 99.0f + 2.0f);

    // Paused again after the warp ran: a new one is queued, not the old one touched.
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    Move(0, 0);
    ASSERT_EQ(brain_->GetActions().GetCount(), 1u);
    // The queue hands out its general action type, so the cast also proves that the waiting action
    // is a warp.
    const WarpToAction* warp = dynamic_cast<const WarpToAction*>(brain_->GetActions().GetFront());
    ASSERT_NE(warp, nullptr);
    // Reads the target, -24, without running the warp. Had the pause mode held on to the warp that
    // already ran, nothing new would be waiting.
    EXPECT_FLOAT_EQ(warp->GetX(), 100.0f - 128.0f + 4.0f);
}

TEST_F(MouseBehaviorTest, NothingHappensWithoutACameraBrainOrTransform)
{
    graphics_->SetCamera(nullptr);
    Move(300, 150);
    EXPECT_TRUE(brain_->GetActions().IsEmpty());
    graphics_->SetCamera(camera_);

    // A camera object without a transform.
    Camera* bare = new Camera();
    // MakeBare leaves out the Transform that Make provides, so this camera has no position to add.
    MakeBare("bare camera", {bare});
    graphics_->SetCamera(bare);
    Move(300, 150);
    EXPECT_TRUE(brain_->GetActions().IsEmpty());
    // The working camera is put back so that in the last case the brain is the only thing missing.
    graphics_->SetCamera(camera_);

    GameObject* brainless = Make("brainless", 0.0f, 0.0f, {new MouseBehavior()});
    // Both mouse objects hear this movement: the cursor queues its warp as usual, while the
    // brainless one has no queue to put one in.
    Move(300, 150);
    EXPECT_EQ(PositionOf(brainless).x, 0.0f);
    EXPECT_EQ(brain_->GetActions().GetCount(), 1u); // the cursor's own
}

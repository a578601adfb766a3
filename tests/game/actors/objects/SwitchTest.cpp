/*
 * Tests the chain from a player's touch to the picture a switch shows. The source turns touches
 * into SwitchTriggered messages with its id and state, a sink reduces the messages for its listed
 * ids to one named event on its own object, and the display picks the on or off animation. Time
 * comes from the fixture's clock, which a test sets before each contact, so the gaps between
 * touches are exact. Tests of the sink alone send the messages by hand, without a source or a
 * touch. Those that look at the animation first send OnLevelLoaded, so the display has taken up
 * its starting state.
 */
#include "tests/game/actors/objects/ObjectTestSupport.h"

#include "engine/core/EventTable.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/objects/SwitchBasicComponent.h"
#include "game/actors/objects/SwitchSinkComponent.h"
#include "game/actors/objects/SwitchSourceComponent.h"
#include "game/actors/player/CharacterController.h"

#include <tinyxml.h>

using namespace Tamrik;
using namespace Morv;

namespace ObjectTest
{
namespace
{

class SwitchTest : public ObjectFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below already use the resource manager.
        ObjectFixture::SetUp();
        on_ = new Animation();
        off_ = new Animation();
        // Stored under these names, the two animations are what the display finds; the tests then
        // compare pointers to tell which one is shown.
        ResourceManager::GetInstance()->StoreResource(RenderResources::kAnimationKind, "switch-basic-on.anim", on_);
        ResourceManager::GetInstance()->StoreResource(RenderResources::kAnimationKind, "switch-basic-off.anim", off_);
    }

    // A whole switch: source on the test clock, its own sink, the display, a sprite.
    GameObject* MakeSwitch(Properties properties)
    {
        return Make("switch", 0.0f, 0.0f,
                    {new TileCollider(), new SwitchSourceComponent(clock_.MakeTimer()), new SwitchSinkComponent(),
                     new SwitchBasicComponent(), new Sprite(), new ObjectRecorder()},
                    &properties);
    }
    GameObject* MakeSource(int id, bool switched)
    {
        // A source without a collider or a sink: its state comes from the property or from a test
        // writing the field, not from a touch.
        Properties properties{{"switch-source-id", std::to_string(id)},
                              {"switch-source-switched", switched ? "True" : "False"}};
        return Make("source", 0.0f, 0.0f, {new SwitchSourceComponent(clock_.MakeTimer())}, &properties);
    }
    GameObject* MakeSink(Properties properties)
    {
        // The recorder sits on the sink's own object, because that is where the sink sends its
        // event.
        return Make("sink", 0.0f, 0.0f, {new SwitchSinkComponent(), new ObjectRecorder()}, &properties);
    }
    static SwitchSourceComponent* SourceOf(GameObject* object)
    {
        return object->GetComponent<SwitchSourceComponent>(SwitchSourceComponent::kTypeId);
    }
    static SwitchSinkComponent* SinkOf(GameObject* object)
    {
        return object->GetComponent<SwitchSinkComponent>(SwitchSinkComponent::kTypeId);
    }
    static Animation* ShownBy(GameObject* object)
    {
        return object->GetComponent<Sprite>(Sprite::kTypeId)->GetAnimation();
    }
    void TouchAt(GameObject* target, GameObject* player, uint64_t ms)
    {
        // The clock must be set before the contact, as the source judges by it whether this is a
        // new touch.
        clock_.ms = ms;
        Touch(target, player);
    }
    void Trigger(int id, bool state)
    {
        // This only sends the message and leaves the switched field of any source as it was. A
        // test whose sink has an expression therefore sets that field too, so that source and
        // message agree.
        core_->GetEvents().SendWithArgs("SwitchTriggered", ArgList{Variant(GSlotMapKey()), Variant(id), Variant(state)});
    }
    void Set(int id, bool state)
    {
        // Takes the same arguments as SwitchTriggered, but a sink only stores the state and sends
        // nothing on.
        core_->GetEvents().SendWithArgs("OnSwitchSet", ArgList{Variant(GSlotMapKey()), Variant(id), Variant(state)});
    }

    Animation* on_ = nullptr;
    Animation* off_ = nullptr;
};

TEST_F(SwitchTest, TouchTogglesOnceAndTheDisplayFollows)
{
    Listen({"SwitchTriggered"});
    GameObject* player = MakePlayer();
    GameObject* lever = MakeSwitch({{"switch-source-id", "3"}});
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    EXPECT_EQ(off_, ShownBy(lever));
    EXPECT_EQ(std::vector<int>{3}, SinkOf(lever)->GetIds());
    // The last contact of this loop is at 2986 ms, so the one at 3200 comes 214 ms later and
    // counts as a new touch.
    for (uint64_t t = 10; t < 3000; t += 16)
    {
        TouchAt(lever, player, t); // standing on it for seconds
    }
    EXPECT_TRUE(SourceOf(lever)->switched);
    EXPECT_EQ(on_, ShownBy(lever));
    EXPECT_EQ((std::vector<std::string>{"OnSwitchFlipped true"}), RecorderOf(lever)->calls);
    // Off it for 0.2 s and back: a new touch; it cannot reset, so it stays on but says so again.
    TouchAt(lever, player, 3200);
    EXPECT_TRUE(SourceOf(lever)->switched);
    EXPECT_EQ((std::vector<std::string>{"SwitchTriggered 3 true", "SwitchTriggered 3 true"}), events_.calls);
    // The second SwitchTriggered carried the state the sink had already passed on, so no second
    // flip reaches the object: a sink sends changes only.
    EXPECT_EQ(1u, RecorderOf(lever)->calls.size());
}

TEST_F(SwitchTest, ResettableSwitchAlternates)
{
    GameObject* player = MakePlayer();
    GameObject* lever = MakeSwitch({{"switch-source-id", "1"}, {"switch-source-can-reset", "True"}});
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    // The contacts are 300 ms apart, long enough for each to be a touch of its own, so the state
    // goes on, off, on.
    TouchAt(lever, player, 100);
    TouchAt(lever, player, 400);
    TouchAt(lever, player, 700);
    EXPECT_EQ((std::vector<std::string>{"OnSwitchFlipped true", "OnSwitchFlipped false", "OnSwitchFlipped true"}),
              RecorderOf(lever)->calls);
    EXPECT_EQ(on_, ShownBy(lever));
}

TEST_F(SwitchTest, PauseWhileStandingOnASwitchIsNoNewTouch)
{
    // Contacts every 16 ms up to 1 s and again from 3 s; in between the game is paused or
    // the player is off the switch. Only the step off is a new touch.
    struct Case
    {
        const char* label;
        bool paused;
        std::vector<std::string> flips;
    };
    // The last contact before the break is at 10992 ms and the next at 13016. With the pause from
    // 11000 to 13000 taken out, only 8 + 16 = 24 ms of play lie between them, so the touch goes
    // on; without it the gap is 2024 ms and the switch flips back.
    const Case cases[] = {
        {"paused for two seconds", true, {"OnSwitchFlipped true"}},
        {"off the switch for two seconds", false, {"OnSwitchFlipped true", "OnSwitchFlipped false"}},
    };
    int id = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* player = MakePlayer();
        // A new id for each case keeps the messages of one lever apart from those of another.
        GameObject* lever =
            MakeSwitch({{"switch-source-id", std::to_string(id++)}, {"switch-source-can-reset", "True"}});
        core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
        for (uint64_t t = 10000; t <= 11000; t += 16)
        {
            TouchAt(lever, player, t);
        }
        if (c.paused)
        {
            clock_.ms = 11000;
            // The source learns of the pause only through this message; the clock of the test runs
            // on regardless.
            core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
            clock_.ms = 13000;
            core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
        }
        for (uint64_t t = 13016; t <= 14000; t += 16)
        {
            TouchAt(lever, player, t);
        }
        EXPECT_EQ(c.flips, RecorderOf(lever)->calls);
        objects_->DestroyObject(lever);
        objects_->DestroyObject(player);
        // The zero-length update lets the destruction take effect before the next case builds its
        // objects.
        objects_->Update(0.0f);
    }
}

TEST_F(SwitchTest, StandingOnASwitchIsOneTouchWhateverTheFrameTime)
{
    // Frames of one length: 3 s on the switch, then some frames off it, then back on.
    // Only time off it longer than the gap is a new touch, however long each frame lasts.
    struct Case
    {
        uint64_t frameMs;
        int framesOff;
        std::vector<std::string> flips;
    };
    const std::vector<std::string> once{"OnSwitchFlipped true"};
    const std::vector<std::string> twice{"OnSwitchFlipped true", "OnSwitchFlipped false"};
    // Time off the switch is frames off times frame length: 3 * 16 = 48 ms and 1 * 100 = 100 ms
    // continue the touch, 13 * 16 = 208 ms and 1 * 150 = 150 ms end it. The rows with no frame off
    // matter most: at 400 ms a frame the contacts lie far apart although the player never left, so
    // the spacing of contacts alone cannot decide.
    const Case cases[] = {
        {16, 3, once},  {16, 13, twice}, {100, 1, once},
        {150, 0, once}, {150, 1, twice}, {400, 0, once}, {400, 1, twice},
    };
    int id = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.frameMs) + " ms frames, " + std::to_string(c.framesOff) + " off");
        GameObject* player = MakePlayer();
        GameObject* lever =
            MakeSwitch({{"switch-source-id", std::to_string(id++)}, {"switch-source-can-reset", "True"}});
        core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
        StandLeaveAndComeBack(lever, player, c.frameMs, c.framesOff);
        EXPECT_EQ(c.flips, RecorderOf(lever)->calls);
        objects_->DestroyObject(lever);
        objects_->DestroyObject(player);
        objects_->Update(0.0f);
    }
}

TEST_F(SwitchTest, OnlyThePlayerTogglesAndOnlyWhileEnabled)
{
    GameObject* lever = MakeSwitch({{"switch-source-id", "4"}, {"switch-source-can-reset", "True"}});
    // A ghost player, a guard and a contact without an object come 200 ms apart, so none of them
    // is ignored merely for following too closely on the one before.
    TouchAt(lever, MakePlayer(true), 100);
    TouchAt(lever, Make("guard", 0.0f, 0.0f, {new TileCollider()}), 300);
    TouchAt(lever, nullptr, 500);
    EXPECT_FALSE(SourceOf(lever)->switched);
    // The message names the switch by id and carries no object key, unlike SwitchTriggered.
    core_->GetEvents().SendWithArgs("SetSwitchEnabled", ArgList{Variant(4), Variant(false)});
    // This time it is the real player after a long enough gap, so only the disabled state can keep
    // the switch off.
    TouchAt(lever, MakePlayer(), 700);
    EXPECT_FALSE(SourceOf(lever)->switched);
    // Not disableable: the same message changes nothing.
    GameObject* stubborn = MakeSwitch({{"switch-source-id", "5"}, {"switch-source-disableable", "False"}});
    core_->GetEvents().SendWithArgs("SetSwitchEnabled", ArgList{Variant(5), Variant(false)});
    EXPECT_TRUE(SourceOf(stubborn)->IsEnabled());
}

// A floor lever is thrown by a player on the ground: contacts while he falls onto it are no
// touch, and the touch begins in the frame he lands. Without the setting (a hidden plate)
// any contact throws it.
TEST_F(SwitchTest, AnUnderfootSwitchIsThrownOnlyByAPlayerOnTheGround)
{
    struct Case
    {
        const char* name;
        const char* underfoot;
        bool thrownInTheAir;
    };
    const Case cases[] = {{"a floor lever", "True", false}, {"a plate anyone in it throws", "False", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* player = MakePlayer();
        CharacterController* character = new CharacterController();
        ASSERT_TRUE(player->AddComponent(character));
        GameObject* lever = MakeSwitch({{"switch-source-id", "2"}, {"switch-source-underfoot", c.underfoot}});
        core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
        // The test sets the grounded flag itself; no movement code runs to change it between
        // contacts.
        character->grounded = false;
        for (uint64_t t = 10; t < 200; t += 16)
        {
            TouchAt(lever, player, t); // dropping through the top of its cell
        }
        EXPECT_EQ(c.thrownInTheAir, SourceOf(lever)->switched);
        character->grounded = true;
        // The last contact in the air was at 186 ms, only 24 ms ago. If contacts in the air kept a
        // touch alive, landing would not start a new one and the floor lever would never be
        // thrown.
        TouchAt(lever, player, 210);
        EXPECT_TRUE(SourceOf(lever)->switched) << "not thrown when he landed on it";
        // The plate was already thrown in the air, and landing on it belongs to the same touch, so
        // it has one flip as well.
        EXPECT_EQ(1u, RecorderOf(lever)->calls.size());
        objects_->DestroyObject(player->GetId());
        objects_->DestroyObject(lever->GetId());
        objects_->Update(0.0f);
    }

    // The setting is the prototype's: it survives a clone.
    SwitchSourceComponent source;
    source.underfoot = true;
    // Clone hands over a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<IComponent> copy(source.Clone());
    EXPECT_TRUE(static_cast<SwitchSourceComponent*>(copy.get())->underfoot);
}

TEST_F(SwitchTest, ReverseShowsTheOtherAnimation)
{
    GameObject* player = MakePlayer();
    // This lever is off and the other is on, yet both show the on animation: the reverse setting
    // swaps the pictures, not the state.
    GameObject* lever = MakeSwitch({{"switch-source-id", "2"}, {"switch-basic-reverse", "True"}});
    GameObject* preset = MakeSwitch({{"switch-source-id", "6"}, {"switch-source-switched", "True"}});
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    EXPECT_EQ(on_, ShownBy(lever));
    EXPECT_EQ(on_, ShownBy(preset)); // switched by its settings, shown without a flip
    EXPECT_TRUE(RecorderOf(preset)->calls.empty());
    TouchAt(lever, player, 100);
    EXPECT_EQ(off_, ShownBy(lever));
}

TEST_F(SwitchTest, GetSwitchSwitchedAnswersOnlyForItsId)
{
    // The source is on and the answers start as false, so a true can only have been written by the
    // source.
    MakeSource(7, true);
    bool answer = false;
    // The answer comes back through the pointer in the second argument, so the variable has to
    // live until the send returns.
    core_->GetEvents().SendWithArgs("GetSwitchSwitched",
                                    ArgList{Variant(7), Variant(static_cast<const void*>(&answer))});
    EXPECT_TRUE(answer);
    bool other = false;
    // No source has id 8. If source 7 answered for it, this would turn true.
    core_->GetEvents().SendWithArgs("GetSwitchSwitched",
                                    ArgList{Variant(8), Variant(static_cast<const void*>(&other))});
    EXPECT_FALSE(other);
    // No answer slot at all is ignored.
    core_->GetEvents().SendWithArgs("GetSwitchSwitched", ArgList{Variant(7)});
}

// Each step: a message on one id, then the events the sink sent for it.
struct SinkStep
{
    int id;
    bool state;
    std::vector<std::string> calls;
};

TEST_F(SwitchTest, SinksReduceTheirIdsAsATable)
{
    struct Case
    {
        const char* name;
        Properties properties;
        std::vector<SinkStep> steps;
    };
    // Require-all is the default, as the first row shows without setting it. The second row is not
    // a plain or of the ids: when 3 goes off the sink sends false, although 4 is still on. Turning
    // 4 on sent nothing, because the result was already true.
    const std::vector<Case> cases = {
        {"require all",
         {{"switch-sink-id", "3;4"}},
         {{3, true, {}}, {4, true, {"OnSwitchFlipped true"}}, {3, false, {"OnSwitchFlipped false"}}}},
        {"any",
         {{"switch-sink-id", "3;4"}, {"switch-sink-require-all", "False"}},
         {{3, true, {"OnSwitchFlipped true"}}, {4, true, {}}, {3, false, {"OnSwitchFlipped false"}}}},
        {"mixed separators",
         {{"switch-sink-id", "3, 4;5"}, {"switch-sink-event", "OpenSesame"}},
         {{3, true, {}}, {4, true, {}}, {9, true, {}}, {5, true, {"OpenSesame true"}}}},
        {"same state twice", {{"switch-sink-id", "2"}}, {{2, true, {"OnSwitchFlipped true"}}, {2, true, {}}}},
        {"unlisted id", {{"switch-sink-id", "2"}}, {{1, true, {}}}},
    };
    for (const Case& c : cases)
    {
        GameObject* sink = MakeSink(c.properties);
        for (const SinkStep& step : c.steps)
        {
            // Only the events of this step are compared, so what earlier steps sent is cleared
            // first.
            RecorderOf(sink)->calls.clear();
            Trigger(step.id, step.state);
            EXPECT_EQ(step.calls, RecorderOf(sink)->calls) << c.name << ": id " << step.id;
        }
        objects_->DestroyObject(sink);
        objects_->Update(0.0f);
    }
}

TEST_F(SwitchTest, DisplayOfASwitchPlacedWithoutPropertiesFollowsItsSource)
{
    // A switch whose cell gives no properties keeps its prototype settings: its own sink
    // still has to tell the display, under the default event name.
    GameObject* player = MakePlayer();
    // The settings go straight into the fields, since Make gets no properties here that could
    // supply them.
    SwitchSourceComponent* source = new SwitchSourceComponent(clock_.MakeTimer());
    source->id = 6;
    source->canReset = true;
    GameObject* lever = Make("switch", 0.0f, 0.0f,
                             {new TileCollider(), source, new SwitchSinkComponent(),
                              new SwitchBasicComponent(), new Sprite(), new ObjectRecorder()});
    EXPECT_EQ("OnSwitchFlipped", SinkOf(lever)->eventName);
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    EXPECT_EQ(off_, ShownBy(lever));
    // The picture can follow the touch only if the default event name of the sink is the one the
    // display answers to.
    TouchAt(lever, player, 100);
    EXPECT_EQ(on_, ShownBy(lever));
    TouchAt(lever, player, 400);
    EXPECT_EQ(off_, ShownBy(lever));
    EXPECT_EQ((std::vector<std::string>{"OnSwitchFlipped true", "OnSwitchFlipped false"}),
              RecorderOf(lever)->calls);
}

TEST_F(SwitchTest, SwitchSetOnlyFillsTheStates)
{
    GameObject* sink = MakeSink({{"switch-sink-id", "3;4"}});
    // Both ids are now on, which with require-all would make a message send true; through
    // OnSwitchSet it only fills the states.
    Set(3, true);
    Set(4, true);
    EXPECT_TRUE(RecorderOf(sink)->calls.empty());
    EXPECT_EQ((std::vector<bool>{true, true}), SinkOf(sink)->GetStates());
    Trigger(3, false);
    EXPECT_TRUE(RecorderOf(sink)->calls.empty()); // nothing was sent yet, so nothing to take back
    // Id 4 is still on from the set above, so this one message completes the pair. The sink
    // compares the result with what it last sent, not with the states it was given.
    Trigger(3, true);
    EXPECT_EQ((std::vector<std::string>{"OnSwitchFlipped true"}), RecorderOf(sink)->calls);
}

TEST_F(SwitchTest, DisableOnActivateTurnsOffTheListedSources)
{
    Listen({"SetSwitchEnabled"});
    GameObject* source = MakeSource(3, false);
    // One listed id is enough to activate this sink, but the switching off goes to the whole list:
    // id 4 gets its message although it was never triggered and no source here has it.
    GameObject* sink = MakeSink({{"switch-sink-id", "3;4"},
                                 {"switch-sink-require-all", "False"},
                                 {"switch-sink-disable-on-activate", "True"}});
    Trigger(3, true);
    EXPECT_EQ((std::vector<std::string>{"OnSwitchFlipped true"}), RecorderOf(sink)->calls);
    EXPECT_EQ((std::vector<std::string>{"SetSwitchEnabled 3 false", "SetSwitchEnabled 4 false"}), events_.calls);
    EXPECT_FALSE(SourceOf(source)->IsEnabled());
}

TEST_F(SwitchTest, ExpressionOverridesRequireAll)
{
    GameObject* one = MakeSource(1, false);
    GameObject* two = MakeSource(2, false);
    // With both ids required the result would be off, on, off. The expression gives on for 1
    // alone, off for both and on for 2 alone, so the recorded order shows which rule was used.
    GameObject* sink = MakeSink({{"switch-sink-id", "1;2"}, {"switch-sink-expression", "1 ^ 2"}});
    // The field is set before the message, so that the source already holds the new state when the
    // sink works out its result.
    SourceOf(one)->switched = true;
    Trigger(1, true);
    SourceOf(two)->switched = true;
    Trigger(2, true);
    SourceOf(one)->switched = false;
    Trigger(1, false);
    EXPECT_EQ((std::vector<std::string>{"OnSwitchFlipped true", "OnSwitchFlipped false", "OnSwitchFlipped true"}),
              RecorderOf(sink)->calls);
}

TEST_F(SwitchTest, ABadExpressionReadsOff)
{
    GameObject* one = MakeSource(1, true);
    // Id 1 is on and is the only one listed, so without the expression this sink would send true.
    // The broken text reads false, which is no change from the start, and nothing is sent.
    GameObject* sink = MakeSink({{"switch-sink-id", "1"}, {"switch-sink-expression", "1 &"}});
    Trigger(1, true);
    EXPECT_TRUE(RecorderOf(sink)->calls.empty());
    (void)one;
}

TEST_F(SwitchTest, SinkIdsSurviveSerialization)
{
    SwitchSinkComponent written;
    written.SetIds("4;8, 15");
    written.eventName = "OpenSesame";
    written.expression = "4 && 8";
    written.requireAll = false;
    // Writer and reader share this element, so the second component gets its values from what the
    // first one wrote.
    TiXmlElement root("SwitchSinkComponent");
    XmlWriter writer(&root);
    written.Serialize(&writer);

    SwitchSinkComponent read;
    XmlReader reader(&root);
    read.Serialize(&reader);
    EXPECT_EQ((std::vector<int>{4, 8, 15}), read.GetIds());
    // The states come back as one entry per id, all off.
    EXPECT_EQ((std::vector<bool>{false, false, false}), read.GetStates());
    EXPECT_EQ("OpenSesame", read.eventName);
    EXPECT_EQ("4 && 8", read.expression);
    EXPECT_FALSE(read.requireAll);
}

TEST_F(SwitchTest, IdTextThatIsNotANumberReadsZero)
{
    // Text without a number gives 0, the empty piece between the two semicolons gives no id at
    // all, and a number too large for an int is held at 2147483647. Negative ids are kept.
    GameObject* sink = MakeSink({{"switch-sink-id", "abc;;  99999999999999999999;-2"}});
    EXPECT_EQ((std::vector<int>{0, 2147483647, -2}), SinkOf(sink)->GetIds());
}

} // namespace
} // namespace ObjectTest

/*
 * Drives a UiSystem joined to an EngineCore and checks what it does to its stack of scenes. Input
 * enters in three ways: queued requests that the next Update applies, events sent through the
 * core, and direct calls. Results are read back as a string of the stack, as the shared log that
 * the test elements and handlers write to, and as counts held by the scene factory. The later
 * tests add a ResourceManager and configuration files written to disk, and some of them also
 * compare the text on stderr or the quads sent to a recording device. The log, the handler hook
 * and the factory are shared state, so tests clear them between steps, and the UI has to be
 * visible before Update applies requests.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/core/EngineCore.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/ui/IUiUpdatable.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/render/Graphics.h"

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tamrik;
using namespace UiTest;

namespace
{

// A scene with one test element "<name>-el" (0, 0, 50 x 50) and one test handler tagged
// with the scene's file name.
std::string SceneXml(const std::string& file, const std::string& extra = "")
{
    // The file name serves as element name and handler tag too, so a log entry such as
    // "b.scn:activate0" tells which scene it came from. The extra text goes in as a last child of
    // the scene, after the handlers.
    return "<scene><elements><element><type>TestElement</type><name>" + file +
           "-el</name><width>50</width><height>50</height></element></elements><handlers><handler>"
           "<type>TestHandler</type><tag>" +
           file + "</tag></handler></handlers>" + extra + "</scene>";
}

// Gives each test five scene files on disk, a core and an initialized but hidden UI with an empty
// stack. Tests choose their own visibility, because several of them are about what a hidden UI
// holds back.
class UiSystemTest : public UiFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first and is torn down last; the scene files are then written to
        // relative paths, so they depend on the working directory it leaves.
        UiFixture::SetUp();
        for (const char* file : {"a.scn", "b.scn", "c.scn", "x.scn", "y.scn"})
        {
            Write(std::string("res/scenes/") + file, SceneXml(file));
        }
        core.reset(new EngineCore());
        ui.reset(new UiSystem());
        // The UI gets a plain pointer to the core, so the core has to exist before this call and
        // stay until the UI is gone.
        ui->Initialize(core.get());
    }
    void TearDown() override
    {
        // The scenes go while the UI still works, then the UI lets go of its event listeners, and
        // only then is the core destroyed. Turning this round would leave the UI with a pointer to
        // a dead core.
        ui->ClearScenes();
        ui->Shutdown();
        ui.reset();
        core.reset();
        UiFixture::TearDown();
    }

    // Lists the stack from bottom to top, names parted by spaces and a "*" after each active
    // scene. With a.scn below an active b.scn it gives "a.scn b.scn*"; an empty stack gives "".
    std::string Stack() const
    {
        std::string names;
        for (UiElement* scene : ui->GetScenes())
        {
            // A stack entry is a UiElement and need not be a UiScene, so one that is not is listed
            // by its element name instead of a file.
            UiScene* root = dynamic_cast<UiScene*>(scene);
            names += (names.empty() ? "" : " ") + (root != nullptr ? root->GetFile() : scene->GetName());
            names += scene->IsActive() ? "*" : "";
        }
        return names;
    }

    // Builds the starting stack by pushing directly, which works on a hidden UI as well since no
    // request is involved. The last file named ends up on top.
    void Start(const std::vector<const char*>& files)
    {
        for (const char* file : files)
        {
            ui->PushScene(UiFactory::GetInstance().CreateScene(file));
        }
        // The pushes themselves log activations. Clearing them here lets a test compare the log
        // with only what it caused.
        Log().clear();
    }

    // Sends a key through the core's events, as opposed to calling the UI, so the listener and the
    // unpacking of the arguments are tested too. State 1 is a press and 0 a release; mouse buttons
    // arrive by the same event with key values from 323 on.
    void Key(unsigned key, int state)
    {
        core->GetEvents().SendWithArgs("OnKeyEvent", ArgList{Variant(key), Variant(state)});
    }

    // Searches the top scene only. The result is null when the stack is empty, when the name is
    // not found or when the element is not a TestElement, so callers assert on it before use.
    TestElement* Element(const char* name)
    {
        UiElement* top = ui->GetTopScene();
        return top != nullptr ? dynamic_cast<TestElement*>(top->FindByName(name)) : nullptr;
    }

    // Members are destroyed in reverse order of declaration, so core has to stand before ui to
    // outlive it.
    std::unique_ptr<EngineCore> core;
    std::unique_ptr<UiSystem> ui;
};

// Shows that the order in which requests are made does not decide the order in which they apply. A
// goto comes first, then the named push, then the pushed elements, then the pops and closes. For
// example, with a and b stacked, two pops and a push of c give a b c first, then a b, then a.
TEST_F(UiSystemTest, RequestsApplyAtTheNextUpdateInTheirFixedOrder)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> start;
        // Only makes requests. The stack is compared before and after this call, so nothing in it
        // may push or pop directly.
        std::function<void(UiSystem&)> requests;
        const char* stack;
    };
    const Case cases[] = {
        {"goto then push",
         {"a.scn"},
         [](UiSystem& s) { s.RequestPush("y.scn"), s.RequestGoto("x.scn"); },
         "x.scn y.scn*"},
        {"push then two pops",
         {"a.scn", "b.scn"},
         [](UiSystem& s) { s.RequestPop(), s.RequestPop(), s.RequestPush("c.scn"); },
         "a.scn*"},
        {"replace top",
         {"a.scn", "b.scn"},
         [](UiSystem& s) { s.RequestReplaceTop("c.scn"); },
         "a.scn c.scn*"},
        {"more pops than scenes",
         {"a.scn"},
         [](UiSystem& s) { s.RequestPop(), s.RequestPop(), s.RequestPop(); },
         ""},
        {"pop on an empty stack", {}, [](UiSystem& s) { s.RequestPop(); }, ""},
        {"the last name wins",
         {"a.scn"},
         [](UiSystem& s) { s.RequestPush("b.scn"), s.RequestPush("c.scn"); },
         "a.scn c.scn*"},
        {"an empty name is no request",
         {"a.scn"},
         [](UiSystem& s) { s.RequestPush(""), s.RequestGoto(""), s.RequestReplaceTop(""); },
         "a.scn*"},
        {"a missing file still pushes an empty scene",
         {"a.scn"},
         [](UiSystem& s) { s.RequestPush("none.scn"); },
         "a.scn none.scn*"},
        {"every element asked for is pushed, in order",
         {"a.scn"},
         [](UiSystem& s)
         {
             // Unlike names, where the last one replaces the earlier ones, elements are queued:
             // both are kept and y ends on top.
             s.RequestPushElement(UiFactory::GetInstance().CreateScene("x.scn"));
             s.RequestPushElement(UiFactory::GetInstance().CreateScene("y.scn"));
         },
         "a.scn x.scn y.scn*"},
        {"a named push, then the elements",
         {"a.scn"},
         [](UiSystem& s)
         {
             // The named push is asked for between the two elements yet lands below both, since
             // names apply before elements.
             s.RequestPushElement(UiFactory::GetInstance().CreateScene("x.scn"));
             s.RequestPush("b.scn");
             s.RequestPushElement(UiFactory::GetInstance().CreateScene("y.scn"));
         },
         "a.scn b.scn x.scn y.scn*"},
        {"one element asked for twice is pushed once",
         {"a.scn"},
         [](UiSystem& s)
         {
             // The same pointer is queued twice. Pushing it twice would put one scene on the stack
             // at two levels, and the later pops would destroy it twice.
             UiElement* element = UiFactory::GetInstance().CreateScene("x.scn");
             s.RequestPushElement(element);
             s.RequestPushElement(element);
         },
         "a.scn x.scn*"},
        // A scene's own handlers close it: Escape and Return in one frame close it once.
        {"a scene asked twice to close closes once",
         {"a.scn", "b.scn"},
         [](UiSystem& s) { s.RequestClose(s.GetTopScene()->FindByName("b.scn-el")), s.RequestClose(s.GetTopScene()); },
         "a.scn*"},
        {"scenes closed in one frame close in the order asked",
         {"a.scn", "b.scn", "c.scn"},
         [](UiSystem& s) { s.RequestClose(s.GetScenes()[2]), s.RequestClose(s.GetScenes()[1]); },
         "a.scn*"},
        {"a closing scene takes what was pushed on it",
         {"a.scn", "b.scn"},
         [](UiSystem& s) { s.RequestClose(s.GetTopScene()), s.RequestPush("c.scn"); },
         "a.scn*"},
        {"a scene a goto cleared is not closed again",
         {"a.scn", "b.scn"},
         [](UiSystem& s) { s.RequestClose(s.GetTopScene()), s.RequestGoto("x.scn"); },
         "x.scn*"},
        {"a scene a counted pop took is not closed again",
         {"a.scn", "b.scn", "c.scn"},
         [](UiSystem& s) { s.RequestClose(s.GetTopScene()), s.RequestPop(); },
         "a.scn b.scn*"},
        {"an element of no stacked scene pops as a count",
         {"a.scn", "b.scn"},
         [](UiSystem& s)
         {
             // This scene was not pushed, so closing it cannot be matched to a stack entry and
             // each request counts as one pop. Two requests therefore take b and then a.
             UiElement* loose = UiFactory::GetInstance().CreateScene("x.scn");
             s.RequestClose(loose);
             s.RequestClose(loose);
             // Destroyed before the update runs, so the counted pops must work without touching
             // the element. It also keeps the factory's count equal to the stack's at the end of
             // the case.
             UiFactory::GetInstance().DestroyScene(loose);
         },
         ""},
    };
    // A hidden UI holds its requests back, so without this line no case would change the stack.
    ui->SetVisible(true);
    for (const Case& c : cases)
    {
        // The cases share one UI, so what the last one left is removed before the next start stack
        // is built.
        ui->ClearScenes();
        Start(c.start);
        const std::string before = Stack();
        c.requests(*ui);
        EXPECT_EQ(Stack(), before) << c.name; // nothing acts at once
        // A step of zero seconds is enough, because requests wait for the next Update and not for
        // time to pass.
        ui->Update(0.0f);
        EXPECT_EQ(Stack(), c.stack) << c.name << " (before: " << before << ")";
        // The factory owns as many scenes as are stacked. A popped scene that was not destroyed,
        // or a queued element that was lost, would make the factory's count the larger one.
        EXPECT_EQ(UiFactory::GetInstance().GetSceneCount(), ui->GetSceneCount()) << c.name;
    }
}

// A replace is a pop that wakes the scene below followed by a push that puts it to sleep again.
// The log pins this down: a gets activate1 and then activate0 in the same update, so a handler in
// the lower scene sees both.
TEST_F(UiSystemTest, ReplacingTheTopActivatesTheSceneBelowAndDeactivatesItAgain)
{
    ui->SetVisible(true);
    Start({"a.scn", "b.scn"});
    ui->RequestReplaceTop("c.scn");
    ui->Update(0.0f);
    EXPECT_EQ(JoinLog(), "b.scn:activate0 b.scn:uninit b.scn:deleted a.scn:activate1 a.scn:activate0 "
                         "c.scn:activate1");
}

TEST_F(UiSystemTest, PoppedAndClearedScenesAreDestroyedThroughTheFactory)
{
    ui->SetVisible(true);
    Start({"a.scn", "b.scn", "c.scn"});
    ASSERT_EQ(UiFactory::GetInstance().GetSceneCount(), 3u);
    // The argument says whether the scene below is woken. With false, b stays inactive, which the
    // missing "*" shows.
    ui->PopScene(false);
    EXPECT_EQ(Stack(), "a.scn b.scn"); // not reactivated
    EXPECT_EQ(UiFactory::GetInstance().GetSceneCount(), 2u);
    Log().clear();
    ui->ClearScenes();
    // Top first; a scene already inactive is deactivated again; none is reactivated.
    EXPECT_EQ(JoinLog(),
              "b.scn:activate0 b.scn:uninit b.scn:deleted a.scn:activate0 a.scn:uninit a.scn:deleted");
    // Clearing has to hand the scenes back to the factory as well as empty the stack, or they
    // would stay alive in it.
    EXPECT_EQ(UiFactory::GetInstance().GetSceneCount(), 0u);
    ui->PopScene(true); // empty: nothing
}

// Pushing a scene that is already stacked is ignored. The stack would otherwise hold the same
// pointer twice and destroy it twice.
TEST_F(UiSystemTest, ASceneIsNeverStackedTwice)
{
    UiScene* scene = UiFactory::GetInstance().CreateScene("a.scn");
    ui->PushScene(scene);
    ui->PushScene(scene);
    EXPECT_EQ(ui->GetSceneCount(), 1u);
}

// Activation handlers run in the middle of an update and may make requests of their own. Such a
// request waits if its kind has already been dealt with, and applies in the same update if its
// kind is still to come; this keeps an update from looping on handlers that ask again and again.
TEST_F(UiSystemTest, RequestsWrittenByActivationHandlers)
{
    ui->SetVisible(true);
    Start({"a.scn"});
    // b's activation asks for another push (same kind: next update) and a pop (a later
    // kind: this update).
    TestHandler::Hook() = [this](TestHandler& handler, const std::string& event)
    {
        if (handler.tag == "b.scn" && event == "activate1")
        {
            ui->RequestPush("c.scn");
            // b is already on the stack when its activation handler runs, so the count is two here
            // and the pop takes b itself.
            if (ui->GetSceneCount() == 2)
            {
                ui->RequestPop();
            }
        }
    };
    ui->RequestPush("b.scn");
    ui->Update(0.0f);
    // The first update pushes b and then applies the pop that b asked for, which leaves a on top
    // and awake again.
    EXPECT_EQ(Stack(), "a.scn*");
    // The name asked for during the push is still waiting, so the push request must be taken out
    // before the scene is activated. Emptying it afterwards would lose c.
    EXPECT_EQ(ui->GetPushRequest(), "c.scn");
    ui->Update(0.0f);
    EXPECT_EQ(Stack(), "a.scn c.scn*");

    // A scene uncovered by a close that closes itself as it wakes waits for the next
    // update, as a pop does.
    ui->ClearScenes();
    Start({"a.scn", "b.scn"});
    TestHandler::Hook() = [this](TestHandler& handler, const std::string& event)
    {
        if (handler.tag == "a.scn" && event == "activate1")
        {
            // Runs while the close of b wakes a, that is, while closes are being applied.
            ui->RequestClose(ui->GetScenes()[0]);
        }
    };
    ui->RequestClose(ui->GetTopScene());
    ui->Update(0.0f);
    EXPECT_EQ(Stack(), "a.scn*");
    EXPECT_TRUE(ui->IsCloseRequested(ui->GetTopScene()));
    // The late close is still pending after the update and the pop count reads one. The next
    // update takes a and leaves the stack empty.
    EXPECT_EQ(ui->GetPopCount(), 1);
    ui->Update(0.0f);
    EXPECT_EQ(Stack(), "");
    // The hook captures this and outlives the test body, so it is taken out before the fixture
    // goes.
    TestHandler::Hook() = nullptr;
}

// Elements queued together are pushed in a single update, each on top of the one before, and are
// then uncovered one by one as the pops come.
TEST_F(UiSystemTest, ElementsPushedTogetherAreShownInTurn)
{
    ui->SetVisible(true);
    Start({"a.scn"});
    // x's first activation asks for one more element: it waits for the next update.
    bool asked = false;
    TestHandler::Hook() = [this, &asked](TestHandler& handler, const std::string& event)
    {
        // The flag limits the handler to one extra element, since x could be activated again later
        // when something above it closes.
        if (handler.tag == "x.scn" && event == "activate1" && !asked)
        {
            asked = true;
            ui->RequestPushElement(UiFactory::GetInstance().CreateScene("c.scn"));
        }
    };
    ui->RequestPushElement(UiFactory::GetInstance().CreateScene("x.scn"));
    ui->RequestPushElement(UiFactory::GetInstance().CreateScene("y.scn"));
    ui->Update(0.0f);
    EXPECT_EQ(Stack(), "a.scn x.scn y.scn*");
    // Two of the three elements were pushed. The third was queued while the queue was being worked
    // through, so it stays for the next update and the loop cannot run on without end.
    EXPECT_EQ(ui->GetPushElementRequestCount(), 1u);
    ui->Update(0.0f);
    EXPECT_EQ(Stack(), "a.scn x.scn y.scn c.scn*");
    // The hook refers to the local flag by reference, so it may not be called once this test
    // returns. Clearing it now also keeps it out of the pops below.
    TestHandler::Hook() = nullptr;

    // Each one closed uncovers the one asked for before it, down to where it began.
    Log().clear();
    // One pop for each update, from four scenes down to a alone.
    for (const char* left : {"a.scn x.scn y.scn*", "a.scn x.scn*", "a.scn*"})
    {
        ui->RequestPop();
        ui->Update(0.0f);
        EXPECT_EQ(Stack(), left);
    }
    EXPECT_EQ(UiFactory::GetInstance().GetSceneCount(), 1u);
    // Each scene in the middle logs activate1 when it is uncovered and activate0 when its own turn
    // to go comes. The log has been empty since before the first pop, so it starts with c closing.
    EXPECT_EQ(JoinLog(), "c.scn:activate0 c.scn:uninit c.scn:deleted y.scn:activate1 "
                         "y.scn:activate0 y.scn:uninit y.scn:deleted x.scn:activate1 "
                         "x.scn:activate0 x.scn:uninit x.scn:deleted a.scn:activate1");
}

// The queue holds plain pointers, so a waiting element has to leave it when the element or the
// scene around it is destroyed. Otherwise the next update would push a pointer to freed memory.
TEST_F(UiSystemTest, AnElementWaitingToBePushedGoesWithTheSceneItLiesIn)
{
    ui->SetVisible(true);
    Start({"a.scn", "b.scn"});
    // A child of the top scene, and a whole scene that is deleted before the update.
    UiElement* child = ui->GetTopScene()->FindByName("b.scn-el");
    ASSERT_NE(child, nullptr);
    UiScene* gone = UiFactory::GetInstance().CreateScene("x.scn");
    ui->RequestPushElement(child);
    ui->RequestPushElement(gone);
    ui->RequestPushElement(UiFactory::GetInstance().CreateScene("y.scn"));
    // Removes the second queued element directly, by destroying it in the factory.
    UiFactory::GetInstance().DestroyScene(gone);
    // Destroys b and with it the child that was queued first. Of the three queued elements only y
    // is left, so the count below is one.
    ui->PopScene(true);
    EXPECT_EQ(ui->GetPushElementRequestCount(), 1u);
    ui->Update(0.0f);
    EXPECT_EQ(Stack(), "a.scn y.scn*");
}

// While hidden, Update leaves requests, timers and updatables alone. Nothing is lost: all three
// act in the first update after the UI is shown.
TEST_F(UiSystemTest, AHiddenUiWaitsWithRequestsTimersAndUpdatables)
{
    struct Counter : IUiUpdatable
    {
        void Update(float) override { ++count; }
        int count = 0;
    } counter;
    ui->AddUpdatable(&counter);
    Start({"a.scn"});
    TestHandler* handler = static_cast<TestHandler*>(ui->GetTopScene()->GetHandlers()[0]);
    ui->AddTimer(0.5f, handler);
    ui->RequestPush("b.scn");
    // Five seconds go by in these updates, ten times the timer's delay, and still nothing may
    // fire.
    for (int i = 0; i < 5; ++i)
    {
        ui->Update(1.0f);
    }
    EXPECT_EQ(Stack(), "a.scn*");
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(JoinLog(), "");
    ui->SetVisible(true);
    ui->Update(0.6f);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(Stack(), "a.scn b.scn*");
    // Fixes the order inside an update: the timer fires before the requests apply. Its entry
    // stands ahead of the activations that the push of b causes, so a timer callback still sees
    // the old stack.
    EXPECT_EQ(JoinLog(), "a.scn:timer a.scn:activate0 b.scn:activate1");
}

// Covers the life of a timer: it fires once, it goes with the handler it would call, and it can be
// cancelled even from within another timer's callback.
TEST_F(UiSystemTest, TimersFireOnceWithTheirIdAndNeverIntoADeadHandler)
{
    ui->SetVisible(true);
    Start({"a.scn", "b.scn"});
    TestHandler* a = static_cast<TestHandler*>(ui->GetScenes()[0]->GetHandlers()[0]);
    TestHandler* b = static_cast<TestHandler*>(ui->GetScenes()[1]->GetHandlers()[0]);
    const int first = ui->AddTimer(1.0f, a);
    const int second = ui->AddTimer(1.0f, b);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    // The counter holds the last id given out, so it equals the second timer's id. Ids above zero
    // leave zero free.
    EXPECT_EQ(core->GetIdCounter(), second); // ids come from the core's counter
    ui->Update(0.5f);
    EXPECT_EQ(JoinLog(), "");
    // b dies with its scene while its timer is pending.
    ui->PopScene(true);
    // The UI drops b's timer when its handler is destroyed, before the timer is due. Keeping it
    // would mean a call into freed memory.
    EXPECT_EQ(ui->GetPendingTimerCount(), 1u);
    Log().clear();
    // Steps add up: 0.5 and 0.6 make 1.1 seconds, past the delay of 1.0.
    ui->Update(0.6f);
    EXPECT_EQ(JoinLog(), "a.scn:timer");
    // Far more than another delay passes, so a timer that started over would log a second entry.
    ui->Update(5.0f);
    EXPECT_EQ(JoinLog(), "a.scn:timer");
    EXPECT_EQ(ui->GetPendingTimerCount(), 0u);

    // Cancelling, and a callback that cancels every timer stops the others due with it.
    ui->AddTimer(1.0f, a);
    const int cancelled = ui->AddTimer(1.0f, a);
    ui->CancelTimer(cancelled);
    TestHandler::Hook() = [this](TestHandler&, const std::string& event)
    {
        if (event == "timer")
        {
            ui->CancelAllTimers();
        }
    };
    // Three timers have been added and one cancelled, which leaves two due in the same update. The
    // first to fire cancels the rest, so one entry is logged; the walk over due timers has to cope
    // with its list being emptied under it.
    ui->AddTimer(1.0f, a);
    Log().clear();
    ui->Update(2.0f);
    EXPECT_EQ(JoinLog(), "a.scn:timer");
    EXPECT_EQ(ui->GetPendingTimerCount(), 0u);
}

// An updatable may remove another while the UI is walking the list. The walk must not call the
// removed one and must not skip the one after it.
TEST_F(UiSystemTest, UpdatablesMayLeaveDuringTheWalkAndShutdownForgetsThem)
{
    ui->SetVisible(true);
    struct Step : IUiUpdatable
    {
        void Update(float) override
        {
            ++count;
            if (drop != nullptr)
            {
                // Only the first of the three has drop set, and it removes its direct neighbour,
                // the entry the walk would come to next.
                owner->RemoveUpdatable(drop);
            }
        }
        UiSystem* owner = nullptr;
        IUiUpdatable* drop = nullptr;
        int count = 0;
    } first, second, third;
    first.owner = ui.get();
    first.drop = &second;
    ui->AddUpdatable(&first);
    ui->AddUpdatable(&second);
    ui->AddUpdatable(&third);
    ui->Update(0.1f);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 0);
    EXPECT_EQ(third.count, 1);
    EXPECT_FALSE(ui->HasUpdatable(&second));
    // Checked beforehand so that the same question after the shutdown means something: the
    // listener was there and has gone.
    EXPECT_TRUE(core->GetEvents().HasListeners("OnKeyEvent"));
    // TearDown calls ClearScenes and Shutdown again, so both have to bear being called after a
    // shutdown.
    ui->Shutdown();
    EXPECT_FALSE(ui->HasUpdatable(&first));
    for (const char* name :
         {"OnSceneComplete", "OnMouseMovement", "OnResize", "OnPreResize", "OnKeyEvent", "OnMouseFocus"})
    {
        EXPECT_FALSE(core->GetEvents().HasListeners(name)) << name;
    }
}

// Button events carry no position of their own. The UI turns them into mouse events at the place
// where the last movement left the cursor, which here lies inside the 50 x 50 element.
TEST_F(UiSystemTest, MouseButtonsBecomeMouseEventsAtTheCursor)
{
    ui->SetVisible(true);
    Start({"a.scn"});
    TestElement* element = Element("a.scn-el");
    ASSERT_NE(element, nullptr);
    core->GetEvents().SendWithArgs("OnMouseMovement", ArgList{Variant(7), Variant(9)});
    EXPECT_TRUE(ui->GetCursor().shown);
    Key(323, 0); // left released
    Key(324, 1); // middle pressed
    Key(325, 1);
    // The first movement over the element gives two events, an enter and a move; the three buttons
    // give one each.
    ASSERT_EQ(element->received.size(), 5u); // enter, move, up, down, down
    const UiEventArgs& up = element->received[2];
    EXPECT_EQ(up.x, 7);
    EXPECT_EQ(up.y, 9);
    // Each button has its own bit: 323 gives 1, 324 gives 2 and 325 gives 4.
    EXPECT_EQ(up.buttons, 1);
    EXPECT_TRUE(up.released);
    EXPECT_EQ(element->received[3].buttons, 2);
    EXPECT_FALSE(element->received[3].released);
    EXPECT_EQ(element->received[4].buttons, 4);
    EXPECT_EQ(JoinLog(),
              "a.scn-el:code4 a.scn-el:code3 a.scn-el:code1 a.scn-el:code0 a.scn:down a.scn-el:code0 "
              "a.scn:down");
    // The cursor keeps a released flag for each button, set by the last event of that button. The
    // middle one was pressed and the left one released.
    EXPECT_FALSE(ui->GetCursor().middleReleased);
    EXPECT_TRUE(ui->GetCursor().leftReleased);

    // Focus lost hides the cursor (the "OnMouseFocus" argument arrives as a byte).
    core->GetEvents().SendWithArgs("OnMouseFocus", ArgList{Variant(static_cast<unsigned char>(0))});
    EXPECT_FALSE(ui->GetCursor().shown);
}

// An element that holds the capture gets mouse and key events even when the pointer is outside it,
// and gets positions measured from its own corner.
TEST_F(UiSystemTest, TheCaptureGetsMouseEventsRelativeToItselfWherePointerIs)
{
    ui->SetVisible(true);
    Start({"a.scn"});
    TestElement* holder = MakeElement("holder", 100, 80, 10, 10);
    ui->GetTopScene()->AddChild(holder);
    ui->SetCapture(holder);
    core->GetEvents().SendWithArgs("OnMouseMovement", ArgList{Variant(10), Variant(20)});
    Key(323, 1);
    Key(13, 1);
    ASSERT_EQ(holder->received.size(), 3u);
    // The pointer is at 10, 20 and the holder at 100, 80, so the position is 10 - 100 = -90 and 20
    // - 80 = -60. Negative values are valid here and must not be clamped.
    EXPECT_EQ(holder->received[0].x, -90);
    EXPECT_EQ(holder->received[0].y, -60);
    EXPECT_EQ(holder->received[1].x, -90);
    // 13 is not one of the mouse button values, so it comes through as a key, and the capture
    // receives that as well.
    EXPECT_EQ(holder->received[2].key, 13u);
    // Only the capture: no hit test, no scene.
    EXPECT_EQ(JoinLog(), "holder:code3 holder:code0 holder:code6");
    // Any applied request drops the capture; so does destroying the scene that holds it.
    ui->RequestPush("b.scn");
    ui->Update(0.0f);
    EXPECT_EQ(ui->GetCapture(), nullptr);
    // The new capture lies in b, so popping b has to clear it. Otherwise the UI would keep a
    // pointer to a destroyed element.
    ui->SetCapture(Element("b.scn-el"));
    ui->PopScene(true);
    EXPECT_EQ(ui->GetCapture(), nullptr);
}

// A hidden UI and disabled input each drop both kinds of event, while a hidden mouse drops only
// the mouse event and lets keys through.
TEST_F(UiSystemTest, EventsAreDroppedByVisibilityMouseAndInputSwitches)
{
    struct Case
    {
        bool visible, mouseVisible, input;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, true, "e:code0 e:code6"},
        {false, true, true, ""},
        {true, false, true, "e:code6"},
        {true, true, false, ""},
    };
    Start({"a.scn"});
    TestElement* e = MakeElement("e", 0, 0, 500, 500);
    e->SetVisible(true);
    ui->GetTopScene()->AddChild(e);
    UiEventArgs press = UiEventArgs::Mouse(1, 1, 1, false);
    UiEventArgs enter = UiEventArgs::Mouse(1, 1, 0, false);
    ui->SetVisible(true);
    ui->DispatchEvent(UiEventCode::MouseMove, &enter); // hover first, so presses log alone
    for (const Case& c : cases)
    {
        ui->SetVisible(c.visible);
        ui->SetMouseVisible(c.mouseVisible);
        ui->SetInputEnabled(c.input);
        Log().clear();
        ui->DispatchEvent(UiEventCode::MouseDown, &press);
        UiEventArgs key = UiEventArgs::Key(97, false);
        ui->DispatchEvent(UiEventCode::KeyDown, &key);
        std::string log;
        for (const std::string& line : Log())
        {
            // The scene's own element and handler log too. Only entries that begin with "e:"
            // belong to the element under test; "a.scn-el:code0" does not match.
            if (line.compare(0, 2, "e:") == 0)
            {
                log += (log.empty() ? "" : " ") + line;
            }
        }
        EXPECT_EQ(log, c.expected) << c.visible << c.mouseVisible << c.input;
    }
    // Focus and activation pass with input off (navigation still reaches the scene).
    ui->SetVisible(true);
    Log().clear();
    // The last row left input switched off, which is what this check relies on. The arguments are
    // null, since this event needs none.
    ui->DispatchEvent(UiEventCode::Activate, nullptr);
    EXPECT_EQ(JoinLog(), "a.scn-el:code9 e:code9");
}

// A name the UI does not bind itself is offered to the stacked scenes from the bottom up, without
// stopping at the first that takes it. The result is false when nobody does.
TEST_F(UiSystemTest, CallsByNameTheSystemDoesNotBindGoToEveryStackedScene)
{
    Start({"a.scn", "b.scn"});
    EXPECT_TRUE(ui->Invoke("OnTestPing"));
    EXPECT_EQ(JoinLog(), "a.scn:ping b.scn:ping");
    EXPECT_FALSE(ui->Invoke("OnNothing"));
    Log().clear();
    EXPECT_TRUE(ui->Invoke("OnPreResize")); // its own: the scenes are not asked
    EXPECT_EQ(JoinLog(), "");
}

TEST_F(UiSystemTest, ScenesDrawBottomToTopOnlyWhileVisible)
{
    Start({"a.scn", "b.scn"});
    // Sent while the UI is hidden, so the event arrives but nothing may draw.
    core->GetEvents().Send("OnSceneComplete");
    EXPECT_EQ(JoinLog(), "");
    ui->SetVisible(true);
    core->GetEvents().Send("OnSceneComplete");
    EXPECT_EQ(JoinLog(), "a.scn-el:draw b.scn-el:draw");
    // The scene's own visible flag is not consulted.
    ui->GetTopScene()->SetVisible(false);
    Log().clear();
    ui->OnSceneComplete();
    EXPECT_EQ(JoinLog(), "a.scn-el:draw b.scn-el:draw");
}

// Configuration through the resource manager, as the program reads it.
class UiConfigTest : public UiSystemTest
{
protected:
    // Writes the settings, builds a manager with the UI loaders and has the UI read its
    // configuration. The argument holds only the keys; the root element is added here.
    void Load(const std::string& config)
    {
        Write("res/config/UiSystem.cfg", "<UiSystem>" + config + "</UiSystem>");
        resources.reset(new ResourceManager());
        RegisterUiLoaders(*resources);
        resources->Initialize(core.get());
        // Comes last because the UI reads through the manager. Without one it keeps its defaults,
        // as a later test shows.
        ui->LoadConfig();
    }
    void TearDown() override
    {
        // The UI goes first and the manager last, so nothing the manager loaded disappears while
        // the UI may still use it.
        UiSystemTest::TearDown();
        resources.reset();
    }
    std::unique_ptr<ResourceManager> resources;
};

TEST_F(UiConfigTest, TheInitialSceneIsPushedAtOnceEvenWhileHidden)
{
    Load("<initial-scene>a.scn</initial-scene><enable-hotkey>true</enable-hotkey>");
    EXPECT_EQ(ui->GetInitialScene(), "a.scn");
    // The first scene is pushed while the configuration loads and not queued as a request, so
    // being hidden does not hold it back.
    EXPECT_EQ(Stack(), "a.scn*");
    EXPECT_EQ(JoinLog(), "a.scn:activate1");
    EXPECT_FALSE(ui->IsVisible());
    // Hidden: nothing draws; F10 first drops its own key event, then shows the UI.
    Log().clear();
    ui->OnSceneComplete();
    Key(UiSystem::kHotKey, 1);
    EXPECT_EQ(JoinLog(), "");
    EXPECT_TRUE(ui->IsVisible());
    Key(UiSystem::kHotKey, 0); // the release is a key-up, not a toggle
    EXPECT_TRUE(ui->IsVisible());
    // Only the key-up reached the element. The press that showed the UI was dropped because the UI
    // was still hidden when it came in.
    EXPECT_EQ(JoinLog(), "a.scn-el:code7");
    Key(UiSystem::kHotKey, 1);
    EXPECT_FALSE(ui->IsVisible());
}

TEST_F(UiConfigTest, AVisibleUiFocusesTheInitialScenesDefaultElementAtOnce)
{
    // A menu shown at start must answer Return straight away: its navigation announces
    // the default focus while the scene is pushed, which a hidden UI would drop.
    Write("res/scenes/menu.scn",
          SceneXml("menu.scn", "<navigator><default-focus>menu.scn-el</default-focus></navigator>"));
    // The visible key stands after the scene in the text but has to take effect before the scene
    // is pushed, or the focus event would be dropped.
    Load("<initial-scene>menu.scn</initial-scene><visible>true</visible>");
    ASSERT_EQ(Stack(), "menu.scn*");
    // Searches the log for the focus entry, since the push logs other entries around it.
    EXPECT_NE(JoinLog().find("menu.scn-el:code8"), std::string::npos) << JoinLog();
}

TEST_F(UiConfigTest, KeysAndTheirDefaults)
{
    Load(
        "<visible>TRUE</visible><mouse-visible>1</mouse-visible><mouse-linked-to-ui>true</mouse-linked-to-ui>"
        "<ui-sound-0>tick.xm</ui-sound-0><ui-sound-2>never.xm</ui-sound-2>");
    EXPECT_TRUE(ui->IsVisible());       // "true" in any case
    EXPECT_FALSE(ui->IsMouseVisible()); // "1" is not "true"
    EXPECT_FALSE(ui->IsMouseInput());   // follows mouse-visible
    EXPECT_TRUE(ui->IsMouseLinkedToUi());
    EXPECT_FALSE(ui->IsHotKeyEnabled());
    EXPECT_EQ(ui->GetSound(UiSystem::kClickSound), "tick.xm");
    EXPECT_EQ(ui->GetSound(UiSystem::kHoverSound), "hover.xm");
    // An index beyond the known sounds gives an empty name and no failure. The ui-sound-2 key
    // above is not among the sounds checked either.
    EXPECT_EQ(ui->GetSound(7), "");
    EXPECT_EQ(ui->GetSceneCount(), 0u);
    // Without mouse input the buttons and movement are ignored.
    core->GetEvents().SendWithArgs("OnMouseMovement", ArgList{Variant(3), Variant(3)});
    EXPECT_FALSE(ui->GetCursor().shown);
    // Without enable-hotkey, F10 is a key like any other.
    Key(UiSystem::kHotKey, 1);
    EXPECT_TRUE(ui->IsVisible());
}

TEST_F(UiConfigTest, MissingDocumentOrManagerLeavesTheDefaults)
{
    ui->LoadConfig(); // no resource manager
    resources.reset(new ResourceManager());
    resources->Initialize(core.get()); // no UiSystem.cfg
    ui->LoadConfig();
    EXPECT_FALSE(ui->IsVisible());
    // With no key at all the mouse is visible, whereas a key with an unknown word switches it off,
    // as the test before shows. The default and the reading of a word are separate matters.
    EXPECT_TRUE(ui->IsMouseVisible());
    EXPECT_TRUE(ui->IsMouseInput());
    EXPECT_EQ(ui->GetSound(0), "click.xm");
    EXPECT_EQ(ui->GetSceneCount(), 0u);
}

// Replaces the first match only and works on its own copy of the text. If nothing matches, the
// text comes back unchanged, so a misspelt marker would quietly test the whole file again. Markers
// include the opening bracket: "<visible>true" does not match inside "<mouse-visible>true".
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// With the settings the program ships with, a "UiSystem.cfg" the UI cannot start from
// (missing, not XML, a key left out or a flag in a word other than true or false, a first
// scene or cursor the tree lacks) takes them for what it cannot give, and one line on
// stderr names the file and those keys. What the file gives stays, even a hidden UI asked
// for in so many words, which a line tells of (a black window says nothing).
TEST_F(UiConfigTest, WithShippedSettingsADamagedFileStillStartsTheMenu)
{
    ASSERT_TRUE(WriteSolidPng("res/images/arrow.png", 4, 4, 255, 255, 255));
    // These settings differ from the whole file in two places, the first scene (a against b) and
    // the link of mouse and UI (true against false), so the result shows which source each value
    // came from.
    UiSettings shipped;
    shipped.initialScene = "a.scn";
    shipped.mouseCursor = "arrow.png";
    shipped.visible = true;
    shipped.mouseVisible = true;
    shipped.mouseLinkedToUi = true;
    shipped.enableHotKey = true;
    shipped.sounds[0] = "click.xm";
    shipped.sounds[1] = "hover.xm";
    const std::string whole = "<mouse-cursor>arrow.png</mouse-cursor><visible>true</visible>"
                              "<initial-scene>b.scn</initial-scene><mouse-visible>true</mouse-visible>"
                              "<mouse-linked-to-ui>false</mouse-linked-to-ui><enable-hotkey>true</enable-hotkey>";
    struct Case
    {
        const char* name;
        std::string file; // "-" for none
        const char* stack;
        bool visible;
        bool linked;
        // A case that expects two lines has to spell out the start of the second one itself,
        // because the comparison adds the path only in front of the first.
        std::string line; // what stderr says after the file's path, "" for nothing
    };
    const Case cases[] = {
        {"no file", "-", "a.scn*", true, true, "missing; the UI starts with the settings it ships with"},
        {"not XML", "no XML at all", "a.scn*", true, true,
         "does not load; the UI starts with the settings it ships with"},
        {"no visible, no first scene",
         "<UiSystem><mouse-cursor>arrow.png</mouse-cursor><mouse-visible>true</mouse-visible>"
         "<mouse-linked-to-ui>false</mouse-linked-to-ui><enable-hotkey>true</enable-hotkey></UiSystem>",
         "a.scn*", true, false,
         "no usable \"visible\", \"initial-scene\"; the UI takes the one it ships with for each"},
        {"a whole file", "<UiSystem>" + whole + "</UiSystem>", "b.scn*", true, false, ""},
        // Read as a word, yes and 1 are false: the UI stayed hidden, saying nothing.
        {"visible yes", "<UiSystem>" + Replaced(whole, "<visible>true", "<visible>yes") + "</UiSystem>",
         "b.scn*", true, false, "no usable \"visible\"; the UI takes the one it ships with for each"},
        {"visible 1, hot key on",
         "<UiSystem>" +
             Replaced(Replaced(whole, "<visible>true", "<visible>1"), "<enable-hotkey>true",
                      "<enable-hotkey>on") +
             "</UiSystem>",
         "b.scn*", true, false,
         "no usable \"visible\", \"enable-hotkey\"; the UI takes the one it ships with for each"},
        {"a first scene nowhere, and hidden in so many words",
         "<UiSystem><visible>false</visible><initial-scene>nowhere.scn</initial-scene></UiSystem>", "a.scn*",
         false, true,
         "\"visible\" is false: the menus stay hidden until F10 shows them\n"
         "brellomar: res/config/UiSystem.cfg: no usable \"mouse-cursor\", \"initial-scene\", "
         "\"mouse-visible\", \"mouse-linked-to-ui\", "
         "\"enable-hotkey\"; the UI takes the one it ships with for each"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ui->ClearScenes();
        // Each case gets a new UI, so flags, cursor and sounds from the case before cannot pass
        // for values taken from the file.
        ui.reset(new UiSystem());
        ui->Initialize(core.get());
        // Has to come before LoadConfig, which consults these settings when the file falls short.
        ui->SetShippedSettings(shipped);
        // Removes the file of the case before; the case without a file would otherwise read that
        // one.
        std::remove("res/config/UiSystem.cfg");
        if (c.file != "-")
        {
            Write("res/config/UiSystem.cfg", c.file);
        }
        // The device is declared before the graphics so that it is destroyed after them.
        QuadRecorder device;
        Graphics graphics;
        resources.reset(new ResourceManager());
        RegisterWorldLoaders(*resources);
        RegisterUiLoaders(*resources);
        resources->Initialize(core.get());
        ::testing::internal::CaptureStderr();
        ui->LoadConfig();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.stack, Stack());
        EXPECT_EQ(c.visible, ui->IsVisible());
        EXPECT_EQ(c.linked, ui->IsMouseLinkedToUi());
        EXPECT_TRUE(ui->IsHotKeyEnabled());
        EXPECT_NE(nullptr, ui->GetCursor().animation);
        EXPECT_EQ("click.xm", ui->GetSound(0));
        if (c.line.empty())
        {
            EXPECT_EQ("", said);
        }
        else
        {
            // A file that was not found has no path to report, so the message gives the bare name.
            const std::string path = c.file == "-" ? "UiSystem.cfg" : "res/config/UiSystem.cfg";
            EXPECT_EQ("brellomar: " + path + ": " + c.line + "\n", said);
        }
        ui->ClearScenes();
        // The manager goes while the graphics and device of this pass still exist; both end with
        // the loop body.
        resources.reset();
        // The factory is one object shared by all cases and tests, so it is emptied before the
        // next case.
        UiFactory::GetInstance().Clear();
    }
}

// With the settings the program ships with, a first scene that cannot be shown (its file
// cut short, a stray byte after its declaration, no element) is no start: a player got a
// blank window that took no key. Nor is any other scene of the tree, which the game meets
// later. Nothing is pushed, and the start fails after one line that names the file and
// why. A first scene the tree lacks is the shipped one's to stand in for.
TEST_F(UiConfigTest, WithShippedSettingsAnySceneThatCannotBeShownEndsTheStart)
{
    UiSettings shipped;
    shipped.initialScene = "a.scn";
    shipped.mouseCursor = "arrow.png";
    shipped.visible = true;
    shipped.enableHotKey = true;
    // The "%s" takes the first scene's name, the only thing in the configuration that differs
    // between cases.
    const std::string cfg = "<UiSystem><mouse-cursor>arrow.png</mouse-cursor><visible>true</visible>"
                            "<mouse-visible>true</mouse-visible><mouse-linked-to-ui>true</mouse-linked-to-ui>"
                            "<enable-hotkey>true</enable-hotkey><initial-scene>%s</initial-scene></UiSystem>";
    const std::string a = SceneXml("a.scn");
    const std::string b = SceneXml("b.scn");
    struct Case
    {
        const char* name;
        std::string a;
        std::string b;
        const char* first; // what the file names
        const char* stack;
        std::string said;
    };
    // Cutting two characters off a leaves "</scen" at the end, so the closing tag fails. The first
    // thirty characters of b end in "<typ", so there it is an element name that breaks off. In the
    // cases that damage b the first scene is whole, and the start must still fail.
    const Case cases[] = {
        {"cut short", a.substr(0, a.size() - 2), b, "a.scn", "",
         "brellomar: res/scenes/a.scn: not well-formed XML (Error reading end tag., line 1)\n"},
        {"a stray byte after the declaration", "<?xml version=\"1.0\" ?>x" + a, b, "a.scn", "",
         "brellomar: res/scenes/a.scn: not well-formed XML (text outside the root element, line 1)\n"},
        {"no element", "<scene><name>a</name></scene>", b, "a.scn", "",
         "brellomar: res/scenes/a.scn: no elements, so the first scene would show nothing; the game cannot "
         "start without it\n"},
        {"another scene with neither an element nor a handler", a, "<scene><name>b</name></scene>", "a.scn",
         "", "brellomar: res/scenes/b.scn: no elements and no handlers; the game cannot start without it\n"},
        // The quit scene: it only acts.
        {"another scene with a handler only", a,
         "<scene><handlers><handler><type>TestHandler</type></handler></handlers></scene>", "a.scn", "a.scn*",
         ""},
        // Met later (the HUD, the pause menu): an empty scene there takes every key for good.
        {"another scene cut short", a, b.substr(0, 30), "a.scn", "",
         "brellomar: res/scenes/b.scn: not well-formed XML (Failed to read Element name, line 1)\n"},
        {"a first scene the tree lacks", a, b, "nowhere.scn", "a.scn*",
         "brellomar: res/config/UiSystem.cfg: no usable \"initial-scene\"; the UI takes the one it ships "
         "with for each\n"},
        {"whole", a, b, "a.scn", "a.scn*", ""},
    };
    const std::string top = temp_;
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A folder of its own: each file is named once a run.
        const std::string folder = top + "/case-" + std::to_string(++n);
        ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
        // The scene and configuration paths are relative, so changing the folder makes the manager
        // see this case's files alone.
        ASSERT_EQ(0, ::chdir(folder.c_str()));
        ASSERT_TRUE(WriteSolidPng("res/images/arrow.png", 4, 4, 255, 255, 255));
        Write("res/scenes/a.scn", c.a);
        Write("res/scenes/b.scn", c.b);
        char config[1024];
        std::snprintf(config, sizeof config, cfg.c_str(), c.first);
        Write("res/config/UiSystem.cfg", config);
        ui->ClearScenes();
        // The UI has to go before its core is replaced, since it holds a pointer to it. The new
        // core also starts without a failed start-up recorded by an earlier case.
        ui.reset();
        core.reset(new EngineCore());
        ui.reset(new UiSystem());
        ui->Initialize(core.get());
        ui->SetShippedSettings(shipped);
        QuadRecorder device;
        Graphics graphics;
        ::testing::internal::CaptureStderr();
        // The capture has begun before the manager is built, so a line printed while it
        // initializes counts as well as one from LoadConfig.
        resources.reset(new ResourceManager());
        RegisterWorldLoaders(*resources);
        RegisterUiLoaders(*resources);
        resources->Initialize(core.get());
        ui->LoadConfig();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.stack, Stack());
        // An empty stack and a failed start have to go together: either there is a scene to show
        // or the core is told that the start failed.
        EXPECT_EQ(std::string(c.stack).empty(), core->HasStartUpFailed());
        EXPECT_EQ(c.said, said);
        ui->ClearScenes();
        resources.reset();
        UiFactory::GetInstance().Clear();
        // Goes back to the common folder before the next case makes its own.
        ASSERT_EQ(0, ::chdir(top.c_str()));
    }
}

// With the settings the program ships with, a request for a scene the tree lacks (a name
// damaged in a scene file) is not applied: the empty scene it gave took every key for
// good. The file is named once; without those settings the request goes through.
TEST_F(UiConfigTest, WithShippedSettingsARequestForASceneThatCannotBeShownIsNotApplied)
{
    UiSettings shipped;
    shipped.initialScene = "a.scn";
    shipped.visible = true;
    // Runs the same requests with and without the shipped settings, so the difference in outcome
    // comes from them alone.
    for (const bool program : {true, false})
    {
        SCOPED_TRACE(program ? "with the shipped settings" : "without");
        ui->ClearScenes();
        ui.reset(new UiSystem());
        ui->Initialize(core.get());
        if (program)
        {
            ui->SetShippedSettings(shipped);
        }
        Load("<initial-scene>a.scn</initial-scene><visible>true</visible>");
        ASSERT_EQ("a.scn*", Stack());
        ::testing::internal::CaptureStderr();
        // Two rounds make four requests for the missing scene, which shows that the message is
        // printed once and not per request.
        for (int i = 0; i < 2; ++i)
        {
            ui->RequestGoto("xgame-start.scn");
            ui->Update(0.0f);
            ui->RequestPush("xgame-start.scn");
            ui->Update(0.0f);
        }
        ui->RequestReplaceTop("b.scn");
        ui->Update(0.0f);
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (program)
        {
            // The four requests changed nothing, so a was still on top and the replace swapped it
            // for b.
            EXPECT_EQ("b.scn*", Stack());
            EXPECT_EQ("brellomar: xgame-start.scn: missing; the UI stays on the scene it shows\n", said);
        }
        else
        {
            // Here each goto leaves one empty scene and each push adds another, so two stand
            // before the replace, which swaps only the upper one for b.
            EXPECT_EQ("xgame-start.scn b.scn*", Stack());
            EXPECT_EQ("", said);
        }
        ui->ClearScenes();
        resources.reset();
        UiFactory::GetInstance().Clear();
    }
}

// The cursor needs the hot key setting on, the mouse visible and the pointer inside the window.
// When it is linked to the UI, the UI has to be visible too.
TEST_F(UiConfigTest, TheCursorDrawsOnlyWhenEveryConditionHolds)
{
    ASSERT_TRUE(WriteSolidPng("res/images/arrow.png", 4, 4, 255, 255, 255));
    QuadRecorder device;
    Graphics graphics;
    resources.reset(new ResourceManager());
    // Only the world loaders are registered: the cursor is an image and no scene is loaded here.
    // With an empty stack, the cursor is also the only thing that can draw.
    RegisterWorldLoaders(*resources);
    Write("res/config/UiSystem.cfg", "<UiSystem><mouse-cursor>arrow.png</mouse-cursor></UiSystem>");
    resources->Initialize(core.get());
    ui->LoadConfig();
    ASSERT_NE(ui->GetCursor().animation, nullptr);

    struct Case
    {
        bool linked, visible, mouseVisible, shown, hotkey, drawn;
    };
    const Case cases[] = {
        {false, false, true, true, true, true}, // drawn while the UI is hidden when not linked
        {true, false, true, true, true, false}, // linked and hidden
        {true, true, true, true, true, true},    {false, true, false, true, true, false}, // mouse hidden
        {false, true, true, false, true, false}, // pointer outside the window
        {false, true, true, true, false, false}, // hot key off: never
    };
    for (const Case& c : cases)
    {
        XmlConfig config;
        Write("c.cfg", std::string("<c><mouse-linked-to-ui>") + (c.linked ? "true" : "false") +
                           "</mouse-linked-to-ui><visible>" + (c.visible ? "true" : "false") +
                           "</visible><mouse-visible>" + (c.mouseVisible ? "true" : "false") +
                           "</mouse-visible><enable-hotkey>" + (c.hotkey ? "true" : "false") +
                           "</enable-hotkey></c>");
        ASSERT_TRUE(config.Open("c.cfg"));
        // Changes the flags of the same UI. This configuration names no cursor, so the one loaded
        // above has to stay in place.
        ui->ApplyConfig(config);
        ui->OnMouseMovement(20, 30);
        // Comes after the movement because a movement shows the cursor again. The other way round,
        // the row with the pointer outside the window would draw.
        ui->OnMouseFocus(c.shown ? 1 : 0);
        device.quads.clear();
        ui->OnSceneComplete();
        // The image is 4 x 4 and the cursor is at 20, 30, so the right edge has to be 20 + 4 = 24.
        // Exactly one fully opaque quad counts as drawn.
        const bool drawn = device.quads.size() == 1 && device.quads[0].left == 20 &&
                           device.quads[0].top == 30 && device.quads[0].right == 24 &&
                           device.quads[0].color[3] == 1.0f;
        EXPECT_EQ(drawn, c.drawn) << c.linked << c.visible << c.mouseVisible << c.shown << c.hotkey;
    }
}

} // namespace

/*
 * Exercises the general-purpose UI handlers through scenes written as XML: a test pushes a scene,
 * feeds it keys, mouse presses, frames or activations, and reads what the handler asked for.
 * Handlers only record goto, push, pop and replace requests in the UI system; Frame carries them
 * out. Tests therefore check the request first and the top scene after a frame. LoadScene yields a
 * template and CreateScene a clone of it, and several tests depend on initialisation happening in
 * the clone alone. The key handler tests add a clock set by hand, so that delays need no waiting.
 */
#include "engine/core/EngineCore.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/handlers/NavigateAction.h"
#include "engine/ui/handlers/SampleUiEventHandler.h"
#include "engine/ui/handlers/UiActivateNavigateHandler.h"
#include "engine/ui/handlers/UiClickNavigateHandler.h"
#include "engine/ui/handlers/UiKeyDownNavigateHandler.h"
#include "engine/ui/handlers/UiSlideHandler.h"
#include "engine/ui/handlers/UiSplashHandler.h"
#include "engine/ui/handlers/UiYesNoHandler.h"
#include "tests/engine/ui/handlers/HandlerTestSupport.h"

#include <tinyxml.h>

#include <typeinfo>

namespace UiHandlerTest
{
namespace
{

// Supplies the scene files that requests lead to when a frame carries them out. Tests that name a
// file not written here, such as s.scn, only look at the recorded request and never run a frame on
// it.
class GenericHandlersTest : public UiHandlerFixture
{
protected:
    void SetUp() override
    {
        UiHandlerFixture::SetUp();
        // Where the handlers go; an empty scene each.
        for (const char* file : {"next.scn", "skip.scn", "prev.scn", "quit.scn", "yes.scn", "other.scn"})
        {
            WriteScene(file, "");
        }
    }

    // A scene whose root carries the handler.
    void WriteHandlerScene(const std::string& file, const std::string& type, const std::string& fields,
                           const std::string& elements = "")
    {
        // The handler sits on the scene itself, not on one of the elements, so pushing the scene
        // or calling SetActive on it is what activates the handler.
        WriteScene(file,
                   "<elements>" + elements + "</elements><handlers>" + Handler(type, fields) + "</handlers>");
    }
};

// Words must match whole: "pops" is not "pop" and falls through to ReplaceTop. An action element
// that is present but empty also gives ReplaceTop, whereas a missing one leaves the default, Goto.
// The two cases look alike in a scene file but navigate differently.
TEST(NavigateActionWords, ActionWordsIgnoreCaseAndAnythingElseReplacesTheTop)
{
    struct Case
    {
        const char* xml;
        int kind;
    };
    const Case cases[] = {
        {"<a><action>goto</action></a>", NavigateAction::Goto},
        {"<a><action>GoTo</action></a>", NavigateAction::Goto},
        {"<a><action>Push</action></a>", NavigateAction::Push},
        {"<a><action>POP</action></a>", NavigateAction::Pop},
        {"<a><action>pops</action></a>", NavigateAction::ReplaceTop},
        {"<a><action>replace</action></a>", NavigateAction::ReplaceTop},
        {"<a><action></action></a>", NavigateAction::ReplaceTop},
        {"<a><scene>s.scn</scene></a>", NavigateAction::Goto},
    };
    for (const Case& c : cases)
    {
        // The document owns the element that the reader works on, so it has to live until
        // Serialize has finished.
        TiXmlDocument doc;
        doc.Parse(c.xml);
        XmlReader reader(doc.RootElement());
        NavigateAction action;
        action.Serialize(&reader);
        EXPECT_EQ(action.action, c.kind) << c.xml;
    }
}

// No frame runs here, so every request stays where Execute recorded it. Pops are counted, which is
// why two calls give 2, while a replace keeps just the latest scene name.
TEST_F(GenericHandlersTest, NavigateActionExecutesEachKindAsASceneRequest)
{
    NavigateAction action;
    action.scene = "s.scn";
    action.action = NavigateAction::Goto;
    action.Execute();
    EXPECT_EQ(ui->GetGotoRequest(), "s.scn");
    action.action = NavigateAction::Push;
    action.Execute();
    EXPECT_EQ(ui->GetPushRequest(), "s.scn");
    action.action = NavigateAction::Pop;
    action.Execute();
    action.Execute();
    EXPECT_EQ(ui->GetPopCount(), 2);
    action.action = NavigateAction::ReplaceTop;
    action.Execute();
    EXPECT_EQ(ui->GetReplaceRequest(), "s.scn");
    // 42 is none of the known kinds and is treated like ReplaceTop. The new scene name proves that
    // this call wrote the request and that s.scn is not simply left over from the call before.
    action.action = 42;
    action.scene = "t.scn";
    action.Execute();
    EXPECT_EQ(ui->GetReplaceRequest(), "t.scn");

    // Without a UI system nothing happens.
    ui.reset();
    action.Execute();
}

TEST_F(GenericHandlersTest, AllElevenHandlersAreRegisteredAndBoundWithoutASignatureClash)
{
    EXPECT_NO_THROW(BuildUiBindingTables());
    UiEventHandlerFactory& factory = UiEventHandlerFactory::GetInstance();
    for (const char* name :
         {"SampleUiEventHandler", "UiSplashHandler", "UiSlideHandler", "UiMainMenuHandler",
          "UiClickNavigateHandler", "UiKeyDownNavigateHandler", "UiYesNoHandler", "UiQuitHandler",
          "UiTitleHandler", "UiActivateNavigateHandler", "UiActivateSoundHandler"})
    {
        EXPECT_TRUE(factory.HasBuilder(name)) << name;
        UiEventHandlerBase* handler = factory.Create(name);
        ASSERT_NE(handler, nullptr) << name;
        UiEventHandlerBase* copy = handler->Clone();
        ASSERT_NE(copy, nullptr) << name;
        // typeid on the dereferenced pointers compares the dynamic types. A handler that inherited
        // Clone from another handler class instead of defining its own would produce the wrong
        // type and fail here.
        EXPECT_EQ(typeid(*copy), typeid(*handler)) << name;
    }
    // Calls by name reach the bound methods with the shared argument lists.
    UiEventHandlerBase* splash = factory.Create("UiSplashHandler");
    ArgList id;
    id.push_back(Variant(7));
    // Invoke reports through its result whether the call was accepted: a list holding one id is
    // taken for OnUiTimerExpired and refused for OnUiActivate.
    EXPECT_TRUE(splash->Invoke("OnUiTimerExpired", id));
    EXPECT_FALSE(splash->Invoke("OnUiActivate", id));
}

// Four frames of 0.5 add up to exactly 2.0, with no rounding since 0.5 is exact in a float, and
// the splash must still be on top after the fourth. The short fifth frame brings next.scn. The key
// and mouse presses in every round must not shorten the wait.
TEST_F(GenericHandlersTest, SplashGoesOnAfterItsDelayWhateverIsPressedWithoutASkipScene)
{
    WriteHandlerScene("splash.scn", "UiSplashHandler", "<delay>2.0</delay><next-scene>next.scn</next-scene>",
                      Box("logo"));
    Push("splash.scn");
    for (int i = 0; i < 4; ++i)
    {
        Key(13);
        Mouse(5, 5);
        Frame(0.5f);
        EXPECT_EQ(TopFile(), "splash.scn") << i;
    }
    Frame(0.01f);
    EXPECT_EQ(TopFile(), "next.scn");
    // A goto leaves only the new scene, so the splash is gone from the stack instead of lying
    // under next.scn.
    EXPECT_EQ(ui->GetSceneCount(), 1u);
    EXPECT_EQ(ui->GetPendingTimerCount(), 0u);
}

// The key press cancels the timer at once, before any frame runs. If the timer survived, it would
// come due after one second, and the 5-second frame below would lead away from skip.scn.
TEST_F(GenericHandlersTest, SplashSkipsAtTheFirstPressAndItsTimerNeverFires)
{
    WriteHandlerScene("splash.scn", "UiSplashHandler",
                      "<delay>1</delay><next-scene>next.scn</next-scene><skip-scene>skip.scn</skip-scene>");
    Push("splash.scn");
    Frame(0.5f);
    Key('q');
    EXPECT_EQ(ui->GetGotoRequest(), "skip.scn");
    EXPECT_EQ(ui->GetPendingTimerCount(), 0u);
    Frame(0.1f);
    EXPECT_EQ(TopFile(), "skip.scn");
    Frame(5.0f);
    EXPECT_EQ(TopFile(), "skip.scn");
    EXPECT_EQ(ui->GetGotoRequest(), "");

    // A mouse press skips as well.
    ui->ClearScenes();
    // Pushing the file again makes a fresh clone with its own timer, so the mouse press meets a
    // splash that has not been skipped yet.
    Push("splash.scn");
    Mouse(3, 3);
    EXPECT_EQ(ui->GetGotoRequest(), "skip.scn");
}

// Covers two ways for a handler to disappear while its timer is pending: its scene is popped, or
// the factories delete it although its scene was never pushed. Both must bring the pending count
// to 0, because a timer left behind would call into a deleted object.
TEST_F(GenericHandlersTest, ASplashThatDiesWithATimerPendingIsNeverCalledBack)
{
    WriteHandlerScene("splash.scn", "UiSplashHandler", "<delay>1</delay><next-scene>next.scn</next-scene>");
    WriteScene("two.scn", "<handlers>" +
                              Handler("UiSplashHandler", "<delay>1</delay><next-scene>x.scn</next-scene>") +
                              Handler("SampleUiEventHandler", "<delay>0.5</delay>") + "</handlers>");

    // Popped by another request before it fires.
    Push("splash.scn");
    EXPECT_EQ(ui->GetPendingTimerCount(), 1u);
    ui->RequestPop();
    Frame(0.1f);
    EXPECT_EQ(ui->GetSceneCount(), 0u);
    EXPECT_EQ(ui->GetPendingTimerCount(), 0u);
    Frame(2.0f);
    EXPECT_EQ(ui->GetGotoRequest(), "");
    EXPECT_EQ(ui->GetSceneCount(), 0u);

    // Deleted at exit without a release: the clone goes first, its handlers later.
    UiFactory::GetInstance().CreateScene("splash.scn");
    UiScene* two = UiFactory::GetInstance().CreateScene("two.scn");
    // The sample handler arms itself again whenever a timer addressed to it expires.
    for (UiEventHandlerBase* handler : two->GetHandlers())
    {
        if (SampleUiEventHandler* sample = dynamic_cast<SampleUiEventHandler*>(handler))
        {
            sample->OnUiTimerExpired(0);
        }
    }
    // Three timers: one from the splash.scn clone, one from the splash in two.scn, and one armed
    // by the direct call to the sample handler. Neither scene has been pushed, so a splash timer
    // starts when the clone is made and not on activation.
    EXPECT_EQ(ui->GetPendingTimerCount(), 3u);
    UiFactory::GetInstance().Clear();
    UiEventHandlerFactory::GetInstance().DeleteCreated();
    EXPECT_EQ(ui->GetPendingTimerCount(), 0u);
    Frame(3.0f);
    EXPECT_EQ(ui->GetGotoRequest(), "");
}

// The 0.5 frame passes the 0.2 delay, so the timer does expire, but going to an empty scene name
// changes nothing and the splash stays.
TEST_F(GenericHandlersTest, SplashWithoutANextSceneRequestsNothing)
{
    WriteHandlerScene("splash.scn", "UiSplashHandler", "<delay>0.2</delay>");
    Push("splash.scn");
    Frame(0.5f);
    EXPECT_EQ(TopFile(), "splash.scn");
    EXPECT_EQ(ui->GetSceneCount(), 1u);
}

// Each case puts "keep" in the goto request first, so a key that is ignored can be told from one
// that navigates. Keys 273 and 276 go back, 274 and 275 go forward and 27 quits; the other three
// must leave "keep" alone.
TEST_F(GenericHandlersTest, SlideKeysGoBackForwardOrQuit)
{
    WriteHandlerScene("slide.scn", "UiSlideHandler",
                      "<next-scene>next.scn</next-scene><prev-scene>prev.scn</"
                      "prev-scene><quit-scene>quit.scn</quit-scene>");
    WriteHandlerScene("last.scn", "UiSlideHandler", "<prev-scene>prev.scn</prev-scene>");
    Push("slide.scn");
    struct Case
    {
        unsigned key;
        const char* request;
    };
    const Case cases[] = {{27, "quit.scn"},  {273, "prev.scn"}, {276, "prev.scn"}, {274, "next.scn"},
                          {275, "next.scn"}, {'a', "keep"},     {13, "keep"},      {340, "keep"}};
    for (const Case& c : cases)
    {
        ui->RequestGoto("keep");
        Key(c.key);
        EXPECT_EQ(ui->GetGotoRequest(), c.request) << c.key;
    }

    // Escape without a quit scene keeps a pending goto; an empty next scene clears it.
    ui->ClearScenes();
    Push("last.scn");
    ui->RequestGoto("keep");
    Key(27);
    EXPECT_EQ(ui->GetGotoRequest(), "keep");
    Key(275);
    EXPECT_EQ(ui->GetGotoRequest(), "");
}

TEST_F(GenericHandlersTest, TitlePushesTheNextSceneOnAKeyOrAMousePress)
{
    WriteHandlerScene("title.scn", "UiTitleHandler", "<next-scene>next.scn</next-scene>");
    Push("title.scn");
    Key('z');
    EXPECT_EQ(ui->GetPushRequest(), "next.scn");
    // No frame has carried out the first push, so it is emptied by hand. Otherwise the old
    // next.scn would hide whether the mouse had any effect.
    ui->RequestPush("");
    Mouse(100, 100, true); // a release is no press
    EXPECT_EQ(ui->GetPushRequest(), "");
    Mouse(100, 100);
    EXPECT_EQ(ui->GetPushRequest(), "next.scn");
    // A frame of zero length moves no time but still carries out requests. A push keeps the title
    // scene underneath, hence two scenes.
    Frame(0.0f);
    EXPECT_EQ(TopFile(), "next.scn");
    EXPECT_EQ(ui->GetSceneCount(), 2u);
}

// Loading the template must leave the mouse as it is. The handler acts when CreateScene makes the
// clone, so the mouse shows before the scene is pushed or activated.
TEST_F(GenericHandlersTest, MainMenuShowsTheMouseAsSoonAsACloneIsMade)
{
    WriteHandlerScene("menu.scn", "UiMainMenuHandler", "");
    ui->SetMouseVisible(false);
    UiFactory::GetInstance().LoadScene("menu.scn");
    EXPECT_FALSE(ui->IsMouseVisible());
    UiFactory::GetInstance().CreateScene("menu.scn");
    EXPECT_TRUE(ui->IsMouseVisible());
}

// With require-click set to false, a mouse press is enough to navigate. By default the handler
// waits for a MouseClick event, so a press and a release alone leave the pop count at 0.
TEST_F(GenericHandlersTest, ClickNavigatorOnAPressOrOnlyOnAClick)
{
    WriteHandlerScene("press.scn", "UiClickNavigateHandler",
                      "<on-click><action>push</action><scene>next.scn</scene></on-click>"
                      "<require-click>false</require-click>");
    Push("press.scn");
    Mouse(5, 5);
    EXPECT_EQ(ui->GetPushRequest(), "next.scn");

    ui->ClearScenes();
    ui->RequestPush("");
    // Here the handler is attached to the button and not to the scene, so it is reached by the
    // click event sent to the button below.
    WriteScene("click.scn",
               "<elements>" +
                   Box("btn", 0, 0,
                       "<handlers>" +
                           Handler("UiClickNavigateHandler", "<on-click><action>Pop</action></on-click>") +
                           "</handlers>") +
                   "</elements>");
    UiElement* scene = Push("click.scn");
    UiElement* button = scene->FindByName("btn");
    Mouse(5, 5);
    Mouse(5, 5, true);
    EXPECT_EQ(ui->GetPopCount(), 0);
    // Buttons announce clicks themselves; one from an activation carries no record.
    button->SendEvent(UiEventName::MouseClick, nullptr);
    EXPECT_EQ(ui->GetPopCount(), 1);
    // The default action goes to the (empty) scene: no request.
    UiClickNavigateHandler handler;
    EXPECT_EQ(handler.GetOnClick().action, NavigateAction::Goto);
    EXPECT_TRUE(handler.IsClickRequired());
}

// Gives the key handler a clock that stands still until a test moves it. The second argument of
// SetStopwatchCounter is the number of ticks in a second, so with 1000 one step of the counter is
// one millisecond.
class KeyDownNavigateTest : public GenericHandlersTest
{
protected:
    void SetUp() override
    {
        GenericHandlersTest::SetUp();
        now = 0;
        UiKeyDownNavigateHandler::SetStopwatchCounter([] { return now; }, 1000);
    }

    // Static because the lambda in SetUp captures nothing and can only reach static data. The
    // value outlasts a test, so SetUp puts it back to 0.
    static uint64_t now; // milliseconds
};

uint64_t KeyDownNavigateTest::now = 0;

// The clone is made at 1000 with a delay of 500, so it accepts its key from about 1500 on. At 1300
// only 300 ms have passed and key 13 is ignored. At 1600 the wrong key still does nothing, and key
// 13 fires.
TEST_F(KeyDownNavigateTest, WaitsForItsDelayFiresOnceAndRearmsOnActivation)
{
    WriteHandlerScene(
        "intro.scn", "UiKeyDownNavigateHandler",
        "<key>13</key><delay>500</delay><on-key><action>goto</action><scene>next.scn</scene></on-key>");
    now = 1000; // the delay counts from the clone's creation
    UiElement* scene = Push("intro.scn");
    now = 1300;
    Key(13);
    EXPECT_EQ(ui->GetGotoRequest(), "");
    now = 1600;
    Key('a');
    EXPECT_EQ(ui->GetGotoRequest(), "");
    Key(13);
    EXPECT_EQ(ui->GetGotoRequest(), "next.scn");

    // Emptying the request shows that the next press adds nothing: once fired, the handler stays
    // silent even for the right key, and a press while the scene is inactive does not wake it
    // either.
    ui->RequestGoto("");
    Key(13);
    EXPECT_EQ(ui->GetGotoRequest(), "");
    scene->SetActive(false);
    Key(13);
    EXPECT_EQ(ui->GetGotoRequest(), "");
    // The clock still reads 1600, yet the very next key fires. Activation thus clears the fired
    // state without starting the delay again.
    scene->SetActive(true);
    Key(13);
    EXPECT_EQ(ui->GetGotoRequest(), "next.scn");
}

// With no key element the key is 0, which matches any key, here 355. The clock has not moved since
// the clone was made, so a missing delay has to let a press through after zero milliseconds.
TEST_F(KeyDownNavigateTest, KeyZeroTakesAnyKeyAndNoDelayMeansAtOnce)
{
    WriteHandlerScene("any.scn", "UiKeyDownNavigateHandler",
                      "<on-key><action>push</action><scene>next.scn</scene></on-key>");
    Push("any.scn");
    Key(355);
    EXPECT_EQ(ui->GetPushRequest(), "next.scn");
}

TEST_F(KeyDownNavigateTest, ClonesCopyTheConfigurationButStartFresh)
{
    WriteHandlerScene("intro.scn", "UiKeyDownNavigateHandler",
                      "<key>120</key><delay>250</delay><on-key><action>replace</action><scene>s.scn</scene>"
                      "<target-name>t</target-name></on-key>");
    Push("intro.scn");
    // 'x' is 120, the configured key. This press at 0 ms falls within the 250 ms delay, while the
    // one at 300 ms lies beyond it and fires.
    Key('x');
    UiKeyDownNavigateHandler* fired = TopHandler<UiKeyDownNavigateHandler>();
    ASSERT_NE(fired, nullptr);
    now = 300;
    Key('x');
    EXPECT_TRUE(fired->HasFired());

    // Cloning a handler that has already fired is the case that matters: its settings must carry
    // over but its fired state must not, or a scene made from it would never react.
    UiEventHandlerBase* copy = fired->Clone();
    UiKeyDownNavigateHandler* typed = dynamic_cast<UiKeyDownNavigateHandler*>(copy);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetKey(), 120);
    EXPECT_EQ(typed->GetDelay(), 250);
    EXPECT_EQ(typed->GetOnKey().action, NavigateAction::ReplaceTop);
    EXPECT_EQ(typed->GetOnKey().scene, "s.scn");
    EXPECT_EQ(typed->GetOnKey().targetName, "t");
    EXPECT_FALSE(typed->HasFired());
    // Never initialised: a key reaches no stopwatch, and nothing breaks.
    UiEventArgs args = UiEventArgs::Key('x', false);
    typed->OnUiKeyDown(nullptr, &args);
    typed->OnUiKeyDown(nullptr, nullptr);
}

// The handler serves the whole scene and decides by the name of the clicked element, so a click on
// "other" requests nothing. The word back on the no answer leads to a pop, which leaves its scene
// name unused.
TEST_F(GenericHandlersTest, YesNoAnswersByTheClickedElementsName)
{
    const std::string boxes = Box("btn_yes") + Box("btn_no", 20) + Box("other", 40);
    WriteHandlerScene("ask.scn", "UiYesNoHandler",
                      "<yes><name>btn_yes</name><action>GOTO</action><scene>yes.scn</scene></yes>"
                      "<no><name>btn_no</name><action>back</action><scene>ignored.scn</scene></no>",
                      boxes);
    UiElement* scene = Push("ask.scn");
    scene->FindByName("other")->SendEvent(UiEventName::MouseClick, nullptr);
    EXPECT_EQ(ui->GetGotoRequest(), "");
    EXPECT_EQ(ui->GetPopCount(), 0);
    scene->FindByName("btn_yes")->SendEvent(UiEventName::MouseClick, nullptr);
    EXPECT_EQ(ui->GetGotoRequest(), "yes.scn");
    scene->FindByName("btn_no")->SendEvent(UiEventName::MouseClick, nullptr);
    EXPECT_EQ(ui->GetPopCount(), 1);

    UiYesNoHandler* handler = TopHandler<UiYesNoHandler>();
    ASSERT_NE(handler, nullptr);
    // With neither an element nor an event record there is no name to compare, so no answer runs
    // and the pop count stays at 1.
    handler->OnUiMouseClick(nullptr, nullptr);
    EXPECT_EQ(ui->GetPopCount(), 1);

    // Released with its scene: the goto clears it, and its own pop, asked for in the same
    // frame, does not take the new scene with it. The answer elements are left before
    // they die.
    Frame(0.0f);
    EXPECT_EQ(ui->GetSceneCount(), 1u);
    EXPECT_EQ(ui->GetPopCount(), 0);
}

TEST_F(GenericHandlersTest, YesNoWithoutAYesBlockIgnoresItsNoBlockAndMissingNamesAreSkipped)
{
    const std::string boxes = Box("btn_yes") + Box("btn_no", 20);
    WriteHandlerScene("noyes.scn", "UiYesNoHandler", "<no><name>btn_no</name><action>pop</action></no>",
                      boxes);
    WriteHandlerScene("ghost.scn", "UiYesNoHandler",
                      "<yes><name>missing</name><scene>yes.scn</scene></yes><no><name>btn_no</name></no>",
                      boxes);

    UiElement* scene = Push("noyes.scn");
    UiYesNoHandler* handler = TopHandler<UiYesNoHandler>();
    ASSERT_NE(handler, nullptr);
    // The empty name shows that the no block was not even stored. A click on btn_no therefore has
    // nothing to match, although the element exists.
    EXPECT_EQ(handler->GetNo().name, "");
    scene->FindByName("btn_no")->SendEvent(UiEventName::MouseClick, nullptr);
    scene->FindByName("btn_yes")->SendEvent(UiEventName::MouseClick, nullptr);
    EXPECT_EQ(ui->GetPopCount(), 0);
    EXPECT_EQ(ui->GetGotoRequest(), "");

    // A yes name that finds nothing; the no answer without an action goes to its (empty)
    // scene, which is no request.
    ui->ClearScenes();
    scene = Push("ghost.scn");
    handler = TopHandler<UiYesNoHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetNo().action, NavigateAction::Goto);
    // "keep" makes an empty goto visible. The click on btn_no runs the default Goto, which writes
    // its empty scene name over it. If the missing yes element had prevented the no answer from
    // working, "keep" would still be there.
    ui->RequestGoto("keep");
    scene->FindByName("btn_no")->SendEvent(UiEventName::MouseClick, nullptr);
    EXPECT_EQ(ui->GetGotoRequest(), "");
    EXPECT_EQ(ui->GetPopCount(), 0);
}

// Having an EngineCore object is enough for the handler to find the engine. Creating the clone
// leaves it running; the activation that comes with PushScene is what stops it.
TEST_F(GenericHandlersTest, QuitClearsTheRunningFlagOnActivationOnly)
{
    EngineCore core;
    WriteHandlerScene("quit.scn", "UiQuitHandler", "");
    UiScene* scene = UiFactory::GetInstance().CreateScene("quit.scn");
    EXPECT_TRUE(core.IsRunning());
    ui->PushScene(scene);
    EXPECT_FALSE(core.IsRunning());
    // Set back to true by hand, since with the flag already false a deactivation that cleared it
    // as well would go unnoticed.
    core.SetRunning(true);
    scene->SetActive(false);
    EXPECT_TRUE(core.IsRunning());
    // core is local and is destroyed before the fixture's TearDown runs, so the scenes are cleared
    // while the engine still exists.
    ui->ClearScenes();
}

// No EngineCore exists in this test, so the activation caused by the push has no running flag to
// clear and must simply return.
TEST_F(GenericHandlersTest, QuitWithoutAnEngineDoesNothing)
{
    WriteHandlerScene("quit.scn", "UiQuitHandler", "");
    EXPECT_NE(Push("quit.scn"), nullptr);
}

// Unlike the key handler, this one has no fired state: the push already requests next.scn, and
// after the request is emptied the next activation makes it again. Deactivation requests nothing.
TEST_F(GenericHandlersTest, ActivateNavigatorRequestsOnEachActivation)
{
    WriteHandlerScene("auto.scn", "UiActivateNavigateHandler",
                      "<on-activate><action>push</action><scene>next.scn</scene></on-activate>");
    UiElement* scene = Push("auto.scn");
    EXPECT_EQ(ui->GetPushRequest(), "next.scn");
    ui->RequestPush("");
    scene->SetActive(false);
    EXPECT_EQ(ui->GetPushRequest(), "");
    scene->SetActive(true);
    EXPECT_EQ(ui->GetPushRequest(), "next.scn");
}

TEST_F(GenericHandlersTest, ClonesCopyEveryHandlersConfiguration)
{
    WriteScene(
        "all.scn",
        "<elements>" + Box("y") + Box("n") + "</elements><handlers>" +
            Handler("UiSplashHandler",
                    "<delay>3.5</delay><next-scene>a</next-scene><skip-scene>b</skip-scene>") +
            Handler("UiSlideHandler",
                    "<next-scene>c</next-scene><prev-scene>d</prev-scene><quit-scene>e</quit-scene>") +
            Handler(
                "UiClickNavigateHandler",
                "<on-click><action>pop</action><scene>f</scene></on-click><require-click>0</require-click>") +
            Handler("UiYesNoHandler", "<yes><name>y</name><action>pop</action></yes><no><name>n</name>"
                                      "<action>goto</action><scene>g</scene></no>") +
            Handler("SampleUiEventHandler", "<element-type>UiButton</element-type><delay>2</delay>") +
            Handler("UiActivateNavigateHandler",
                    "<on-activate><action>push</action><scene>h</scene></on-activate>") +
            "</handlers>");
    // The template and a clone of the same file are held side by side, so a value can be checked
    // on the clone and, where the two should differ, on the template too.
    UiScene* templ = UiFactory::GetInstance().LoadScene("all.scn");
    UiScene* clone = UiFactory::GetInstance().CreateScene("all.scn");
    const std::vector<UiEventHandlerBase*> handlers = clone->GetHandlers();
    // GetHandlers returns the handlers in the order of the file, and the fixed indexes 0 to 5
    // below rely on it. A handler added in the middle of the scene shifts those after it.
    ASSERT_EQ(handlers.size(), 6u);
    ASSERT_EQ(templ->GetHandlers().size(), 6u);
    // The clone must own separate handler objects; sharing one would let state such as a timer id
    // leak between the template and every scene made from it.
    EXPECT_NE(handlers[0], templ->GetHandlers()[0]);

    UiSplashHandler* splash = dynamic_cast<UiSplashHandler*>(handlers[0]);
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->GetDelay(), 3.5f);
    EXPECT_EQ(splash->GetNextScene(), "a");
    EXPECT_EQ(splash->GetSkipScene(), "b");
    EXPECT_NE(splash->GetTimerId(), 0); // the clone armed its timer; the template did not
    EXPECT_EQ(dynamic_cast<UiSplashHandler*>(templ->GetHandlers()[0])->GetTimerId(), 0);

    UiSlideHandler* slide = dynamic_cast<UiSlideHandler*>(handlers[1]);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->GetNextScene(), "c");
    EXPECT_EQ(slide->GetPrevScene(), "d");
    EXPECT_EQ(slide->GetQuitScene(), "e");

    UiClickNavigateHandler* click = dynamic_cast<UiClickNavigateHandler*>(handlers[2]);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->GetOnClick().action, NavigateAction::Pop);
    // The scene name is copied even though a pop has no use for it, so a clone carries over the
    // entire action and not just the fields its kind needs.
    EXPECT_EQ(click->GetOnClick().scene, "f");
    EXPECT_FALSE(click->IsClickRequired());

    UiYesNoHandler* yesNo = dynamic_cast<UiYesNoHandler*>(handlers[3]);
    ASSERT_NE(yesNo, nullptr);
    EXPECT_EQ(yesNo->GetYes().name, "y");
    EXPECT_EQ(yesNo->GetYes().action, NavigateAction::Pop);
    EXPECT_EQ(yesNo->GetNo().name, "n");
    EXPECT_EQ(yesNo->GetNo().action, NavigateAction::Goto);
    EXPECT_EQ(yesNo->GetNo().scene, "g");

    // The sample handler copies its element type only.
    SampleUiEventHandler* sample = dynamic_cast<SampleUiEventHandler*>(handlers[4]);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetElementType(), "UiButton");
    EXPECT_FLOAT_EQ(sample->GetDelay(), 0.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<SampleUiEventHandler*>(templ->GetHandlers()[4])->GetDelay(), 2.0f);

    UiActivateNavigateHandler* activate = dynamic_cast<UiActivateNavigateHandler*>(handlers[5]);
    ASSERT_NE(activate, nullptr);
    EXPECT_EQ(activate->GetOnActivate().action, NavigateAction::Push);
    EXPECT_EQ(activate->GetOnActivate().scene, "h");
}

// The bare handler entry at the end has no type and must not stop the scene from loading. The box
// with an empty name is there so that the click below goes to an element whose name equals the
// empty yes and no names.
TEST_F(GenericHandlersTest, HandlersWithEmptyEntriesKeepTheirDefaultsAndNeverBreak)
{
    // Every field absent, including the yes/no names and the navigate actions.
    WriteScene("empty.scn", "<elements>" + Box("") + "</elements><handlers>" + Handler("UiSplashHandler") +
                                Handler("UiSlideHandler") + Handler("UiClickNavigateHandler") +
                                Handler("UiKeyDownNavigateHandler") + Handler("UiYesNoHandler") +
                                Handler("UiTitleHandler") + Handler("UiActivateNavigateHandler") +
                                Handler("SampleUiEventHandler") + "<handler/>" + "</handlers>");
    UiElement* scene = Push("empty.scn");
    ASSERT_NE(scene, nullptr);
    UiSplashHandler* splash = TopHandler<UiSplashHandler>();
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->GetDelay(), 5.0f);

    Key(13);
    Key(275);
    Mouse(1, 1);
    scene->FindByName("")->SendEvent(UiEventName::MouseClick, nullptr);
    scene->SetActive(false);
    // Activating again makes the activate navigator run a second time with its default action and
    // empty scene name.
    scene->SetActive(true);
    // Six seconds exceed the default splash delay of 5, so the timer expires here too and asks for
    // an empty next scene.
    Frame(6.0f);
    // Only empty names were requested; the title pushed nothing either.
    EXPECT_EQ(TopFile(), "empty.scn");
    EXPECT_EQ(ui->GetSceneCount(), 1u);
    EXPECT_EQ(ui->GetGotoRequest(), "");
    EXPECT_EQ(ui->GetPushRequest(), "");
}

} // namespace
} // namespace UiHandlerTest

/*
 * Drives the menu-side scene handlers through real scene files: each test writes a scene naming a
 * handler, pushes it, then sends keys, clicks or frames and reads back the elements, the UI
 * requests and the level state. The base class adds a click helper and a current-level reader, and
 * two derived fixtures add level files and the elements that the level select and win scenes look
 * up. Game state is set up before the scene is pushed, because the handlers fill in their elements
 * as the scene opens. Several tests drop the game system first, to check that handlers cope
 * without it.
 */
#include "engine/core/SignatureRegistry.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "game/flow/GameBindings.h"
#include "game/flow/scenes/SceneHandlers.h"
#include "game/flow/scenes/ShLevelSelect.h"
#include "game/flow/scenes/ShMenuHandlers.h"
#include "game/flow/scenes/ShWin.h"
#include "tests/game/flow/scenes/SceneTestSupport.h"

namespace SceneTest
{
namespace
{

using Morv::ShLevelSelect;
using Tamrik::UiElement;

class SceneHandlersTest : public SceneFixture
{
protected:
    // Sends the event straight to the named element, so neither its position nor the focus
    // matters. The assertion returns only from this helper: after a missing name the calling test
    // still runs on.
    void Click(const std::string& name)
    {
        UiElement* button = Find(name);
        ASSERT_NE(button, nullptr) << name;
        Tamrik::UiEventArgs args = Tamrik::UiEventArgs::Mouse(1, 1, 1, true);
        button->SendEvent(Tamrik::UiEventName::MouseClick, &args);
    }

    unsigned CurrentLevel() const { return game->GetLevelState().currentLevel; }
};

TEST_F(SceneHandlersTest, EveryHandlerIsRegisteredByNameAndBindsWithoutAClash)
{
    EXPECT_NO_THROW(Tamrik::BuildUiBindingTables());
    EXPECT_NO_THROW(Morv::BuildGameFlowBindingTables());
    EXPECT_NO_THROW(Morv::BuildGameSceneBindingTables());
    Tamrik::UiEventHandlerFactory& factory = Tamrik::UiEventHandlerFactory::GetInstance();
    for (const char* name : {"ShHud", "ShMainMenu", "ShGameStart", "ShLevelStart", "ShLevelSelect", "ShWin",
                             "ShMonologueHandler", "ShOptions"})
    {
        EXPECT_TRUE(factory.HasBuilder(name)) << name;
    }
}

TEST_F(SceneHandlersTest, GameStartAndLevelStartLoadTheCurrentLevelWhenActivated)
{
    for (const char* type : {"ShGameStart", "ShLevelStart"})
    {
        // A new game system for each handler type, so that the load started in the first pass
        // can't satisfy the check in the second.
        game.reset(new Morv::GameSystem());
        WriteHandlerScene("start.scn", type, "");
        ui->ClearScenes();
        // Both passes use the name start.scn with different contents, so the scenes and then the
        // factory are emptied before the file is read again.
        Tamrik::UiFactory::GetInstance().Clear();
        UiElement* scene = Tamrik::UiFactory::GetInstance().CreateScene("start.scn");
        ASSERT_NE(scene, nullptr);
        // Building the scene must not start the load; only the push, which activates it, may.
        EXPECT_FALSE(game->IsLoadPending()) << type;
        ui->PushScene(scene);
        EXPECT_TRUE(game->IsLoadPending()) << type;
    }
}

TEST_F(SceneHandlersTest, StartHandlersAndMainMenuDoNothingWithoutTheirSystems)
{
    // The game system goes before the first push, so the handlers never see one, neither on
    // opening nor on closing.
    game.reset();
    for (const char* type : {"ShGameStart", "ShLevelStart", "ShMainMenu"})
    {
        WriteHandlerScene(std::string(type) + ".scn", type, "");
        EXPECT_NE(Push(std::string(type) + ".scn"), nullptr);
        ui->PopScene(true);
    }
}

// --- level select

class LevelSelectTest : public SceneHandlersTest
{
protected:
    void SetUp() override
    {
        SceneHandlersTest::SetUp();
        WriteLevels({"one.lvl", "two.lvl", "three.lvl"});
        // The card's contents, placed relative to the window. The hat covers x from 2 to 18, over
        // the label's normal left edge at 10, so the label has to move when the hat shows.
        const std::string window = Element("UiLabel", "lbl_name", 10, 4, 100, 8) +
                                   Element("UiTextArea", "txa_summary", 10, 20, 150, 40) +
                                   Element("UiLabel", "lbl_coin", 10, 70, 40, 8) +
                                   Element("UiLabel", "lbl_fact", 60, 70, 40, 8) +
                                   Element("UiImage", "img_hat", 2, 2, 16, 16);
        // Only one level window is written; the second one used for the slide must come from the
        // handler. The window is 200 wide at x 20, which fixes the resting places checked below.
        elements_ =
            Element("UiWindow", "wnd_level", 20, 30, 200, 100, "<elements>" + window + "</elements>") +
            Element("UiImage", "img_left", 2, 60, 8, 8) + Element("UiImage", "img_right", 240, 60, 8, 8);
    }

    void WriteSelect() { WriteHandlerScene("select.scn", "ShLevelSelect", elements_); }

    // Results have to be recorded before this call, since the tests read the hat and the arrows
    // straight after it.
    ShLevelSelect* PushSelect()
    {
        WriteSelect();
        Push("select.scn");
        return TopHandler<ShLevelSelect>();
    }

    // Frames of 1/60 s until the slide ends; the count, or -1 after too many.
    int Slide(ShLevelSelect* select)
    {
        // Gives up after 199 frames, a little over three seconds of game time, so a slide that
        // never ends fails the test instead of hanging it.
        for (int frames = 1; frames < 200; ++frames)
        {
            Frame(1.0f / 60.0f);
            if (!select->IsSliding())
            {
                return frames;
            }
        }
        return -1;
    }

    std::string elements_;
};

TEST_F(LevelSelectTest, OpensOnTheFirstLevelAndMakesItCurrent)
{
    // Starts from the third level, so that index 0 below proves the scene changed it and isn't
    // just the default.
    game->SetCurrentLevel("three.lvl");
    ShLevelSelect* select = PushSelect();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetCurrentLevelId(), "one.lvl");
    EXPECT_EQ(CurrentLevel(), 0u);
    UiElement* shown = select->GetShownWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->FindByName("lbl_name")->GetText(), "Level 1");
    EXPECT_EQ(shown->FindByName("txa_summary")->GetText(), "About it");
    // Collected over total: nothing has been recorded yet, so 0 of 5 coins and 0 of 1 arti-facts.
    EXPECT_EQ(shown->FindByName("lbl_coin")->GetText(), "x 0/5");
    EXPECT_EQ(shown->FindByName("lbl_fact")->GetText(), "x 0/1");
    EXPECT_FALSE(shown->FindByName("img_hat")->IsVisible());
    EXPECT_EQ(shown->FindByName("lbl_name")->GetLeft(), 10);
    EXPECT_FALSE(Find("img_left")->IsVisible());
    // Not complete yet: no way forward.
    EXPECT_FALSE(Find("img_right")->IsVisible());
    ASSERT_NE(select->GetOtherWindow(), nullptr);
    EXPECT_EQ(select->GetOtherWindow()->GetName(), "wnd_next");
    // The spare window waits at x 256, where the incoming card's slide to 20 begins.
    EXPECT_EQ(select->GetOtherWindow()->GetLeft(), 256);
    EXPECT_TRUE(shown->IsActive());
}

TEST_F(LevelSelectTest, KeysDoNothingOnTheFirstLevelOrTowardAnIncompleteOne)
{
    ShLevelSelect* select = PushSelect();
    ASSERT_NE(select, nullptr);
    // Includes 275 and 276, which step right and left once a level is complete. Here neither way
    // is open: there is no level before the first, and the first isn't complete.
    for (unsigned key : {276u, 342u, 360u, 364u, 275u, 343u, 361u, 365u, 32u})
    {
        Key(key);
        EXPECT_FALSE(select->IsSliding()) << key;
    }
    EXPECT_EQ(select->GetCurrentLevelId(), "one.lvl");
}

TEST_F(LevelSelectTest, StepsRightAndBackWithASlideAndTheCurrentLevelFollows)
{
    // All 5 coins and the 1 arti-fact, recorded as a win: this opens the way right and earns the
    // hat.
    game->GetLevelInfoProvider().RecordResult("one.lvl", 5, 1, true, true);
    ShLevelSelect* select = PushSelect();
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(Find("img_right")->IsVisible());
    EXPECT_TRUE(select->GetShownWindow()->FindByName("img_hat")->IsVisible());
    // The hat pushes the name 20 pixels to the right, from 10 to 30.
    EXPECT_EQ(select->GetShownWindow()->FindByName("lbl_name")->GetLeft(), 30);
    // Kept to show that the same two windows trade places on every step.
    UiElement* first = select->GetShownWindow();

    Key(275);
    ASSERT_TRUE(select->IsSliding());
    EXPECT_FALSE(ui->IsInputEnabled());
    // The level and the shown window change when the slide starts, not when it ends; only the
    // positions lag behind.
    EXPECT_EQ(CurrentLevel(), 1u);
    UiElement* incoming = select->GetShownWindow();
    EXPECT_NE(incoming, first);
    EXPECT_EQ(incoming->FindByName("lbl_name")->GetText(), "Level 2");
    EXPECT_TRUE(Find("img_left")->IsVisible());
    // The second level has no result yet, so the way on is closed again.
    EXPECT_FALSE(Find("img_right")->IsVisible());
    // Keys are ignored during the slide (and the UI input is off anyway).
    select->OnUiKeyDown(nullptr, nullptr);

    // About 236 pixels at 1000 per second: some fourteen frames of 1/60 s.
    const int frames = Slide(select);
    // The way from 256 to 20 is 236 pixels at about 16.7 a frame, so the fifteenth frame arrives;
    // the bounds leave room for rounding to whole pixels.
    EXPECT_GE(frames, 13);
    EXPECT_LE(frames, 16);
    EXPECT_TRUE(ui->IsInputEnabled());
    EXPECT_EQ(incoming->GetLeft(), 20);
    // Minus the window's own width: the old card ends just past the left edge.
    EXPECT_EQ(first->GetLeft(), -200);

    // Going back mirrors the first slide: the first card returns from the left and the second
    // leaves to 256.
    Key(276);
    ASSERT_TRUE(select->IsSliding());
    EXPECT_EQ(select->GetShownWindow(), first);
    EXPECT_GT(Slide(select), 0);
    EXPECT_EQ(first->GetLeft(), 20);
    EXPECT_EQ(incoming->GetLeft(), 256);
    EXPECT_EQ(CurrentLevel(), 0u);
    EXPECT_EQ(select->GetCurrentLevelId(), "one.lvl");
}

// The first level won with all its coins and without its arti-fact: its card shows the
// win and the arti-fact missing, and no hat.
TEST_F(LevelSelectTest, AWinWithAnArtifactLeftBehindShowsNoHat)
{
    Morv::LevelState& state = game->GetLevelState();
    state.currentLevel = 0;
    state.coinTotal = 5;
    state.coins = 5;
    state.artifactTotal = 1;
    state.artifacts = 0;
    state.perfect = true; // never caught or seen
    // The win event turns the level state into a stored result, so every field above must be set
    // before it. With all coins taken and the perfect flag on, only the missing arti-fact can
    // withhold the hat.
    ASSERT_TRUE(game->Invoke("OnLevelWin"));
    ShLevelSelect* select = PushSelect();
    ASSERT_NE(select, nullptr);
    UiElement* shown = select->GetShownWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->FindByName("lbl_coin")->GetText(), "x 5/5");
    EXPECT_EQ(shown->FindByName("lbl_fact")->GetText(), "x 0/1");
    EXPECT_TRUE(Find("img_right")->IsVisible()) << "the level is won";
    EXPECT_FALSE(shown->FindByName("img_hat")->IsVisible());
    EXPECT_EQ(shown->FindByName("lbl_name")->GetLeft(), 10);
}

TEST_F(LevelSelectTest, TheLastLevelHasNoRightArrowEvenWhenComplete)
{
    // Every level is complete, so being last is the only reason left for the arrow to be hidden.
    for (const char* id : {"one.lvl", "two.lvl", "three.lvl"})
    {
        game->GetLevelInfoProvider().RecordResult(id, 1, 0, false, true);
    }
    ShLevelSelect* select = PushSelect();
    ASSERT_NE(select, nullptr);
    Key(275);
    // The slide has to finish before the next key, which would otherwise be ignored.
    Slide(select);
    Key(275);
    Slide(select);
    EXPECT_EQ(select->GetCurrentLevelId(), "three.lvl");
    EXPECT_EQ(CurrentLevel(), 2u);
    EXPECT_FALSE(Find("img_right")->IsVisible());
    Key(275);
    EXPECT_FALSE(select->IsSliding());
}

TEST_F(LevelSelectTest, VeryShortFramesStillMoveTheSlide)
{
    game->GetLevelInfoProvider().RecordResult("one.lvl", 1, 0, false, true);
    ShLevelSelect* select = PushSelect();
    ASSERT_NE(select, nullptr);
    Key(275);
    // Read after the key, when the shown window is already the incoming one at its starting place.
    const int before = select->GetShownWindow()->GetLeft();
    for (int i = 0; i < 10; ++i)
    {
        // At 1000 pixels per second, ten frames make 5 pixels. If each frame's step were cut to
        // whole pixels and the rest dropped, the card would never move.
        Frame(0.0005f); // half a pixel each
    }
    EXPECT_LT(select->GetShownWindow()->GetLeft(), before);
}

TEST_F(LevelSelectTest, LeavingInMidSlideGivesTheInputBack)
{
    game->GetLevelInfoProvider().RecordResult("one.lvl", 1, 0, false, true);
    ShLevelSelect* select = PushSelect();
    ASSERT_NE(select, nullptr);
    Key(275);
    ASSERT_FALSE(ui->IsInputEnabled());
    // The slide can't finish once its scene is gone, so leaving has to turn the input back on. The
    // handler pointer isn't used after this line.
    ui->ClearScenes();
    EXPECT_TRUE(ui->IsInputEnabled());
    Frame(0.02f);
}

TEST_F(LevelSelectTest, ASceneWithoutTheLevelWindowOrLevelsTakesKeysAndFrames)
{
    // Neither the level window nor the right arrow is there, so keys and frames must do without
    // both.
    WriteHandlerScene("bare.scn", "ShLevelSelect", Element("UiImage", "img_left"));
    Push("bare.scn");
    ShLevelSelect* select = TopHandler<ShLevelSelect>();
    ASSERT_NE(select, nullptr);
    Key(275);
    Key(276);
    Frame(0.02f);
    EXPECT_FALSE(select->IsSliding());

    // A window but no game system.
    game.reset();
    // The second scene opens on top of the bare one, so the pointer is fetched anew from the top
    // scene.
    WriteSelect();
    Push("select.scn");
    select = TopHandler<ShLevelSelect>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetCurrentLevelId(), "");
    Key(275);
    Key(276);
    Frame(0.02f);
    EXPECT_FALSE(select->IsSliding());
}

// --- win scene

class WinTest : public SceneHandlersTest
{
protected:
    void SetUp() override
    {
        SceneHandlersTest::SetUp();
        WriteLevels({"one.lvl", "two.lvl", "three.lvl"});
    }

    static std::string AllElements()
    {
        return Element("UiLabel", "lbl_capture") + Element("UiLabel", "lbl_seen") +
               Element("UiLabel", "lbl_alarm") + Element("UiLabel", "lbl_perfect") +
               Element("UiTextButton", "tbt_next") + Element("UiTextButton", "tbt_retry");
    }
};

TEST_F(WinTest, ShowsTheResultsOfTheLevel)
{
    Morv::LevelState& state = game->GetLevelState();
    // Two different non-zero counts show that each label gets its own number; the alarm count is
    // left at zero.
    state.timesCaught = 2;
    state.timesSeen = 13;
    state.perfect = false;
    WriteHandlerScene("win.scn", "ShWin", AllElements());
    Push("win.scn");
    EXPECT_EQ(Find("lbl_capture")->GetText(), "2");
    EXPECT_EQ(Find("lbl_seen")->GetText(), "13");
    EXPECT_EQ(Find("lbl_alarm")->GetText(), "0");
    EXPECT_FALSE(Find("lbl_perfect")->IsVisible());

    ui->ClearScenes();
    // The state is replaced between the two openings, so the second must show fresh numbers and
    // bring back the label that the first one hid.
    state = Morv::LevelState();
    state.perfect = true;
    Push("win.scn");
    EXPECT_TRUE(Find("lbl_perfect")->IsVisible());
    EXPECT_EQ(Find("lbl_capture")->GetText(), "0");
}

TEST_F(WinTest, NextAdvancesWrappingAfterTheLastAndRetryKeepsTheLevel)
{
    WriteHandlerScene("win.scn", "ShWin", AllElements());
    game->SetCurrentLevel("three.lvl");
    Push("win.scn");

    Click("tbt_retry");
    EXPECT_EQ(ui->GetGotoRequest(), "level-start.scn");
    EXPECT_EQ(CurrentLevel(), 2u);

    // Dropping the request does two things: the next check can't pass on the old one, and the
    // scene takes another choice, which it refuses while a request is pending.
    ui->RequestGoto("");
    Click("tbt_next");
    EXPECT_EQ(ui->GetGotoRequest(), "level-start.scn");
    // One past index 2 of three levels wraps to 0.
    EXPECT_EQ(CurrentLevel(), 0u);

    ui->RequestGoto("");
    // A click on a label is no choice, so it must leave the request empty.
    Click("lbl_seen");
    EXPECT_EQ(ui->GetGotoRequest(), "");
}

TEST_F(WinTest, WorksWithWhatTheSceneHas)
{
    WriteHandlerScene("win.scn", "ShWin",
                      Element("UiLabel", "lbl_capture") + Element("UiTextButton", "tbt_next"));
    game->GetLevelState().timesCaught = 1;
    Push("win.scn");
    EXPECT_EQ(Find("lbl_capture")->GetText(), "1");
    Click("tbt_next");
    EXPECT_EQ(CurrentLevel(), 1u);

    // Nothing at all, and no game system.
    game.reset();
    WriteHandlerScene("empty-win.scn", "ShWin", "");
    EXPECT_NE(Push("empty-win.scn"), nullptr);
    ui->ClearScenes();
}

TEST_F(WinTest, TwoChoicesInOneFrameAdvanceAtMostOnce)
{
    // The focused "next" button takes every activate key; a click may come with them.
    struct Case
    {
        const char* name;
        std::vector<const char*> choices; // a key code, or the name of a clicked button
        unsigned level;
    };
    // Each case starts at level 0. The first choice wins: "next" gives 1 however often it is
    // repeated, and a retry holds the level at 0 although "next" follows.
    const Case cases[] = {
        {"z and x", {"122", "120"}, 1},
        {"pad A and Return", {"352", "13"}, 1},
        {"x three times", {"120", "120", "120"}, 1},
        {"click and z", {"tbt_next", "122"}, 1},
        {"retry, then next", {"tbt_retry", "tbt_next"}, 0},
    };
    // Written out in full because the scene needs a default focus: the keys reach the "next"
    // button only while it has the focus.
    WriteScene("win.scn", "<navigator><default-focus>tbt_next</default-focus></navigator><elements>" +
                              AllElements() +
                              "</elements><handlers><handler><type>ShWin</type></handler></handlers>");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The request left by the previous case must go before the new scene opens, or every
        // choice in it would be refused.
        ui->ClearScenes();
        ui->RequestGoto("");
        game->SetCurrentLevel("one.lvl");
        Push("win.scn");
        for (const char* choice : c.choices)
        {
            // Button names here start with "t" and key codes with a digit, so the first character
            // tells them apart.
            if (choice[0] == 't')
            {
                Click(choice);
            }
            else
            {
                Key(static_cast<unsigned>(std::stoul(choice)));
            }
        }
        EXPECT_EQ(ui->GetGotoRequest(), "level-start.scn");
        EXPECT_EQ(CurrentLevel(), c.level);
    }
}

TEST_F(WinTest, TheLevelStartSceneThenLoadsTheChosenLevel)
{
    WriteHandlerScene("win.scn", "ShWin", AllElements());
    WriteHandlerScene("level-start.scn", "ShLevelStart", "");
    Push("win.scn");
    Click("tbt_next");
    // The click only files the request. This frame carries it out, and the level-start scene asks
    // for the load as it opens.
    Frame(0.02f);
    EXPECT_TRUE(game->IsLoadPending());
    EXPECT_EQ(CurrentLevel(), 1u);
}

} // namespace
} // namespace SceneTest

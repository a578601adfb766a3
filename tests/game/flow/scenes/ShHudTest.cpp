/*
 * Drives the HUD's handler through the UI and event systems and checks when the game pauses, which
 * scene comes up next, and how the alert image, meter bar and pickup counters look. A test writes
 * hud.scn, pushes it, changes the level state or sends events, and then reads the handler and its
 * elements. Pushes and pops made by request wait for the next frame, so a test either inspects the
 * pending request or runs a frame and looks at the stack. Tests that call StartSound also count
 * the sound states a pause has saved.
 */
#include "game/flow/scenes/ShHud.h"

#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/elements/UiLabel.h"
#include "engine/world/audio/SoundSystem.h"
#include "tests/game/flow/scenes/SceneTestSupport.h"

#include <cmath>

namespace SceneTest
{
namespace
{

using Tamrik::ShHud;
using Tamrik::UiElement;

class ShHudTest : public SceneFixture
{
protected:
    // Three alert images make 2 the last valid alert index, which the sighting test relies on.
    void WriteHud(const std::string& elements)
    {
        WriteHandlerScene("hud.scn", "ShHud", elements,
                          "<pause-scene>pause.scn</pause-scene>"
                          "<alert-images><image>a0</image><image>a1</image><image>a2</image></alert-images>");
    }

    // Later expectations are worked out from these sizes. The bar starts at 20 and is 100 wide, so
    // a meter of 0.5 is 50 pixels; the cooldown marker is 8 wide, so 4 pixels centre it on a point
    // of the bar.
    static std::string FullHud()
    {
        return Element("UiImage", "bar_image", 20, 4, 100, 6) +
               Element("UiImage", "border_image", 18, 2, 104, 10) +
               Element("UiImage", "cool_image", 0, 2, 8, 10) + Element("UiImage", "img_alert", 2, 2, 16, 16) +
               Element("UiImage", "coin_image", 2, 200, 8, 8) +
               Element("UiLabel", "lbl_coin", 12, 200, 40, 8) +
               Element("UiImage", "fact_image", 200, 200, 8, 8) +
               Element("UiLabel", "lbl_fact", 210, 200, 40, 8);
    }

    // Null when the scene did not load or its root carries no ShHud, so tests assert on the result
    // before using it.
    ShHud* PushHud()
    {
        Push("hud.scn");
        return TopHandler<ShHud>();
    }

    // Refers into the game system, so it must not be used once a test has reset that.
    Morv::LevelState& State() { return game->GetLevelState(); }

    // A sound system that mixes nothing to a device, to count the saved sound states.
    void StartSound()
    {
        sound.reset(new Tamrik::SoundSystem());
        sound->SetOutputMode(Tamrik::Snd::OutputMode::Manual);
        sound->Initialize(nullptr);
    }

    // The sound system outlives the scenes, because clearing a HUD still sends a last OnPause.
    void TearDown() override
    {
        SceneFixture::TearDown();
        sound.reset();
    }

    void FocusLoss()
    {
        core->GetEvents().SendWithArgs("OnPauseMenu", Tamrik::ArgList{Tamrik::Variant(true)});
    }

    // Lists the scenes from the bottom of the stack to the top, with a star after each active one:
    // "hud pause*" is a HUD covered by an active pause scene.
    std::string Stack() const
    {
        std::string names;
        for (UiElement* scene : ui->GetScenes())
        {
            names += (names.empty() ? "" : " ") + scene->GetName() + (scene->IsActive() ? "*" : "");
        }
        return names;
    }

    // Null unless the test calls StartSound.
    std::unique_ptr<Tamrik::SoundSystem> sound;
};

TEST_F(ShHudTest, ReadsItsSettingsAndKeepsThemInEveryClone)
{
    WriteHud("");
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetPauseScene(), "pause.scn");
    EXPECT_EQ(hud->GetAlertImages(), (std::vector<std::string>{"a0", "a1", "a2"}));
}

TEST_F(ShHudTest, ActivationResumesTheWorldAndCoveringItPausesItAgain)
{
    WriteHud(FullHud());
    WriteScene("pause.scn", "");
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->IsPaused());
    EXPECT_FALSE(ui->IsMouseVisible());

    Key(27);
    // The key has only left a request so far; the HUD is not paused until the frame below pushes
    // the scene that covers it.
    EXPECT_EQ(ui->GetPushRequest(), "pause.scn");
    Frame(0.01f);
    EXPECT_TRUE(hud->IsPaused());
    EXPECT_TRUE(ui->IsMouseVisible());

    ui->PopScene(true);
    EXPECT_FALSE(hud->IsPaused());
    // One value for each change: false on activation, true when the pause scene covers the HUD,
    // false when it is uncovered again.
    EXPECT_EQ(recorder.BoolsOf("OnPause"), (std::vector<bool>{false, true, false}));
}

TEST_F(ShHudTest, ThePauseKeyIsBlockedWhileCaughtUntilTheNextReset)
{
    WriteHud(FullHud());
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);

    // Being caught blocks both pause keys, 27 for Escape and 344 for the pad's start button, so
    // neither may leave a request.
    Send("OnPlayerCaught");
    EXPECT_TRUE(hud->IsCaught());
    Key(27);
    Key(344);
    EXPECT_EQ(ui->GetPushRequest(), "");

    // The level's continue reaches the HUD through the broadcast.
    ui->GetTopScene()->Invoke("OnLevelContinued");
    EXPECT_FALSE(hud->IsCaught());
    Key(344);
    EXPECT_EQ(ui->GetPushRequest(), "pause.scn");
}

// No frame is run, so the win scenes need no files: the pending request is the whole result.
TEST_F(ShHudTest, WinsPauseAndPushTheirSceneAndFocusLossThenPushesNothing)
{
    struct Case
    {
        const char* event;
        const char* scene;
    };
    const Case cases[] = {
        {"OnLevelWin", "win.scn"}, {"OnBossWin", "boss-win.scn"}, {"OnNoAlarmWin", "no-alarm-win.scn"}};
    WriteHud("");
    for (const Case& c : cases)
    {
        ui->ClearScenes();
        ui->RequestPush("");
        ShHud* hud = PushHud();
        ASSERT_NE(hud, nullptr);
        ASSERT_FALSE(hud->IsPaused());

        Send(c.event);
        EXPECT_TRUE(hud->IsPaused()) << c.event;
        EXPECT_EQ(ui->GetPushRequest(), c.scene);

        // Emptying the win's request makes a new one visible. As the HUD is already paused, the
        // focus loss must leave it empty.
        ui->RequestPush("");
        core->GetEvents().SendWithArgs("OnPauseMenu", Tamrik::ArgList{Tamrik::Variant(true)});
        EXPECT_EQ(ui->GetPushRequest(), "") << c.event;
    }
}

TEST_F(ShHudTest, FocusLossWhileRunningPushesThePauseScene)
{
    WriteHud("");
    PushHud();
    core->GetEvents().SendWithArgs("OnPauseMenu", Tamrik::ArgList{Tamrik::Variant(true)});
    EXPECT_EQ(ui->GetPushRequest(), "pause.scn");
}

// Pausing saves one sound state and resuming gives it back. If two triggers in one frame each
// saved a state, one would be left over after the single pause scene closes, and the game's sound
// would not return.
TEST_F(ShHudTest, TwoPauseTriggersInOneFrameShowOnePauseAndLeaveTheSoundAsItWas)
{
    struct Case
    {
        const char* name;
        int first; // a key, or 0 for the loss of the window's focus
        int second;
    };
    const Case cases[] = {
        {"Escape twice", 27, 27},
        {"Escape and focus loss", 27, 0},
        {"focus loss and Escape", 0, 27},
        {"pad start and Escape", 344, 27},
        {"focus loss twice", 0, 0},
    };
    StartSound();
    WriteHud(FullHud());
    WriteScene("pause.scn", "<name>pause</name>");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The previous round ends with its pause scene open and one state saved. The count of 1
        // expected below therefore also shows that this state was given back before the new pause.
        ui->ClearScenes();
        ShHud* hud = PushHud();
        ASSERT_NE(hud, nullptr);
        // The written scene has no name element, and Stack needs a name to show.
        ui->GetTopScene()->SetName("hud");
        for (int trigger : {c.first, c.second})
        {
            if (trigger == 0)
            {
                FocusLoss();
            }
            else
            {
                Key(static_cast<unsigned>(trigger));
            }
        }
        Frame(0.02f);
        EXPECT_EQ(Stack(), "hud pause*");
        EXPECT_EQ(sound->GetPushedStateCount(), 1u);

        // Closing the pause scene gives back the sound the game had.
        ui->RequestPop();
        // Like a push, the requested pop happens in this frame, and uncovering the HUD resumes the
        // game.
        Frame(0.02f);
        EXPECT_EQ(Stack(), "hud*");
        EXPECT_FALSE(hud->IsPaused());
        EXPECT_EQ(sound->GetPushedStateCount(), 0u);
        // The game pauses again as often as it is asked to.
        Key(27);
        Frame(0.02f);
        EXPECT_EQ(Stack(), "hud pause*");
        EXPECT_EQ(sound->GetPushedStateCount(), 1u);
    }
}

// With nothing to push, a pause could never be closed again. The HUD must therefore ignore the
// triggers altogether, whether the setting is absent or empty.
TEST_F(ShHudTest, WithoutAPauseSceneThePauseTriggersLeaveTheGameRunningAndHeard)
{
    StartSound();
    for (const std::string& fields : {std::string(), std::string("<pause-scene></pause-scene>")})
    {
        SCOPED_TRACE(fields.empty() ? "no setting" : "empty setting");
        ui->ClearScenes();
        // The file is rewritten under the same name, and a template kept from the round before
        // would be used in its place.
        Tamrik::UiFactory::GetInstance().Clear();
        WriteHandlerScene("hud.scn", "ShHud", FullHud(), fields);
        ShHud* hud = PushHud();
        ASSERT_NE(hud, nullptr);
        Key(27);
        Key(344);
        FocusLoss();
        Frame(0.02f);
        EXPECT_EQ(ui->GetSceneCount(), 1u);
        EXPECT_FALSE(hud->IsPaused());
        EXPECT_EQ(sound->GetPushedStateCount(), 0u);
    }
}

// Both orders matter. A pause key before the win has already made a request, which the win must
// replace; triggers after the win must not replace the win's request in turn.
TEST_F(ShHudTest, AWinIsNeverReplacedByThePauseScene)
{
    struct Case
    {
        const char* name;
        bool pauseFirst; // the pause key comes before the win in the frame, else after it
    };
    const Case cases[] = {{"pause key after the win", false}, {"pause key before the win", true}};
    StartSound();
    WriteHud(FullHud());
    WriteScene("pause.scn", "<name>pause</name>");
    WriteScene("win.scn", "<name>win</name>");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ui->ClearScenes();
        ShHud* hud = PushHud();
        ASSERT_NE(hud, nullptr);
        ui->GetTopScene()->SetName("hud");
        if (c.pauseFirst)
        {
            Key(27);
        }
        Send("OnLevelWin");
        Key(27);
        Key(344);
        FocusLoss();
        Frame(0.02f);
        EXPECT_EQ(Stack(), "hud win*");
        EXPECT_TRUE(hud->IsPaused());
        // The win scene plays with the sound of the game: nothing was put aside for it.
        EXPECT_EQ(sound->GetPushedStateCount(), 0u);
    }
}

// The HUD may resume only when it is uncovered, not when the first of several notices closes. With
// two notices, the first pop leaves "hud notice*" still paused, and the second one sends the final
// OnPause with false.
TEST_F(ShHudTest, NoticesAskedForTogetherAreShownInTurnAndTheGameRunsAfterTheLast)
{
    WriteHud(FullHud());
    WriteScene("notice.scn", "<name>notice</name>");
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);
    ui->GetTopScene()->SetName("hud");
    // Two level objects touched in one frame: each pauses the game, then asks for its scene.
    for (int i = 0; i < 2; ++i)
    {
        core->GetEvents().SendWithArgs("OnPause", Tamrik::ArgList{Tamrik::Variant(true)});
        ui->RequestPushElement(Tamrik::UiFactory::GetInstance().CreateScene("notice.scn"));
    }
    Frame(0.02f);
    EXPECT_EQ(Stack(), "hud notice notice*");
    ui->RequestPop();
    Frame(0.02f);
    EXPECT_EQ(Stack(), "hud notice*");
    EXPECT_TRUE(hud->IsPaused());
    ui->RequestPop();
    Frame(0.02f);
    EXPECT_EQ(Stack(), "hud*");
    EXPECT_FALSE(hud->IsPaused());
    ASSERT_FALSE(recorder.BoolsOf("OnPause").empty());
    EXPECT_FALSE(recorder.BoolsOf("OnPause").back());
    // No notice is left over, unseen, until the program ends.
    EXPECT_EQ(Tamrik::UiFactory::GetInstance().GetSceneCount(), 1u);
}

TEST_F(ShHudTest, EachSightingShowsTheNextAlertImageUpToTheLast)
{
    WriteHud(FullHud());
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i)
    {
        Send("OnPlayerSeen");
        shown.push_back(hud->GetAlertIndex());
    }
    // The index starts at 0 and stops at the last of the three images, so the third and fourth
    // sightings stay at 2. Loading a level sets it back to 0.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 2}));
    ui->GetTopScene()->Invoke("OnLevelLoaded");
    EXPECT_EQ(hud->GetAlertIndex(), 0);
}

// With an empty list, the count less one would be -1; the index has to stay at 0.
TEST_F(ShHudTest, SightingsWithoutAlertImagesStayAtTheFirst)
{
    WriteHandlerScene("hud.scn", "ShHud", Element("UiImage", "img_alert"));
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);
    Send("OnPlayerSeen");
    EXPECT_EQ(hud->GetAlertIndex(), 0);
}

TEST_F(ShHudTest, TheBarFollowsTheSmoothedMeterAndFadesWithIt)
{
    WriteHud(FullHud());
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);
    UiElement* bar = Find("bar_image");
    UiElement* border = Find("border_image");
    ASSERT_NE(bar, nullptr);
    // The file gives the bar a width of 100, so a width of 0 before any frame shows that
    // activation has already set it from the empty meter.
    EXPECT_EQ(bar->GetWidth(), 0);
    EXPECT_EQ(border->GetOpacity(), 0.0f);

    State().meter = 0.5f;
    // Shorter frames only approach the meter: after three of them the smoothed value has to be
    // within 0.005 of 0.5.
    for (int i = 0; i < 3; ++i)
    {
        Frame(1.0f / 60.0f);
    }
    EXPECT_NEAR(hud->GetSmoothedMeter(), 0.5f, 0.005f);
    // At 50 frames per second the smoothing takes the meter at once.
    Frame(0.02f);
    EXPECT_EQ(bar->GetWidth(), 50);
    EXPECT_GT(bar->GetOpacity(), 0.0f);
    EXPECT_EQ(border->GetOpacity(), bar->GetOpacity());

    // The meter back at zero: the bar stays for its delay, then fades out.
    State().meter = 0.0f;
    // Thirty frames make 0.6 seconds, in which the bar must stay more than half visible. The
    // hundred frames below add 2 seconds, enough for it to fade out.
    for (int i = 0; i < 30; ++i)
    {
        Frame(0.02f);
    }
    const float stillShown = hud->GetBarOpacity();
    EXPECT_GT(stillShown, 0.5f);
    for (int i = 0; i < 100; ++i)
    {
        Frame(0.02f);
    }
    EXPECT_LT(hud->GetBarOpacity(), 0.01f);
    EXPECT_EQ(bar->GetWidth(), 0);
}

// The marker's left edge is the cooldown times the bar's width, less half the marker, plus the
// bar's left. A cooldown of 1 gives 100 - 4 + 20 = 116, and 0 gives 16. It shows only during a
// full alert.
TEST_F(ShHudTest, TheCooldownMarkerRunsFromTheFullEndOfTheBarToItsStart)
{
    WriteHud(FullHud());
    PushHud();
    UiElement* marker = Find("cool_image");
    ASSERT_NE(marker, nullptr);
    State().meter = 1.0f;
    State().fullAlert = true;
    State().cooldown = 1.0f;
    Frame(0.02f);
    EXPECT_TRUE(marker->IsVisible());
    EXPECT_EQ(marker->GetLeft(), 100 - 4 + 20);
    State().cooldown = 0.0f;
    Frame(0.02f);
    EXPECT_EQ(marker->GetLeft(), -4 + 20);
    State().fullAlert = false;
    Frame(0.02f);
    EXPECT_FALSE(marker->IsVisible());
}

// A meter or cooldown that is no number (a NaN light decay once made one) shows as an
// empty bar with the marker at its start; one beyond 1 as a full bar; nothing converts
// an infinity or a NaN into a width.
TEST_F(ShHudTest, AMeterOrCooldownThatIsNoNumberShowsWithinTheBar)
{
    WriteHud(FullHud());
    ShHud* hud = PushHud();
    UiElement* bar = Find("bar_image");
    UiElement* marker = Find("cool_image");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(marker, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float meter, cooldown;
        int width, left;
    };
    // The meter and the cooldown are limited separately: the last case pairs a full bar, 100 wide,
    // with a marker at its start, at 16.
    const Case cases[] = {
        {nan, nan, 0, -4 + 20}, {-inf, -inf, 0, -4 + 20}, {inf, inf, 100, 100 - 4 + 20}, {1e30f, -1e30f, 100, -4 + 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.meter) + " " + std::to_string(c.cooldown));
        State().meter = c.meter;
        State().fullAlert = true;
        State().cooldown = c.cooldown;
        // All cases run on one HUD, so these frames must also bring the smoothed meter back from
        // the case before. A NaN that got into it would stay there, since any sum with a NaN is a
        // NaN.
        for (int i = 0; i < 5; ++i)
        {
            Frame(0.02f);
        }
        EXPECT_EQ(c.width, bar->GetWidth());
        EXPECT_EQ(c.left, marker->GetLeft());
        EXPECT_TRUE(std::isfinite(hud->GetSmoothedMeter()));
    }
}

TEST_F(ShHudTest, APickupShowsItsCounterAndLetsItFadeASecondLater)
{
    WriteHud(FullHud());
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);
    UiElement* label = Find("lbl_coin");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetOpacity(), 0.0f);

    State().coins = 2;
    State().coinTotal = 5;
    Send("OnPlayerGetCoin");
    EXPECT_EQ(label->GetText(), " x 2/5");
    Frame(0.1f);
    // A single frame of 0.1 seconds brings the counter halfway in. Eight more reach 0.9 seconds,
    // still within the second it stays, and the last twenty take it well past the fade.
    EXPECT_NEAR(hud->GetCoinOpacity(), 0.5f, 1e-4f);
    for (int i = 0; i < 8; ++i)
    {
        Frame(0.1f);
    }
    EXPECT_GT(hud->GetCoinOpacity(), 0.9f);
    for (int i = 0; i < 20; ++i)
    {
        Frame(0.1f);
    }
    EXPECT_LT(hud->GetCoinOpacity(), 0.01f);
    EXPECT_EQ(Find("coin_image")->GetOpacity(), label->GetOpacity());
}

// The label is placed by the width of its text, so its left edge moves as the numbers grow. A text
// 40 pixels wide would start at 206 to end at 246, with the 8 pixel wide image right before it at
// 198.
TEST_F(ShHudTest, TheArtifactCounterEndsTenPixelsLeftOfTheRightEdge)
{
    WriteHud(FullHud());
    PushHud();
    State().artifacts = 1;
    State().artifactTotal = 3;
    Send("OnPlayerGetFact");
    auto* label = dynamic_cast<Tamrik::UiLabel*>(Find("lbl_fact"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), " x 1/3");
    EXPECT_EQ(label->GetLeft() + label->GetTextWidth(), 256 - 10);
    EXPECT_EQ(Find("fact_image")->GetLeft(), label->GetLeft() - 8);
}

TEST_F(ShHudTest, WhilePausedEveryGroupIsShownAndTheBarOnlyWithAMeter)
{
    WriteHud(FullHud());
    WriteScene("pause.scn", "");
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);
    Key(27);
    Frame(0.02f);
    ASSERT_TRUE(hud->IsPaused());
    // The frame before this one pushed the pause scene; this one runs with the HUD already paused,
    // and the opacities are read after it. The meter is still 0, so the bar alone stays hidden.
    Frame(0.02f);
    EXPECT_EQ(hud->GetCoinOpacity(), 1.0f);
    EXPECT_EQ(hud->GetFactOpacity(), 1.0f);
    EXPECT_EQ(hud->GetBarOpacity(), 0.0f);
}

// The handler must check for each element and for the game system whenever it uses them. The key
// at the end requests nothing because this HUD has no pause scene set.
TEST_F(ShHudTest, AHudWithoutElementsOrGameSystemTakesEveryEventAndFrame)
{
    WriteHandlerScene("hud.scn", "ShHud", "");
    game.reset();
    ShHud* hud = PushHud();
    ASSERT_NE(hud, nullptr);
    for (const char* event : {"OnPlayerSeen", "OnPlayerGetCoin", "OnPlayerGetFact", "OnPlayerCaught"})
    {
        Send(event);
    }
    ui->GetTopScene()->Invoke("OnLevelLoaded");
    for (int i = 0; i < 5; ++i)
    {
        Frame(0.02f);
    }
    Key(27);
    EXPECT_EQ(ui->GetPushRequest(), "");
}

TEST_F(ShHudTest, AClearedHudHearsNothingMore)
{
    WriteHud(FullHud());
    PushHud();
    ui->ClearScenes();
    // Clearing the HUD counts as leaving it: activation sent false, and the removal sends true.
    EXPECT_EQ(recorder.BoolsOf("OnPause"), (std::vector<bool>{false, true}));
    // Sent to a HUD that is gone, these would touch freed memory.
    for (const char* event : {"OnPlayerSeen", "OnPlayerGetCoin", "OnLevelWin", "OnPlayerCaught"})
    {
        Send(event);
    }
    core->GetEvents().SendWithArgs("OnPauseMenu", Tamrik::ArgList{Tamrik::Variant(true)});
    Frame(0.02f);
    EXPECT_EQ(ui->GetPushRequest(), "");
    // The recorder listens to OnPause alone, so a listener found here could only be the removed
    // HUD's.
    EXPECT_FALSE(core->GetEvents().HasListeners("OnPlayerSeen"));
}

} // namespace
} // namespace SceneTest

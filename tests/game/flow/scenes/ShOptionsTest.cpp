/*
 * Drives a ShOptions handler through a scene file written for each test, using the same pushes,
 * keys and click events a running UI would send. The path is: write the scene, push it, take the
 * handler from the top scene, give it a list of modes, then check its choice, the button texts and
 * the shared record behind Morv::GetOptions(). That record outlives a scene, so it is reset before
 * each test. Clearing the scenes is what makes the handler write its file.
 */
#include "game/flow/scenes/ShOptions.h"

#include "engine/ui/elements/UiCheckbox.h"
#include "engine/ui/handlers/UiNavigation.h"
#include "game/flow/Options.h"
#include "tests/game/flow/scenes/SceneTestSupport.h"

namespace SceneTest
{
namespace
{

using Tamrik::ShOptions;
using Tamrik::UiElement;

class ShOptionsTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The record is global to the process, so without this reset a size or mute flag applied
        // by one test would be the starting state of the next.
        Morv::GetOptions() = Morv::Options();
    }

    void WriteOptionsScene()
    {
        WriteScene("options.scn",
                   "<width>256</width><elements>" + Element("UiCheckbox", "cbx_full", 10, 10, 10, 10) +
                       Element("UiCheckbox", "cbx_mute", 10, 30, 10, 10) +
                       Element("UiTextButton", "tbt_native", 10, 60, 60, 12) +
                       Element("UiTextButton", "tbt_1280x1024", 90, 60, 80, 12) +
                       Element("UiTextButton", "tbt_800x600", 190, 60, 60, 12) +
                       "</elements><handlers><handler><type>ShOptions</type></handler></handlers>");
    }

    // May return null: a fatal assertion cannot be used in a function that returns a value, so
    // each caller has to assert on the result. The last mode, 200 x 150, is there to be rejected.
    ShOptions* Open()
    {
        WriteOptionsScene();
        Push("options.scn");
        ShOptions* options = TopHandler<ShOptions>();
        if (options != nullptr)
        {
            options->FillResolutionList({{1920, 1080}, {1280, 1024}, {800, 600}, {200, 150}});
        }
        return options;
    }

    // A failed assertion here only leaves this helper, not the calling test, which runs on.
    void Click(const std::string& name)
    {
        UiElement* element = Find(name);
        ASSERT_NE(element, nullptr) << name;
        Tamrik::UiEventArgs args = Tamrik::UiEventArgs::Mouse(1, 1, 1, true);
        element->SendEvent(Tamrik::UiEventName::MouseClick, &args);
    }

    Tamrik::UiCheckbox* Box(const std::string& name) { return dynamic_cast<Tamrik::UiCheckbox*>(Find(name)); }

    // The navigation has to be installed before the focus is set, since the focus call reaches it
    // through the scene.
    void FocusResolutionButton()
    {
        UiElement* top = ui->GetTopScene();
        top->SetNavigation(new Tamrik::UiNavigation(top));
        top->GetNavigation()->SetFocus(Find("tbt_1280x1024"));
    }

    // Joins the entry before the choice, the choice itself and the entry after it. A missing
    // neighbour gives an empty part, so the last entry reads "1280 x 1024|800 x 600|".
    std::string Labels() const
    {
        return Find("tbt_native")->GetText() + "|" + Find("tbt_1280x1024")->GetText() + "|" +
               Find("tbt_800x600")->GetText();
    }
};

TEST_F(ShOptionsTest, ModesTooSmallAreLeftOutAndTheLargestStandsForTheNativeSize)
{
    ShOptions* options = Open();
    ASSERT_NE(options, nullptr);
    const std::vector<Tamrik::ResolutionEntry>& entries = options->GetEntries();
    ASSERT_EQ(entries.size(), 4u);
    // Four modes go in and four entries come out: "native" is added in front and 200 x 150 is
    // dropped. The largest mode keeps its label but is stored as 0 by 0, the same size as
    // "native".
    const Tamrik::ResolutionEntry expected[] = {
        {"native", 0, 0}, {"1920 x 1080", 0, 0}, {"1280 x 1024", 1280, 1024}, {"800 x 600", 800, 600}};
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].label, expected[i].label);
        EXPECT_EQ(entries[i].width, expected[i].width) << i;
        EXPECT_EQ(entries[i].height, expected[i].height) << i;
    }
    EXPECT_EQ(options->GetChosen(), 0u);
    EXPECT_EQ(Labels(), "|native|1920 x 1080");
    // Centred in the 256-pixel scene (the button takes the width of its text).
    UiElement* button = Find("tbt_1280x1024");
    EXPECT_EQ(button->GetLeft(), (256 - button->GetWidth()) / 2);
}

TEST_F(ShOptionsTest, NoModesLeaveTheSingleNativeEntry)
{
    // Open() is bypassed because it would fill the list.
    WriteOptionsScene();
    Push("options.scn");
    ShOptions* options = TopHandler<ShOptions>();
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->GetEntries().size(), 1u);
    EXPECT_EQ(Labels(), "|native|");
}

TEST_F(ShOptionsTest, ArrowKeysMoveTheChoiceOnlyWithTheFocusOnTheResolutionButton)
{
    ShOptions* options = Open();
    ASSERT_NE(options, nullptr);
    // Sent before anything has the focus, so the choice must stay where it is.
    Key(276);
    EXPECT_EQ(options->GetChosen(), 0u);

    FocusResolutionButton();
    Key(275); // at the first entry
    EXPECT_EQ(options->GetChosen(), 0u);
    Key(276);
    EXPECT_EQ(options->GetChosen(), 1u);
    EXPECT_EQ(Labels(), "native|1920 x 1080|1280 x 1024");
    // Four presses with only two entries ahead of entry 1: the choice has to stop at index 3.
    // Wrapping round would go 2, 3, 0, 1 instead.
    for (unsigned key : {342u, 360u, 364u, 276u})
    {
        Key(key);
    }
    EXPECT_EQ(options->GetChosen(), 3u);
    EXPECT_EQ(Labels(), "1280 x 1024|800 x 600|");
    Key(343);
    EXPECT_EQ(options->GetChosen(), 2u);
    Key(32);
    EXPECT_EQ(options->GetChosen(), 2u);
    // Moving the choice applies nothing.
    EXPECT_EQ(options->GetWidth(), 0);
    EXPECT_EQ(Morv::GetOptions().width, 0);
}

TEST_F(ShOptionsTest, TheBoxesAndTheResolutionButtonApplyAtOnceAndKeepTheRecord)
{
    ShOptions* options = Open();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(Box("cbx_full"), nullptr);

    FocusResolutionButton();
    Key(276);
    Key(276); // 1280 x 1024
    // Despite its name this button stands for whichever entry is chosen. The two presses moved the
    // choice from 0 to 2, which is what makes the click apply 1280 x 1024.
    Click("tbt_1280x1024");
    EXPECT_TRUE(options->IsFullScreen());
    EXPECT_TRUE(Box("cbx_full")->IsChecked());
    EXPECT_EQ(Morv::GetOptions().width, 1280);
    EXPECT_EQ(Morv::GetOptions().height, 1024);
    EXPECT_TRUE(Morv::GetOptions().fullscreen);

    // The box is set by hand first, because the click event is expected to apply the state the box
    // already has.
    Box("cbx_full")->SetChecked(false);
    Click("cbx_full");
    EXPECT_FALSE(options->IsFullScreen());
    // Leaving full screen also drops the chosen size back to 0 by 0, in the handler and in the
    // record.
    EXPECT_EQ(options->GetWidth(), 0);
    EXPECT_EQ(options->GetHeight(), 0);
    EXPECT_FALSE(Morv::GetOptions().fullscreen);
    EXPECT_EQ(Morv::GetOptions().width, 0);

    Box("cbx_mute")->SetChecked(true);
    Click("cbx_mute");
    EXPECT_TRUE(options->IsMute());
    EXPECT_TRUE(Morv::GetOptions().mute);
}

TEST_F(ShOptionsTest, LeavingTheSceneWritesTheOptionsFileEvenWithoutChanges)
{
    ShOptions* options = Open();
    ASSERT_NE(options, nullptr);
    // Checked before the scene closes, so that the file found afterwards can only come from
    // closing it.
    EXPECT_FALSE(Exists(GameFile("morv.opt")));
    ui->ClearScenes();
    EXPECT_TRUE(Exists(GameFile("morv.opt")));
}

TEST_F(ShOptionsTest, ASceneWithoutItsElementsTakesClicksKeysAndActivation)
{
    // The scene has a label but no boxes or resolution buttons, so each lookup the handler makes
    // for them finds nothing.
    WriteHandlerScene("bare-options.scn", "ShOptions", Element("UiLabel", "lbl_other"));
    Push("bare-options.scn");
    ShOptions* options = TopHandler<ShOptions>();
    ASSERT_NE(options, nullptr);
    options->FillResolutionList({{640, 480}});
    Key(276);
    Click("lbl_other");
    // Called directly with both pointers null, a case the Click helper cannot produce because it
    // sends real arguments.
    options->OnUiMouseClick(nullptr, nullptr);
    ui->ClearScenes();
    EXPECT_TRUE(Exists(GameFile("morv.opt")));
}

} // namespace
} // namespace SceneTest

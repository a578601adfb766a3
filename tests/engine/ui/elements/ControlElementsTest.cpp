/*
 * Checks the ready-made controls from the outside: small scenes are loaded from text, mouse, focus
 * and activation events are sent through the UI, and the tests compare state flags, announced
 * events, drawn quads and played sound. ControlElementsTest holds the shared helpers, and the
 * fixtures derived from it load a scene and subscribe listeners in SetUp, then take them off in
 * TearDown before the base fixture cleans up. Expected positions come from the scene's numbers
 * plus the test skin and font, so changing either shifts many of them. Heard() is a running total,
 * so an unchanged value means that nothing more was played.
 */
#include "engine/ui/UiSkin.h"
#include "engine/ui/elements/UiButton.h"
#include "engine/ui/elements/UiCheckbox.h"
#include "engine/ui/elements/UiLabel.h"
#include "engine/ui/elements/UiSlider.h"
#include "engine/ui/elements/UiTextButton.h"
#include "engine/ui/elements/UiWindow.h"
#include "tests/engine/ui/elements/ElementTestSupport.h"

#include <gtest/gtest.h>

namespace ElementTest
{
namespace
{

// Each colour fills one channel only, so a single channel of a drawn quad tells which one was
// used. The 255 here is read back as 1.0.
const char* const kRed = "<r>255</r><g>0</g><b>0</b><a>255</a>";
const char* const kGreen = "<r>0</r><g>255</g><b>0</b><a>255</a>";
const char* const kBlue = "<r>0</r><g>0</g><b>255</b><a>255</a>";

class ControlElementsTest : public ElementFixture
{
protected:
    UiScene* Scene(const std::string& elements)
    {
        // The counter gives each load in a test its own file: "controls1.scn", then
        // "controls2.scn".
        return LoadScene(SceneText(elements), "controls" + std::to_string(++loads_) + ".scn");
    }

    template <class T> T* Find(UiElement* scene, const char* name)
    {
        // A missing element or a wrong type records a failure but still returns null, because a
        // fatal assertion cannot be used in a function that returns a value. Callers must check
        // before using the result.
        T* element = dynamic_cast<T*>(scene != nullptr ? scene->FindByName(name) : nullptr);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }

    // The events hold the listener's address, so pair this with Unlisten while both the element
    // and the listener still exist.
    void Listen(UiElement* element, Listener& listener)
    {
        for (const char* event : kEvents)
        {
            element->GetEvents().Subscribe(event, &listener);
        }
    }
    void Unlisten(UiElement* element, Listener& listener)
    {
        for (const char* event : kEvents)
        {
            element->GetEvents().Unsubscribe(event, &listener);
        }
    }

    // A press and a release at content points (the release after any moves given).
    void Click(int x, int y) { PressMoveRelease(x, y, {}, x, y); }
    // No move is sent to the release point. A caller that wants the pointer to arrive there first
    // lists that point in moves as well.
    void PressMoveRelease(int x, int y, std::vector<std::pair<int, int>> moves, int releaseX, int releaseY)
    {
        Mouse(UiEventCode::MouseDown, x, y);
        for (const auto& move : moves)
        {
            Mouse(UiEventCode::MouseMove, move.first, move.second);
        }
        // The final true reaches listeners as args.released.
        Mouse(UiEventCode::MouseUp, releaseX, releaseY, 1, true);
    }

    bool Focus(UiElement* target, bool on = true)
    {
        // Goes through the dispatcher and not straight to the target, so other elements hear it
        // too. A null target leaves no control focused.
        UiEventArgs args = UiEventArgs::Focus(on, target);
        return ui->DispatchEvent(UiEventCode::Focus, &args);
    }

    static constexpr const char* kEvents[] = {"OnUiMouseDown",  "OnUiMouseUp", "OnUiMouseEnter",
                                              "OnUiMouseLeave", "OnUiKeyDown", "OnUiMouseClick",
                                              "OnUiFocus"};

private:
    int loads_ = 0;
};

// The range-for loops bind a reference to the array, so before C++17 it needs this definition
// outside the class to link.
constexpr const char* ControlElementsTest::kEvents[];

TEST_F(ControlElementsTest, WindowsFrameThemselvesAndHoldNestedElements)
{
    UiScene* scene = Scene("<element><type>UiWindow</type><name>wnd</name><left>10</left><top>20</top>"
                           "<width>40</width><height>24</height><elements>"
                           "<element><type>UiLabel</type><name>inner</name><left>3</left><top>4</top>"
                           "<text>a</text></element>"
                           "<element><type>NoSuchKind</type><name>skipped</name></element>"
                           "<element><type>UiLabel</type><name>second</name></element>"
                           "</elements></element>");
    UiWindow* window = Find<UiWindow>(scene, "wnd");
    ASSERT_NE(window, nullptr);
    UiLabel* inner = Find<UiLabel>(window, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParent(), window);
    // The window's left of 10 plus the label's own 3.
    EXPECT_EQ(inner->GetAbsoluteLeft(), 13);
    EXPECT_EQ(window->GetChildCount(), 2u); // the unknown kind is skipped

    const std::vector<Quad> quads = Draw(window);
    // 15 fits a 40 by 24 window cut into 8 by 8 pieces, 5 across and 3 down. The label "second"
    // has no text and adds no quad.
    ASSERT_EQ(quads.size(), 15u + 1u); // the frame, then the label's glyph
    EXPECT_EQ(quads[0].left, 10.0f);
    EXPECT_FLOAT_EQ(quads[0].sourceX, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].color[3], 1.0f);
    EXPECT_EQ(quads[15].left, 13.0f);
    EXPECT_EQ(quads[15].top, 24.0f);

    Listener listener;
    Listen(window, listener);
    // The press is announced to listeners and yet answered false, so a window does not claim it.
    // No move came before, which is why the enter event is raised first by the press itself.
    EXPECT_FALSE(Mouse(UiEventCode::MouseDown, 20, 30));
    EXPECT_EQ(listener.names, (std::vector<std::string>{"OnUiMouseEnter", "OnUiMouseDown"}));
    // The listener is a local, so it has to come off before the test body ends.
    Unlisten(window, listener);

    UiElement* clone = window->Clone();
    ASSERT_NE(dynamic_cast<UiWindow*>(clone), nullptr);
    EXPECT_EQ(clone->GetChildCount(), 2u);
    EXPECT_NE(clone->FindByName("inner"), inner);
    // Clones are put into the scene and not left loose; the tests do not delete them themselves.
    scene->AddChild(clone);
    EXPECT_NE(UiWindow::Bindings().Find("OnUiEvent"), nullptr);
}

// Two buttons on one row: a covers x from 10 to 70 and b from 100 to 160. So x = 15 hits a, 120
// hits b and 200 hits neither. Only a has a listener.
class ButtonTest : public ControlElementsTest
{
protected:
    void SetUp() override
    {
        ControlElementsTest::SetUp();
        scene = Scene(std::string("<element><type>UiButton</type><name>a</name><left>10</left><top>10</top>"
                                  "<width>60</width><height>20</height><text>ab</text><color>") +
                      kRed +
                      "</color></element>"
                      "<element><type>UiButton</type><name>b</name><left>100</left><top>10</top>"
                      "<width>60</width><height>20</height><text>cd</text></element>");
        a = Find<UiButton>(scene, "a");
        b = Find<UiButton>(scene, "b");
        ASSERT_TRUE(a && b);
        Listen(a, clicks);
    }
    void TearDown() override
    {
        // TearDown runs even after a failed assertion in SetUp, so the button may be null here.
        if (a != nullptr)
        {
            Unlisten(a, clicks);
        }
        ControlElementsTest::TearDown();
    }
    // The source column of the first frame piece drawn for the button.
    float FrameSource(UiButton* button)
    {
        const std::vector<Quad> quads = Draw(button);
        // -1 means that nothing was drawn and matches none of the expected columns.
        return quads.empty() ? -1.0f : quads[0].sourceX;
    }

    UiScene* scene = nullptr;
    UiButton* a = nullptr;
    UiButton* b = nullptr;
    Listener clicks;
};

TEST_F(ButtonTest, TheLabelIsAChildCentredOnTheButtonInTheButtonsColour)
{
    UiLabel* label = a->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(a->GetChildCount(), 1u);
    EXPECT_EQ(label->GetName(), "__btnlabel");
    EXPECT_EQ(label->GetText(), "ab");
    EXPECT_EQ(a->GetText(), "ab");
    // Two glyphs of 10 pixels make the text 20 wide, which leaves 20 on either side.
    EXPECT_EQ(label->GetLeft(), (60 - 20) / 2);
    EXPECT_EQ(label->GetTop(), (20 - kFontHeight) / 2);
    EXPECT_TRUE(label->GetColor(UiColorKind::Color).IsSet());
    EXPECT_FLOAT_EQ(label->GetColor(UiColorKind::Color).r, 1.0f);

    // Frame pieces of 4 by 4 over 60 by 20, the label drawn by the button and again as a child.
    const std::vector<Quad> quads = Draw(a);
    // Corners take 4 pixels at each end, leaving 52 by 12, or 13 by 3 pieces. That gives 4
    // corners, 26 along top and bottom, 6 at the sides and 39 in the middle: 75 in all. The two
    // glyphs follow twice.
    const size_t frame = 4 + 2 * 13 + 2 * 3 + 13 * 3;
    ASSERT_EQ(quads.size(), frame + 2 + 2);
    // The button's left of 10 plus the label's 20.
    EXPECT_EQ(quads[frame].left, 30.0f);
    EXPECT_EQ(quads[frame].top, 15.0f);
    EXPECT_FLOAT_EQ(quads[frame].color[0], 1.0f);
    EXPECT_FLOAT_EQ(quads[frame].color[1], 0.0f);

    UiButton* clone = dynamic_cast<UiButton*>(a->Clone());
    ASSERT_NE(clone, nullptr);
    // Still one child: the clone must not end up with both a label of its own and a copied one.
    EXPECT_EQ(clone->GetChildCount(), 1u);
    ASSERT_NE(clone->GetLabel(), nullptr);
    EXPECT_NE(clone->GetLabel(), label);
    EXPECT_EQ(clone->GetLabel()->GetText(), "ab");
    EXPECT_EQ(clone->GetText(), "ab");
    EXPECT_FLOAT_EQ(clone->GetLabel()->GetColor(UiColorKind::Color).r, 1.0f);
    scene->AddChild(clone);
}

TEST_F(ButtonTest, APressAndReleaseOnTheButtonClicksSilently)
{
    StartSound();
    // The move comes first so that the hover sound and the enter event can be checked and cleared
    // apart from the click.
    Mouse(UiEventCode::MouseMove, 15, 15);
    EXPECT_TRUE(a->IsHover());
    EXPECT_EQ(Heard(), 3000); // the hover sound
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"OnUiMouseEnter"}));
    clicks.Clear();

    EXPECT_TRUE(Mouse(UiEventCode::MouseDown, 15, 15));
    EXPECT_EQ(ui->GetCapture(), a);
    EXPECT_TRUE(a->IsPressed());
    // Pressed and hover exclude each other here: the press takes the hover away and a release
    // inside brings it back.
    EXPECT_FALSE(a->IsHover());
    EXPECT_TRUE(Mouse(UiEventCode::MouseUp, 15, 15, 1, true));
    EXPECT_EQ(ui->GetCapture(), nullptr);
    EXPECT_FALSE(a->IsPressed());
    EXPECT_TRUE(a->IsHover());
    ASSERT_EQ(clicks.names, (std::vector<std::string>{"OnUiMouseClick"}));
    // The first argument of the event is the sender.
    EXPECT_EQ(clicks.arguments[0][0].ToPointer(), a);
    // The args, made relative to the button while it held the capture.
    ASSERT_TRUE(clicks.hadRecord[0]);
    // 15 on the screen less the button's left and top of 10.
    EXPECT_EQ(clicks.records[0].x, 5);
    EXPECT_EQ(clicks.records[0].y, 5);
    EXPECT_TRUE(clicks.records[0].released);
    EXPECT_EQ(Heard(), 3000); // no click sound

    // Neither presses nor releases are announced as such.
    EXPECT_EQ(clicks.Count("OnUiMouseDown") + clicks.Count("OnUiMouseUp"), 0);
}

TEST_F(ButtonTest, MovingOutCancelsTheClickAndComingBackRestoresIt)
{
    // Out and released over the other button: no click; the other button catches up.
    PressMoveRelease(15, 15, {{120, 15}}, 120, 15);
    EXPECT_EQ(clicks.Count("OnUiMouseClick"), 0);
    EXPECT_EQ(ui->GetCapture(), nullptr);
    EXPECT_FALSE(a->IsPressed());
    EXPECT_TRUE(b->IsHover());
    EXPECT_TRUE(b->IsHovered());

    // Out and back in: a click.
    PressMoveRelease(15, 15, {{200, 15}, {16, 16}}, 16, 16);
    EXPECT_EQ(clicks.Count("OnUiMouseClick"), 1);

    // The right and bottom edges count as inside while the button holds the capture.
    PressMoveRelease(15, 15, {{70, 30}}, 70, 30);
    EXPECT_EQ(clicks.Count("OnUiMouseClick"), 2);
    PressMoveRelease(15, 15, {{71, 30}}, 71, 30);
    EXPECT_EQ(clicks.Count("OnUiMouseClick"), 2);

    // A release that reaches a button which never took the capture does nothing.
    EXPECT_TRUE(Mouse(UiEventCode::MouseUp, 15, 15, 1, true));
    EXPECT_EQ(clicks.Count("OnUiMouseClick"), 2);
}

TEST_F(ButtonTest, TheFrameFollowsThePressStateAndDeactivationClearsIt)
{
    EXPECT_FLOAT_EQ(FrameSource(a), 24.0f); // "UiButton"
    Mouse(UiEventCode::MouseMove, 15, 15);
    EXPECT_FLOAT_EQ(FrameSource(a), 36.0f); // "UiButtonHover"
    Mouse(UiEventCode::MouseDown, 15, 15);
    EXPECT_FLOAT_EQ(FrameSource(a), 48.0f); // "UiButtonActive"

    // The button still holds the capture here, so moving out lifts the pressed state and moving
    // back restores it without a new press.
    Mouse(UiEventCode::MouseMove, 200, 100);
    EXPECT_FALSE(a->IsPressed());
    Mouse(UiEventCode::MouseMove, 15, 15);
    EXPECT_TRUE(a->IsPressed());
    a->SetActive(false);
    EXPECT_FALSE(a->IsPressed());
    EXPECT_FALSE(a->IsHover());
    EXPECT_FALSE(a->IsActive());
    // The press took the capture, so the test gives it back before moving the mouse again;
    // otherwise the moves below would still go to the button.
    ui->SetCapture(nullptr);

    // Leaving while not captured announces it; buttons take no part in navigation.
    Mouse(UiEventCode::MouseMove, 15, 15);
    Mouse(UiEventCode::MouseMove, 200, 100);
    // Only this last exit counts: the move out during the press, made under capture, raised no
    // leave event.
    EXPECT_EQ(clicks.Count("OnUiMouseLeave"), 1);
    EXPECT_FALSE(a->IsHover());
    // Focus and activation are answered false and leave the hover alone, unlike the text buttons
    // and checkboxes below.
    EXPECT_FALSE(Focus(a));
    EXPECT_FALSE(a->IsHover());
    EXPECT_FALSE(ui->DispatchEvent(UiEventCode::Activate, nullptr));
    EXPECT_EQ(clicks.Count("OnUiFocus") + clicks.Count("OnUiMouseClick"), 0);
}

// Two text buttons, one above the other: t1 at y = 50 with three colours of its own, t2 at y = 70
// with none. Both have listeners, so a test can see which of them an event reached.
class TextButtonTest : public ControlElementsTest
{
protected:
    void SetUp() override
    {
        ControlElementsTest::SetUp();
        scene =
            Scene(std::string("<element><type>UiTextButton</type><name>t1</name><left>10</left><top>50</top>"
                              "<width>3</width><text>abc</text><color>") +
                  kRed + "</color><hover-color>" + kGreen + "</hover-color><active-color>" + kBlue +
                  "</active-color></element>"
                  "<element><type>UiTextButton</type><name>t2</name><left>10</left><top>70</top>"
                  "<text>de</text></element>");
        t1 = Find<UiTextButton>(scene, "t1");
        t2 = Find<UiTextButton>(scene, "t2");
        ASSERT_TRUE(t1 && t2);
        Listen(t1, one);
        Listen(t2, two);
    }
    void TearDown() override
    {
        if (t1 != nullptr && t2 != nullptr)
        {
            Unlisten(t1, one);
            Unlisten(t2, two);
        }
        ControlElementsTest::TearDown();
    }
    float DrawnGreen(UiTextButton* button)
    {
        const std::vector<Quad> quads = Draw(button);
        // Only the hover colour has green in it, so 1.0 means hover, 0 means normal or pressed,
        // and -1 means nothing was drawn.
        return quads.empty() ? -1.0f : quads[0].color[1];
    }

    UiScene* scene = nullptr;
    UiTextButton* t1 = nullptr;
    UiTextButton* t2 = nullptr;
    Listener one;
    Listener two;
};

TEST_F(TextButtonTest, TheSizeFollowsTheTextAndTheColourTheState)
{
    // Three glyphs of 10 pixels; the width of 3 in the scene gives way to the text.
    EXPECT_EQ(t1->GetWidth(), 30);
    EXPECT_EQ(t1->GetHeight(), kFontHeight);
    t2->SetText("defg");
    EXPECT_EQ(t2->GetWidth(), 40);

    std::vector<Quad> quads = Draw(t1);
    // One quad per glyph: there is no frame, and the text is not drawn a second time as it is for
    // UiButton.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].left, 10.0f);
    EXPECT_EQ(quads[0].top, 50.0f);
    EXPECT_FLOAT_EQ(quads[0].color[0], 1.0f); // "color"
    Focus(t1);
    EXPECT_FLOAT_EQ(DrawnGreen(t1), 1.0f); // "hover-color"
    // Sent straight to the button with null args, which it has to accept. The focus is still on
    // it, so the blue below shows that pressed wins over hover.
    t1->OnUiEvent(UiEventCode::MouseDown, nullptr);
    quads = Draw(t1);
    EXPECT_FLOAT_EQ(quads.at(0).color[2], 1.0f); // "active-color"
    t1->SetActive(false);
    EXPECT_FALSE(t1->IsPressed());
    EXPECT_FALSE(t1->IsHover());
    // The direct press took the capture, and no release follows to give it back.
    ui->SetCapture(nullptr);

    // Without colours of its own the button inherits its parent's.
    scene->SetColor(UiColorKind::Hover, UiColor(0.0f, 0.5f, 0.0f, 1.0f));
    Focus(t2);
    EXPECT_FLOAT_EQ(DrawnGreen(t2), 0.5f);

    UiTextButton* clone = dynamic_cast<UiTextButton*>(t1->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetText(), "abc");
    EXPECT_EQ(clone->GetWidth(), 30);
    EXPECT_FALSE(clone->IsHover());
    scene->AddChild(clone);
}

TEST_F(TextButtonTest, TheMouseEnteringMovesTheFocusAndTheHoverSoundPlaysOnce)
{
    StartSound();
    Mouse(UiEventCode::MouseMove, 15, 55);
    EXPECT_TRUE(t1->IsHover());
    EXPECT_FALSE(t2->IsHover());
    EXPECT_EQ(Heard(), 3000);
    // Every text button hears every focus event.
    EXPECT_EQ(one.Count("OnUiFocus"), 1);
    EXPECT_EQ(two.Count("OnUiFocus"), 1);
    ASSERT_TRUE(one.hadRecord.back());
    // Both listeners see the same target. This is how t2 can tell that the focus went elsewhere
    // and that it must not show a hover.
    EXPECT_EQ(one.records.back().target, t1);
    EXPECT_TRUE(one.records.back().on);
    EXPECT_EQ(two.records.back().target, t1);

    // Staying focused plays nothing more; the focus moving on takes the hover along.
    Mouse(UiEventCode::MouseMove, 16, 56);
    // Focusing the button that already has the focus must not restart the sound, so the total
    // stays at 3000.
    Focus(t1);
    EXPECT_EQ(Heard(), 3000);
    Mouse(UiEventCode::MouseMove, 15, 75);
    EXPECT_FALSE(t1->IsHover());
    EXPECT_TRUE(t2->IsHover());
    EXPECT_EQ(Heard(), 6000);

    // A focus event that turns the focus off names no one as hovered.
    Focus(t2, false);
    EXPECT_FALSE(t2->IsHover());
    EXPECT_EQ(one.Count("OnUiMouseEnter"), 0); // the mouse entering is announced as focus only
}

TEST_F(TextButtonTest, ClicksPlayTheClickSoundAndActivationClicksTheFocusedOne)
{
    StartSound();
    // Nothing focused: an activation reaches no one.
    EXPECT_FALSE(ui->DispatchEvent(UiEventCode::Activate, nullptr));
    EXPECT_EQ(one.Count("OnUiMouseClick") + two.Count("OnUiMouseClick"), 0);

    // There is no move before the press, so the press itself brings the focus: 3000 for the hover
    // sound, then 1000 for the click.
    Click(15, 55);
    EXPECT_EQ(one.Count("OnUiMouseClick"), 1);
    EXPECT_EQ(Heard(), 3000 + 1000);
    EXPECT_TRUE(t1->IsHover());

    Focus(t2);
    // The activation goes to t2 alone, because the focus has moved there from t1.
    EXPECT_TRUE(ui->DispatchEvent(UiEventCode::Activate, nullptr));
    ASSERT_EQ(two.Count("OnUiMouseClick"), 1);
    EXPECT_FALSE(two.hadRecord.back()); // an activation has no args
    EXPECT_EQ(one.Count("OnUiMouseClick"), 1);
    // Each button adds a hover of 3000 and a click of 1000, which makes 8000.
    EXPECT_EQ(Heard(), 3000 + 1000 + 3000 + 1000);
}

TEST_F(TextButtonTest, ReleasingOutsideGivesNoClickAndTheElementUnderThePointerTakesTheHover)
{
    // The press is on t1, the move to y = 90 is below both buttons, and the release at 75 is on
    // t2. No move to 75 is sent by the test, so t2's hover comes from the catch-up move after the
    // release.
    PressMoveRelease(15, 55, {{15, 90}}, 15, 75);
    EXPECT_EQ(one.Count("OnUiMouseClick"), 0);
    EXPECT_EQ(ui->GetCapture(), nullptr);
    EXPECT_FALSE(t1->IsPressed());
    EXPECT_TRUE(t2->IsHover());

    // Out and back in before the release: a click.
    PressMoveRelease(15, 55, {{15, 90}, {12, 52}}, 12, 52);
    EXPECT_EQ(one.Count("OnUiMouseClick"), 1);

    // With the mouse hidden the catch-up move is not sent.
    t2->SetActive(false);
    ui->SetMouseVisible(false);
    t1->OnUiEvent(UiEventCode::MouseDown, nullptr);
    t1->OnUiEvent(UiEventCode::MouseMove, nullptr); // a move without a point changes nothing
    EXPECT_TRUE(t1->IsPressed());
    // On the screen this is (10 + 5, 50 + 25) = (15, 75), a point on t2. A catch-up move would
    // therefore make t2 hovered.
    UiEventArgs outside = UiEventArgs::Mouse(5, 25, 1, false); // relative to t1: below it
    t1->OnUiEvent(UiEventCode::MouseMove, &outside);
    EXPECT_FALSE(t1->IsPressed());
    outside.released = true;
    // The release is answered true and ends the capture, although it gives no click.
    EXPECT_TRUE(t1->OnUiEvent(UiEventCode::MouseUp, &outside));
    EXPECT_EQ(ui->GetCapture(), nullptr);
    EXPECT_FALSE(t2->IsHover());
    EXPECT_EQ(one.Count("OnUiMouseClick"), 1);
    ui->SetMouseVisible(true);
}

// One checkbox with a normal and a hover colour but no size, so that its measurements come from
// the skin and the text.
class CheckboxTest : public ControlElementsTest
{
protected:
    void SetUp() override
    {
        ControlElementsTest::SetUp();
        scene = Scene(std::string("<element><type>UiCheckbox</type><name>cbx_full</name><left>10</left>"
                                  "<top>20</top><text>abc</text><color>") +
                      kRed + "</color><hover-color>" + kGreen + "</hover-color></element>");
        box = Find<UiCheckbox>(scene, "cbx_full");
        ASSERT_NE(box, nullptr);
        Listen(box, events);
    }
    void TearDown() override
    {
        if (box != nullptr)
        {
            Unlisten(box, events);
        }
        ControlElementsTest::TearDown();
    }
    float BoxSource()
    {
        const std::vector<Quad> quads = Draw(box);
        // The box is drawn before the label, so the first quad's source column tells which box
        // image was used.
        return quads.empty() ? -1.0f : quads[0].sourceX;
    }

    UiScene* scene = nullptr;
    UiCheckbox* box = nullptr;
    Listener events;
};

TEST_F(CheckboxTest, TheBoxAndTextSetTheSizeAndTheLabelSitsRightOfTheBox)
{
    // A 30-pixel text, a 9 by 9 box and a 4-pixel space.
    EXPECT_EQ(box->GetWidth(), 43);
    EXPECT_EQ(box->GetHeight(), 9);
    ASSERT_NE(box->GetLabel(), nullptr);
    EXPECT_EQ(box->GetLabel()->GetName(), "__btnlabel");
    EXPECT_EQ(box->GetLabel()->GetLeft(), 13);
    EXPECT_EQ(box->GetLabel()->GetTop(), (9 - kFontHeight) / 2);

    const std::vector<Quad> quads = Draw(box);
    ASSERT_EQ(quads.size(), 1u + 3u + 3u); // box, label drawn by the box, label as a child
    EXPECT_EQ(quads[0].left, 10.0f);
    EXPECT_EQ(quads[0].Width(), 9.0f);
    // The checkbox's left of 10 plus the label's 13.
    EXPECT_EQ(quads[1].left, 23.0f);
    EXPECT_FLOAT_EQ(quads[1].color[0], 1.0f); // the label in the box's "color"

    UiCheckbox* clone = dynamic_cast<UiCheckbox*>(box->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetChildCount(), 1u);
    ASSERT_NE(clone->GetLabel(), nullptr);
    EXPECT_EQ(clone->GetLabel()->GetText(), "abc");
    EXPECT_EQ(clone->GetWidth(), 43);
    scene->AddChild(clone);
}

TEST_F(CheckboxTest, TheBoxShowsTheStateAReleaseWouldGive)
{
    // Sources: checked 0, unchecked 10, checked hover 20, unchecked hover 30.
    EXPECT_FLOAT_EQ(BoxSource(), 10.0f);
    box->SetChecked(true);
    EXPECT_FLOAT_EQ(BoxSource(), 0.0f);
    Focus(box);
    EXPECT_TRUE(box->IsHover());
    EXPECT_FLOAT_EQ(BoxSource(), 20.0f);
    const std::vector<Quad> quads = Draw(box);
    EXPECT_FLOAT_EQ(quads.at(1).color[1], 1.0f); // the label in "hover-color"
    box->SetChecked(false);
    EXPECT_FLOAT_EQ(BoxSource(), 30.0f);
    // The box is unchecked and pressed, so it already shows the checked image at 0. With the value
    // set to checked, the same press shows the unchecked image at 10. Neither uses the hover
    // images, although the focus is still there.
    box->OnUiEvent(UiEventCode::MouseDown, nullptr);
    EXPECT_FLOAT_EQ(BoxSource(), 0.0f);
    box->SetChecked(true);
    EXPECT_FLOAT_EQ(BoxSource(), 10.0f);
    EXPECT_FLOAT_EQ(Draw(box).at(1).color[0], 1.0f); // pressed: back to "color"
    // Nothing releases the press made above, so the capture is returned by hand.
    ui->SetCapture(nullptr);
}

TEST_F(CheckboxTest, ClicksAndActivationsToggleAndTheHoverSurvivesDeactivation)
{
    StartSound();
    // The point lies on the box, which covers 10 to 19 across and 20 to 29 down.
    Click(12, 22);
    EXPECT_TRUE(box->IsChecked());
    ASSERT_EQ(events.Count("OnUiMouseClick"), 1);
    EXPECT_TRUE(events.hadRecord.back());
    EXPECT_EQ(Heard(), 3000 + 1000); // entering focused it, the click clicked

    // The click left the checkbox focused, so the activation reaches it and toggles it back. It
    // counts as a second click, this time without args.
    EXPECT_TRUE(ui->DispatchEvent(UiEventCode::Activate, nullptr));
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(events.Count("OnUiMouseClick"), 2);
    EXPECT_FALSE(events.hadRecord.back());

    box->SetActive(false);
    // A text button drops its hover when deactivated; a checkbox keeps it until the focus leaves.
    EXPECT_TRUE(box->IsHover());
    // Out of focus, an activation does nothing.
    Focus(nullptr);
    EXPECT_FALSE(box->IsHover());
    EXPECT_FALSE(ui->DispatchEvent(UiEventCode::Activate, nullptr));
    EXPECT_FALSE(box->IsChecked());
    // Keys are not handled here; toggling comes from clicks and activations.
    EXPECT_FALSE(box->OnUiEvent(UiEventCode::KeyDown, nullptr));
}

TEST_F(ControlElementsTest, SlidersKeepTheirValueAndDrawTheKnobAtTheLeftEnd)
{
    UiScene* scene = Scene("<element><type>UiSlider</type><name>s</name><left>10</left><top>30</top>"
                           "<width>40</width><lower-bound>5</lower-bound><upper-bound>50</upper-bound>"
                           "<value>20</value></element>"
                           "<element><type>UiSlider</type><name>d</name></element>");
    // The first slider sets its bounds and value, while the second gives none of them and shows
    // the defaults.
    UiSlider* slider = Find<UiSlider>(scene, "s");
    UiSlider* defaults = Find<UiSlider>(scene, "d");
    ASSERT_TRUE(slider && defaults);
    EXPECT_EQ(slider->GetLowerBound(), 5);
    EXPECT_EQ(slider->GetUpperBound(), 50);
    EXPECT_EQ(slider->GetValue(), 20);
    EXPECT_EQ(defaults->GetLowerBound(), 0);
    EXPECT_EQ(defaults->GetUpperBound(), 100);
    EXPECT_EQ(defaults->GetValue(), 0);
    EXPECT_EQ(slider->GetHeight(), 6); // the track's centre tile
    UiSliderNub* nub = slider->GetNub();
    ASSERT_NE(nub, nullptr);
    EXPECT_EQ(nub->GetName(), "__slidernub");
    EXPECT_EQ(nub->GetSlider(), slider);
    EXPECT_EQ(nub->GetWidth(), 6);
    EXPECT_EQ(nub->GetHeight(), 10);

    const std::vector<Quad> quads = Draw(slider);
    // The track: left end, four centre pieces, right end; then the knob.
    ASSERT_EQ(quads.size(), 6u + 1u);
    EXPECT_EQ(quads[0].left, 10.0f);
    // The track ends at 10 + 40 = 50, so a piece starting at 46 is the right end. It is drawn
    // second, ahead of the four centre pieces.
    EXPECT_EQ(quads[1].left, 46.0f);
    EXPECT_EQ(quads[6].left, 10.0f);
    // The knob is 10 high and the track 6, so centring it puts its top (6 - 10) / 2 = -2 from the
    // track's.
    EXPECT_EQ(quads[6].top, 30.0f - 2.0f);
    EXPECT_FLOAT_EQ(quads[6].sourceX, 16.0f);
    slider->SetValue(50);
    const std::vector<Quad> again = Draw(slider);
    ASSERT_EQ(again.size(), quads.size());
    // 50 is the upper bound, and even there the knob stays at the left end.
    EXPECT_EQ(again[6].left, quads[6].left); // the value does not move the knob

    for (int code = 0; code <= 9; ++code)
    {
        UiEventArgs args;
        // Slider and knob answer false to all ten codes, so neither claims an event.
        EXPECT_FALSE(slider->OnUiEvent(code, &args));
        EXPECT_FALSE(nub->OnUiEvent(code, &args));
    }

    UiSlider* clone = dynamic_cast<UiSlider*>(slider->Clone());
    ASSERT_NE(clone, nullptr);
    // The clone is taken after SetValue, so it carries 50 and not the 20 from the scene.
    EXPECT_EQ(clone->GetValue(), 50);
    EXPECT_EQ(clone->GetLowerBound(), 5);
    EXPECT_EQ(clone->GetUpperBound(), 50);
    EXPECT_EQ(clone->GetChildCount(), 1u);
    ASSERT_NE(clone->GetNub(), nullptr);
    EXPECT_NE(clone->GetNub(), nub);
    // The cloned knob must point at the cloned slider; a plain copy of the pointer would tie it to
    // the original.
    EXPECT_EQ(clone->GetNub()->GetSlider(), clone);
    scene->AddChild(clone);
}

} // namespace
} // namespace ElementTest

/*
 * Feeds UI elements damaged or extreme input and checks that loading, drawing, events, cloning and
 * deletion still work. Most tests build scene text with one entry of each kind in a shared table,
 * load it through the fixture, look elements up by name, then draw and send events. The events of
 * one step may change what the next draw sees, so several tests draw again afterwards. The element
 * factory is one shared instance whose current font some tests replace, and the fixture's UI
 * system, graphics and recording device are shared by the steps of a test. Elements that a test
 * detaches or clones are released from the factory before they are deleted.
 */
#include "engine/ui/UiBindings.h"
#include "engine/ui/elements/UiBulletText.h"
#include "engine/ui/elements/UiButton.h"
#include "engine/ui/elements/UiCheckbox.h"
#include "engine/ui/elements/UiHidden.h"
#include "engine/ui/elements/UiImage.h"
#include "engine/ui/elements/UiLabel.h"
#include "engine/ui/elements/UiScrollingText.h"
#include "engine/ui/elements/UiSlider.h"
#include "engine/ui/elements/UiTextArea.h"
#include "engine/ui/elements/UiTextButton.h"
#include "engine/ui/elements/UiTiledImage.h"
#include "engine/ui/elements/UiWindow.h"
#include "tests/engine/ui/elements/ElementTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace ElementTest
{
namespace
{

// Each string serves as the type in the scene text, as the element's name there and as the key for
// the factory, so a new kind added here joins the loops below. Some expected numbers, such as the
// count of textured quads, may then change too.
const char* const kKinds[] = {"UiImage",      "UiTiledImage", "UiLabel",    "UiWindow", "UiTextArea",
                              "UiCheckbox",   "UiTextButton", "UiButton",   "UiSlider", "UiScrollingText",
                              "UiBulletText", "UiHidden",     "UiSliderNub"};

// One entry of every kind, each with text and a rectangle unless sizes says otherwise.
std::string EveryKind(const std::string& fields)
{
    std::string text;
    for (const char* kind : kKinds)
    {
        // The caller's fields go in the middle, after type and name. The image, skin, tile name
        // and format are given to every kind, so an element also meets fields that belong to
        // another kind.
        text += std::string("<element><type>") + kind + "</type><name>" + kind + "</name>" + fields +
                "<image>ui.tga</image><skin>ui.skn</skin><tile-name>UiWindow</tile-name>"
                "<format><line><left>a</left><center>b</center></line></format></element>";
    }
    return text;
}

class ElementBadDataTest : public ElementFixture
{
protected:
    // Every kind of event at a few points, then an update.
    void Exercise()
    {
        // The points lie on the diagonal, since x is passed for both coordinates. For a rectangle
        // at 1,1 of 40 by 30, the points 5 and 20 are inside it, while -5, 0 and 60 are outside.
        for (int x : {-5, 0, 5, 20, 60})
        {
            // The second move comes between press and release, so handlers that act on a held
            // button run as well.
            for (int code : {UiEventCode::MouseMove, UiEventCode::MouseDown, UiEventCode::MouseMove,
                             UiEventCode::MouseUp})
            {
                Mouse(code, x, x, 1, code == UiEventCode::MouseUp);
            }
        }
        UiEventArgs key = UiEventArgs::Key(13, false);
        ui->DispatchEvent(UiEventCode::KeyDown, &key);
        ui->DispatchEvent(UiEventCode::Activate, nullptr);
        UiEventArgs focus = UiEventArgs::Focus(true, nullptr);
        ui->DispatchEvent(UiEventCode::Focus, &focus);
        // Focus is sent once with arguments and once with null, as handlers have to accept both.
        ui->DispatchEvent(UiEventCode::Focus, nullptr);
        ui->Update(0.5f);
    }

    static int Textured(const std::vector<Quad>& quads)
    {
        int n = 0;
        for (const Quad& quad : quads)
        {
            n += quad.textured ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ElementBadDataTest, EveryKindIsRegisteredByItsClassName)
{
    EXPECT_NO_THROW(BuildUiBindingTables());
    UiFactory& factory = UiFactory::GetInstance();
    for (const char* kind : kKinds)
    {
        UiElement* element = factory.Create(kind, true);
        ASSERT_NE(element, nullptr) << kind;
        factory.Release(element);
        element->ReleaseTree();
        delete element;
    }
    // A non-null result from Create() does not show which class was built. The casts do: they give
    // null if the name were bound to another class.
    EXPECT_NE(dynamic_cast<UiSliderNub*>(factory.Create("UiSliderNub", false)), nullptr);
    EXPECT_NE(dynamic_cast<UiBulletText*>(factory.Create("UiBulletText", false)), nullptr);
    EXPECT_NE(dynamic_cast<UiCheckbox*>(factory.Create("UiCheckbox", false)), nullptr);
}

TEST_F(ElementBadDataTest, MissingSkinAndFontDrawNothingAndNeverCrash)
{
    // Neither the skin nor the font named here exists, so the load has to succeed without them and
    // still build the whole list of children.
    UiScene* scene = LoadScene("<Scene><skin>noskin.skn</skin><font>nofont.fnt</font><elements>" +
                               EveryKind("<left>1</left><top>1</top><width>40</width><height>30</height>"
                                         "<text>some text</text>") +
                               "</elements></Scene>");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetChildCount(), sizeof kKinds / sizeof kKinds[0]);
    // The skin and font of the scene have nothing to draw with; images bring their own:
    // the still image (its animation wins over its skin tile) and the tiled image.
    device.Reset();
    scene->Draw();
    // One quad is the still image and 20 are the tiles of the tiled image, a number that depends
    // on the 40 by 30 rectangle given above.
    EXPECT_EQ(Textured(Quads()), 1 + 20);
    Exercise();
    scene->Draw();

    // The copy is made after the events, and it has to draw without skin or font just as its
    // source does. It belongs to the test, which releases and deletes it.
    UiElement* clone = scene->Clone();
    ASSERT_NE(clone, nullptr);
    clone->Draw();
    UiFactory::GetInstance().Release(clone);
    clone->ReleaseTree();
    delete clone;
}

TEST_F(ElementBadDataTest, WithoutAFontTextIsNotMeasuredAndSizesStay)
{
    UiScene* scene =
        LoadScene(SceneText(EveryKind("<left>1</left><top>1</top><width>40</width><height>30</height>"
                                      "<text>abc</text>")));
    ASSERT_NE(scene, nullptr);
    // The font is taken away only after the load, so the controls already have sizes measured from
    // "abc". Clearing it earlier would leave no measured size to compare with.
    UiFactory::GetInstance().SetCurrentFont(nullptr);
    UiTextButton* textButton = dynamic_cast<UiTextButton*>(scene->FindByName("UiTextButton"));
    UiButton* button = dynamic_cast<UiButton*>(scene->FindByName("UiButton"));
    UiCheckbox* box = dynamic_cast<UiCheckbox*>(scene->FindByName("UiCheckbox"));
    ASSERT_TRUE(textButton && button && box && button->GetLabel());
    const int labelLeft = button->GetLabel()->GetLeft();
    textButton->SetText("a much longer text");
    button->SetText("a much longer text");
    box->SetText("a much longer text");
    // The scene text asks for a width of 40, but the text button has 30 and the check box 43, both
    // left from the load. A longer text must not alter them while there is no font to measure it,
    // though the text itself is still stored.
    EXPECT_EQ(textButton->GetWidth(), 30);
    EXPECT_EQ(textButton->GetText(), "a much longer text");
    EXPECT_EQ(button->GetLabel()->GetLeft(), labelLeft);
    EXPECT_EQ(button->GetLabel()->GetText(), "a much longer text");
    EXPECT_EQ(box->GetWidth(), 43);

    EXPECT_EQ(dynamic_cast<UiLabel*>(scene->FindByName("UiLabel"))->GetTextWidth(), 0);
    EXPECT_EQ(dynamic_cast<UiLabel*>(scene->FindByName("UiLabel"))->GetLineHeight(), 0);
    EXPECT_EQ(dynamic_cast<UiTextArea*>(scene->FindByName("UiTextArea"))->GetWrappedHeight(), 0);
    EXPECT_EQ(dynamic_cast<UiBulletText*>(scene->FindByName("UiBulletText"))->Layout(), 0);
    UiScrollingText* scrolling = dynamic_cast<UiScrollingText*>(scene->FindByName("UiScrollingText"));
    ASSERT_NE(scrolling, nullptr);
    // The offset grows by one per unit of time here: 10 after the first step, then 10 + 21 = 31.
    // That is past 30, so it returns to 0 and not to the remainder of 1.
    scrolling->Update(10.0f);
    EXPECT_FLOAT_EQ(scrolling->GetOffset(), 10.0f);
    scrolling->Update(21.0f); // past 30 + 0 leading per line: starts over
    EXPECT_FLOAT_EQ(scrolling->GetOffset(), 0.0f);

    device.Reset();
    // The children are rendered one by one and not through the scene's Draw(), so nothing the
    // scene does around its own drawing takes part.
    for (UiElement* child : scene->GetChildren())
    {
        child->Render();
    }
    EXPECT_EQ(device.Count("BindTexture") > 0, true); // images and skins still draw
    Exercise();
}

TEST_F(ElementBadDataTest, EmptyTextsAndZeroOrNegativeSizesAreHarmless)
{
    // The cases are no fields at all, zero sizes with an empty text, negative sizes, and a single
    // pixel with a text made of backslashes and asterisks. The doubled backslashes reach the scene
    // file as single ones.
    for (const char* fields : {"", "<width>0</width><height>0</height><text></text>",
                               "<width>-40</width><height>-30</height><text>abc def</text>",
                               "<width>1</width><height>1</height><text>\\*\\**\\***</text>"})
    {
        SCOPED_TRACE(fields);
        static int round = 0;
        // The counter gives every pass its own file name, sizes1.scn to sizes4.scn, so no pass
        // loads the text of an earlier one.
        UiScene* scene = LoadScene(SceneText(EveryKind(fields)), "sizes" + std::to_string(++round) + ".scn");
        ASSERT_NE(scene, nullptr);
        Draw(scene);
        Exercise();
        Draw(scene);
        UiCheckbox* box = dynamic_cast<UiCheckbox*>(scene->FindByName("UiCheckbox"));
        ASSERT_NE(box, nullptr);
        // The height is 9 in all four passes, whether the scene gives none, 0, -30 or 1: a check
        // box does not take its height from the scene text.
        EXPECT_EQ(box->GetHeight(), 9);
        ui->ClearScenes();
    }

    // A text area of no width still ends: one character a line.
    UiElement* area = UiFactory::GetInstance().Create("UiTextArea", true);
    area->SetText("abc de");
    // The five letters of "abc de" take a line each and the space takes none, which gives five
    // lines and, in the draw below, five quads.
    EXPECT_EQ(dynamic_cast<UiTextArea*>(area)->GetWrappedHeight(), 5 * kLeading);
    EXPECT_EQ(Draw(area).size(), 5u);
}

// Places and sizes near the int limits (a damaged scene) are kept within the largest
// window, every kind draws no more than the screen holds and handles events without an
// overflow; a check box sized by a text far wider than any window is as wide as one.
TEST_F(ElementBadDataTest, PlacesAndSizesNearTheIntLimitsAreKeptToAWindow)
{
    // The first two cases use the ends of the 32-bit int range, where left plus width would
    // overflow if added unchecked. In the last, 99999999999 does not fit such an int at all, so
    // reading the number is tested too.
    for (const char* fields : {"<left>2147483647</left><top>2147483647</top><width>2147483647</width>"
                               "<height>2147483647</height><text>abc</text>",
                               "<left>-2147483648</left><top>-2147483648</top><width>2147483647</width>"
                               "<height>2147483647</height><text>abc</text>",
                               "<left>-99999</left><top>-99999</top><width>-2147483648</width>"
                               "<height>99999999999</height><text>abc</text>"})
    {
        SCOPED_TRACE(fields);
        static int round = 0;
        UiScene* scene = LoadScene(SceneText(EveryKind(fields)), "limits" + std::to_string(++round) + ".scn");
        ASSERT_NE(scene, nullptr);
        for (const char* kind : kKinds)
        {
            const UiElement* element = scene->FindByName(kind);
            ASSERT_NE(element, nullptr) << kind;
            for (int value : {element->GetLeft(), element->GetTop(), element->GetWidth(), element->GetHeight()})
            {
                EXPECT_LE(std::abs(value), UiElement::kMaxExtent) << kind;
            }
        }
        const size_t drawn = Draw(scene).size();
        // This is a rough ceiling and not an exact count. It fails if the number of quads follows
        // the size of an element, as with tiles laid over its whole extent, and not the size of
        // the screen.
        EXPECT_LT(drawn, 20000u);
        Exercise();
        Draw(scene);
        ui->ClearScenes();
    }

    Write("res/ui/wide.fnt", "<Font><image>ui.tga</image><default-width>8192</default-width>"
                             "<default-height>9</default-height><glyphs><glyph><code>a</code></glyph>"
                             "<glyph><code>nbsp;</code></glyph></glyphs></Font>");
    UiScene* scene = LoadScene("<Scene><skin>ui.skn</skin><font>wide.fnt</font><elements>"
                               "<element><type>UiCheckbox</type><name>box</name></element></elements></Scene>",
                               "wide.scn");
    ASSERT_NE(scene, nullptr);
    UiCheckbox* box = dynamic_cast<UiCheckbox*>(scene->FindByName("box"));
    ASSERT_NE(box, nullptr);
    // SetText() measures with the factory's current font, so the wide font is made current before
    // the text is set.
    UiFactory::GetInstance().SetCurrentFont(UiFactory::GetInstance().GetFont("wide.fnt"));
    // 300000 letters of width 8192 come to 2457600000, more than the 2147483647 a 32-bit int
    // holds. The sum therefore has to be limited while it is built up, or it would overflow before
    // it could be cut to the largest extent.
    box->SetText(std::string(300000, 'a'));
    EXPECT_EQ(UiElement::kMaxExtent, box->GetWidth());
}

TEST_F(ElementBadDataTest, ScrollingFarOrWithoutANumberShowsNothing)
{
    UiScrollingText* text =
        dynamic_cast<UiScrollingText*>(UiFactory::GetInstance().Create("UiScrollingText", true));
    ASSERT_NE(text, nullptr);
    text->SetHeight(50);
    text->SetWidth(50);
    text->SetLines(std::vector<UiScrollingText::Line>(3, UiScrollingText::Line{{0, "a"}}));
    // With looping off, an offset past the text is not meant to start over as it does in the test
    // without a font.
    text->SetLoop(false);
    // None of these values fits an int, and converting such a float to int is undefined in C++.
    // The range has to be checked while the offset is still a float, in a way that also catches
    // NaN, for which every ordered comparison is false.
    for (float offset :
         {1.0e20f, -1.0e20f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        text->SetOffset(offset);
        EXPECT_TRUE(Draw(text).empty()) << offset;
        text->Update(1.0f);
    }
    // Here the offset starts as a plain 10 and turns into NaN only inside Update(), through the
    // speed, so checking the value given to SetOffset() would not be enough.
    text->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    text->SetOffset(10.0f);
    text->Update(1.0f);
    EXPECT_TRUE(Draw(text).empty());
}

TEST_F(ElementBadDataTest, ControlsWhoseFixedChildrenWereTakenAwayStaySafe)
{
    UiScene* scene = LoadScene(SceneText(EveryKind("<width>40</width><height>30</height><text>abc</text>")));
    ASSERT_NE(scene, nullptr);
    UiButton* button = dynamic_cast<UiButton*>(scene->FindByName("UiButton"));
    UiCheckbox* box = dynamic_cast<UiCheckbox*>(scene->FindByName("UiCheckbox"));
    UiSlider* slider = dynamic_cast<UiSlider*>(scene->FindByName("UiSlider"));
    UiSliderNub* lonely = dynamic_cast<UiSliderNub*>(scene->FindByName("UiSliderNub"));
    ASSERT_TRUE(button && box && slider && lonely && slider->GetNub());
    // A knob read on its own has no slider and draws nothing.
    EXPECT_EQ(lonely->GetSlider(), nullptr);
    EXPECT_TRUE(Draw(lonely).empty());

    // The pointer is kept because GetLabel() gives null once the child is removed. RemoveChild()
    // only detaches: the label is still readable below, and the test deletes it at the end.
    UiElement* label = button->GetLabel();
    button->RemoveChild(label);
    EXPECT_EQ(button->GetLabel(), nullptr);
    button->SetText("other");
    // The old text shows that the button no longer writes to a label it has lost.
    EXPECT_EQ(label->GetText(), "abc");
    UiElement* boxLabel = box->GetLabel();
    box->RemoveChild(boxLabel);
    UiSliderNub* nub = slider->GetNub();
    slider->RemoveChild(nub);
    EXPECT_EQ(slider->GetNub(), nullptr);
    EXPECT_EQ(nub->GetSlider(), nullptr);
    Draw(scene);
    // A control without its fixed child has to be copied as it is, so a clone has no children and
    // does not get a new label or knob.
    UiElement* clones[] = {button->Clone(), box->Clone(), slider->Clone()};
    for (UiElement* clone : clones)
    {
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetChildCount(), 0u);
        scene->AddChild(clone);
    }
    Draw(scene);

    // A knob that dies first leaves its slider without one.
    UiSlider* other = dynamic_cast<UiSlider*>(UiFactory::GetInstance().Create("UiSlider", true));
    ASSERT_NE(other, nullptr);
    UiSliderNub* dying = other->GetNub();
    UiFactory::GetInstance().Release(dying);
    // The knob is still a child of the slider when it is deleted, so its destructor has to clear
    // both the slider's knob pointer and its entry in the child list. Otherwise the draw below
    // would follow a dangling pointer.
    delete dying;
    EXPECT_EQ(other->GetNub(), nullptr);
    EXPECT_EQ(other->GetChildCount(), 0u);
    scene->AddChild(other);
    Draw(scene);

    // The cast gives the braced list a single element type, as the two labels are held as
    // UiElement pointers and the knob is not. These three have no parent left to delete them.
    for (UiElement* orphan : {label, boxLabel, static_cast<UiElement*>(nub)})
    {
        UiFactory::GetInstance().Release(orphan);
        orphan->ReleaseTree();
        delete orphan;
    }
}

TEST_F(ElementBadDataTest, WithoutGraphicsOrUiSystemNothingIsDrawnOrSent)
{
    UiScene* scene = LoadScene(SceneText(EveryKind("<width>40</width><height>30</height><text>abc</text>")));
    ASSERT_NE(scene, nullptr);
    graphics.reset();
    // The device outlives the graphics object, so it is emptied first and any quad found
    // afterwards comes from this one draw.
    device.Reset();
    scene->Draw();
    EXPECT_TRUE(Quads().empty());

    // The UI system goes first; elements that die later must not reach for it.
    ui->ClearScenes();
    ui.reset();
    UiFactory& factory = UiFactory::GetInstance();
    std::vector<UiElement*> loose;
    for (const char* kind : kKinds)
    {
        UiElement* element = factory.Create(kind, true);
        ASSERT_NE(element, nullptr);
        element->SetWidth(20);
        element->SetHeight(20);
        element->SetActive(true);
        UiEventArgs args = UiEventArgs::Mouse(5, 5, 1, false);
        for (int code = 0; code <= 9; ++code)
        {
            // Except for Activate, every code gets the same mouse arguments, even where it stands
            // for a key or focus event, so handlers also meet arguments of another sort than they
            // expect. Both the element's own handler and the dispatch are called, with no UI
            // system behind them.
            element->OnUiEvent(code, code == UiEventCode::Activate ? nullptr : &args);
            element->DispatchEvent(code, code == UiEventCode::Activate ? nullptr : &args);
        }
        element->SetActive(false);
        loose.push_back(element);
    }
    // Deleted without a release, as the factory does at exit.
    for (UiElement* element : loose)
    {
        // ReleaseTree() is left out here, so the delete has to cope with an element whose tree was
        // not released, and with the UI system already gone.
        factory.Release(element);
        delete element;
    }
}

} // namespace
} // namespace ElementTest

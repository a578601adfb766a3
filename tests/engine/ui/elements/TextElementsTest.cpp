#include "engine/ui/elements/UiBulletText.h"
#include "engine/ui/elements/UiLabel.h"
#include "engine/ui/elements/UiScrollingText.h"
#include "engine/ui/elements/UiTextArea.h"
#include "engine/world/render/Font.h"
#include "tests/engine/ui/elements/ElementTestSupport.h"

#include <gtest/gtest.h>

namespace ElementTest
{
namespace
{

class TextElementsTest : public ElementFixture
{
protected:
    template <class T> T* Find(UiElement* scene, const char* name)
    {
        T* element = dynamic_cast<T*>(scene != nullptr ? scene->FindByName(name) : nullptr);
        EXPECT_NE(element, nullptr) << name;
        return element;
    }

    // Left edges of the quads drawn, in order.
    static std::vector<float> Lefts(const std::vector<Quad>& quads)
    {
        std::vector<float> lefts;
        for (const Quad& quad : quads)
        {
            lefts.push_back(quad.left);
        }
        return lefts;
    }
};

TEST_F(TextElementsTest, LabelsAlignOnTheirLeftEdgeWhateverTheirWidth)
{
    UiScene* scene = LoadScene(
        SceneText("<element><type>UiLabel</type><name>c</name><left>128</left><top>10</top><width>7</width>"
                  "<text>abcd</text><align>center</align>"
                  "<color><r>255</r><g>0</g><b>0</b><a>10</a></color></element>"
                  "<element><name>r</name><left>128</left><text>abcd</text><align>right</align></element>"
                  "<element><name>l</name><left>128</left><text>ab</text><align>Center</align></element>"));
    UiLabel* centred = Find<UiLabel>(scene, "c");
    UiLabel* right = Find<UiLabel>(scene, "r"); // the type carries over from the entry before
    UiLabel* left = Find<UiLabel>(scene, "l");
    ASSERT_TRUE(centred && right && left);
    EXPECT_EQ(left->GetAlignment(), UiAlign::Left); // the file form compares exactly

    centred->SetOpacity(0.5f);
    std::vector<Quad> quads = Draw(centred);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(Lefts(quads), (std::vector<float>{108, 118, 128, 138}));
    EXPECT_EQ(quads[0].top, 10.0f);
    // The label's colour with its opacity, not the colour's alpha.
    EXPECT_FLOAT_EQ(quads[0].color[0], 1.0f);
    EXPECT_FLOAT_EQ(quads[0].color[1], 0.0f);
    EXPECT_FLOAT_EQ(quads[0].color[3], 0.5f);

    EXPECT_EQ(Draw(right).front().left, 88.0f);
    EXPECT_EQ(Draw(left).front().left, 128.0f);

    EXPECT_EQ(centred->GetTextWidth(), 40);
    EXPECT_EQ(centred->GetTextRight(), 168);
    EXPECT_EQ(centred->GetLineHeight(), kLeading);
    EXPECT_EQ(centred->GetTextBottom(), 10 + kLeading);

    UiLabel* clone = dynamic_cast<UiLabel*>(centred->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetAlignment(), UiAlign::Center);
    EXPECT_EQ(clone->GetText(), "abcd");
    scene->AddChild(clone);
}

TEST_F(TextElementsTest, TextAreasWrapLineByLineAndAlignEachLine)
{
    UiScene* scene = LoadScene(SceneText(
        "<element><type>UiTextArea</type><name>a</name><left>20</left><top>30</top><width>50</width>"
        "<height>5</height><text>abc def ghi</text><align>center</align>"
        "<color><r>0</r><g>255</g><b>0</b><a>128</a></color></element>"
        "<element><type>UiTextArea</type><name>r</name><width>50</width><align>right</align></element>"
        "<element><type>UiTextArea</type><name>e</name><width>50</width></element>"));
    UiTextArea* area = Find<UiTextArea>(scene, "a");
    UiTextArea* right = Find<UiTextArea>(scene, "r");
    UiTextArea* empty = Find<UiTextArea>(scene, "e");
    ASSERT_TRUE(area && right && empty);

    // Three lines of three letters; each centred: 20 + 25 - 15.
    const std::vector<Quad> quads = Draw(area);
    ASSERT_EQ(quads.size(), 9u);
    for (int line = 0; line < 3; ++line)
    {
        EXPECT_EQ(quads[line * 3].left, 30.0f) << line;
        EXPECT_EQ(quads[line * 3].top, 30.0f + line * kLeading) << line; // runs below the rectangle
    }
    EXPECT_FLOAT_EQ(quads[0].color[1], 1.0f);
    EXPECT_NEAR(quads[0].color[3], 128.0f / 255.0f, 1e-6); // the colour's own alpha
    EXPECT_EQ(area->GetWrappedHeight(), 3 * kLeading);

    // Empty lines are skipped as whitespace; right lines end at the right edge.
    right->SetText("ab\n\ncd");
    const std::vector<Quad> lines = Draw(right);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].left, 30.0f);
    EXPECT_EQ(lines[2].top, static_cast<float>(kLeading));
    EXPECT_EQ(right->GetWrappedHeight(), 2 * kLeading);

    EXPECT_EQ(empty->GetWrappedHeight(), 0);
    EXPECT_TRUE(Draw(empty).empty());
}

class ScrollingTextTest : public TextElementsTest
{
protected:
    UiScrollingText* Load(const std::string& fields)
    {
        // Each load its own file: templates are cached by file name.
        UiScene* scene = LoadScene(
            SceneText("<element><type>UiScrollingText</type><name>s</name>" + fields + "</element>"),
            "scroll" + std::to_string(++loads_) + ".scn");
        return Find<UiScrollingText>(scene, "s");
    }

    static std::string Lines(int count)
    {
        std::string text = "<format>";
        for (int i = 0; i < count; ++i)
        {
            text += "<line><left>a</left></line>";
        }
        return text + "</format>";
    }

private:
    int loads_ = 0;
};

TEST_F(ScrollingTextTest, ReadsLinesOfAlignedSegments)
{
    UiScrollingText* text = Load("<speed>12.5</speed><loop>False</loop><format>"
                                 "<ignored/><line><left>ab</left><right>cd</right></line><line/>"
                                 "<row><CENTER>x</CENTER><other>y</other></row></format>");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->GetSpeed(), 12.5f);
    EXPECT_FALSE(text->GetLoop());
    const std::vector<UiScrollingText::Line>& lines = text->GetLines();
    ASSERT_EQ(lines.size(), 3u); // from the first "line" on, every sibling is a line
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][0].alignment, UiAlign::Left);
    EXPECT_EQ(lines[0][0].text, "ab");
    EXPECT_EQ(lines[0][1].alignment, UiAlign::Right);
    EXPECT_TRUE(lines[1].empty());
    ASSERT_EQ(lines[2].size(), 2u);
    EXPECT_EQ(lines[2][0].alignment, UiAlign::Center); // segment tags ignore case
    EXPECT_EQ(lines[2][1].alignment, UiAlign::Left);

    UiScrollingText* defaults = Load("");
    ASSERT_NE(defaults, nullptr);
    EXPECT_FLOAT_EQ(defaults->GetSpeed(), 1.0f);
    EXPECT_TRUE(defaults->GetLoop());
    EXPECT_TRUE(defaults->GetLines().empty());
}

TEST_F(ScrollingTextTest, ScrollsOnlyOnceActivatedAndLoopsPastTheLastLine)
{
    UiScrollingText* text = Load("<height>100</height><speed>10</speed>" + Lines(10));
    ASSERT_NE(text, nullptr);
    // The scene on the stack is active, so its text joined the updates exactly once.
    EXPECT_TRUE(ui->HasUpdatable(text));
    text->SetActive(false);
    text->SetActive(true);
    ui->Update(0.5f);
    EXPECT_FLOAT_EQ(text->GetOffset(), 5.0f); // updated once a frame: registered once
    ui->RemoveUpdatable(text);
    text->SetActive(true);
    EXPECT_FALSE(ui->HasUpdatable(text)); // only the first activation registers
    text->SetOffset(0.0f);

    // 100 + 10 lines of 12: the restart comes once the offset passes 220.
    text->Update(22.0f);
    EXPECT_FLOAT_EQ(text->GetOffset(), 220.0f);
    text->Update(0.05f);
    EXPECT_FLOAT_EQ(text->GetOffset(), 0.0f);

    text->SetLoop(false);
    text->Update(30.0f);
    EXPECT_FLOAT_EQ(text->GetOffset(), 300.0f);

    // The clone takes the offset and joins the updates at its own first activation.
    UiScrollingText* clone = dynamic_cast<UiScrollingText*>(text->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->GetOffset(), 300.0f);
    EXPECT_EQ(clone->GetLines().size(), 10u);
    EXPECT_TRUE(clone->IsRegisterPending());
    clone->SetActive(true);
    EXPECT_TRUE(ui->HasUpdatable(clone));
    // Releasing leaves the updates, so nothing updates a dead element.
    clone->ReleaseTree();
    EXPECT_FALSE(ui->HasUpdatable(clone));
    delete clone;
}

TEST_F(ScrollingTextTest, LinesRiseFromTheBottomEdgeClippedAtBothEdges)
{
    UiScrollingText* text = Load("<left>10</left><top>20</top><width>100</width><height>50</height>"
                                 "<format><line><left>a</left><right>bc</right></line>"
                                 "<line><left>d</left></line></format>");
    ASSERT_NE(text, nullptr);
    // At offset 0 the first line starts at the bottom edge: nothing shows.
    EXPECT_TRUE(Draw(text).empty());

    // Five pixels up: the first line shows its top five rows, cut at the bottom edge.
    text->SetOffset(5.0f);
    std::vector<Quad> quads = Draw(text);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].left, 10.0f);
    EXPECT_EQ(quads[0].top, 65.0f);
    EXPECT_EQ(quads[0].bottom, 70.0f);
    EXPECT_EQ(quads[2].right, 110.0f); // the right segment ends at the right edge
    EXPECT_EQ(quads[1].left, 90.0f);

    // The first line now reaches above the top edge by 4 pixels: its top is cut away.
    text->SetOffset(50.0f + 4.0f);
    quads = Draw(text);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].top, 20.0f);
    EXPECT_EQ(quads[0].bottom, 26.0f); // y + 10 of glyph height; clip bottom y + leading = 28
    EXPECT_FLOAT_EQ(quads[0].sourceY, 50.0f + 4.0f);
    // The second line lies wholly inside: drawn whole.
    EXPECT_EQ(quads[3].top, 28.0f);
    EXPECT_EQ(quads[3].Height(), 10.0f);

    // Scrolled away entirely.
    text->SetOffset(50.0f + 2 * kLeading);
    EXPECT_TRUE(Draw(text).empty());
}

TEST_F(ScrollingTextTest, CentredSegmentsOfClippedLinesAreNotClippedSideways)
{
    UiScrollingText* text =
        Load("<width>30</width><height>50</height><format>"
             "<line><left>abcdef</left><center>abcdef</center><right>abcdef</right></line>"
             "</format>");
    ASSERT_NE(text, nullptr);
    text->SetOffset(5.0f); // clipped at the bottom edge
    const std::vector<Quad> quads = Draw(text);
    // The left segment is cut to the 30 pixels; the centred one and everything after it
    // in the line draw all six letters.
    EXPECT_EQ(quads.size(), 3u + 6u + 6u);
    for (const Quad& quad : quads)
    {
        EXPECT_EQ(quad.bottom, 50.0f);
    }
    // The centred segment is centred on the middle: 15 - 30.
    EXPECT_EQ(quads[3].left, -15.0f);
}

TEST_F(TextElementsTest, BulletTextDrawsBulletsAndHangingIndents)
{
    UiScene* scene = LoadScene(SceneText(
        "<element><type>UiBulletText</type><name>b</name><left>5</left><top>7</top><width>49</width>"
        "<text>\\* aaa bbb</text><color><r>0</r><g>0</g><b>255</b><a>255</a></color></element>"));
    UiBulletText* bullets = Find<UiBulletText>(scene, "b");
    ASSERT_NE(bullets, nullptr);
    const std::vector<Quad> quads = Draw(bullets);
    // "* " (two glyphs), then "aaa" beside it and "bbb" under it.
    ASSERT_EQ(quads.size(), 2u + 3u + 3u);
    EXPECT_EQ(quads[0].left, 5.0f);
    EXPECT_EQ(quads[2].left, 5.0f + 14.0f);
    EXPECT_EQ(quads[2].top, 7.0f);
    EXPECT_EQ(quads[5].left, 5.0f + 14.0f);
    EXPECT_EQ(quads[5].top, 7.0f + kLeading);
    EXPECT_FLOAT_EQ(quads[0].color[2], 1.0f);
    EXPECT_EQ(bullets->Layout(), 2 * kLeading);

    bullets->SetText("");
    EXPECT_EQ(bullets->Layout(), 0);
    UiElement* clone = bullets->Clone();
    ASSERT_NE(dynamic_cast<UiBulletText*>(clone), nullptr);
    scene->AddChild(clone);
}

TEST_F(TextElementsTest, TextElementsTakeNoPartInEvents)
{
    UiScene* scene = LoadScene(SceneText(
        "<element><type>UiLabel</type><name>l</name><width>50</width><height>50</height></element>"
        "<element><type>UiTextArea</type><name>t</name><width>50</width><height>50</height></element>"
        "<element><type>UiBulletText</type><name>b</name><width>50</width><height>50</height></element>"
        "<element><type>UiScrollingText</type><name>s</name><width>50</width><height>50</height></element>"));
    ASSERT_NE(scene, nullptr);
    for (const char* name : {"l", "t", "b", "s"})
    {
        UiElement* element = scene->FindByName(name);
        ASSERT_NE(element, nullptr);
        Listener listener;
        for (const char* event : {"OnUiMouseDown", "OnUiMouseUp", "OnUiMouseEnter", "OnUiKeyDown"})
        {
            element->GetEvents().Subscribe(event, &listener);
        }
        UiEventArgs args = UiEventArgs::Mouse(5, 5, 1, false);
        for (int code = 0; code <= 9; ++code)
        {
            EXPECT_FALSE(element->OnUiEvent(code, code == 9 ? nullptr : &args)) << name << code;
        }
        EXPECT_FALSE(Mouse(UiEventCode::MouseDown, 5, 5));
        EXPECT_TRUE(listener.names.empty()) << name;
        for (const char* event : {"OnUiMouseDown", "OnUiMouseUp", "OnUiMouseEnter", "OnUiKeyDown"})
        {
            element->GetEvents().Unsubscribe(event, &listener);
        }
    }
}

} // namespace
} // namespace ElementTest

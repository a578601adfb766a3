// The levels' words as the player reads them: summaries on the level card, notices and
// dialogue lines, wrapped in the font and at the width they are drawn in.
#include "tests/game/actors/LevelDataFixture.h"

#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/elements/TextLayout.h"
#include "engine/world/render/Font.h"
#include "game/actors/objects/PopupComponent.h"
#include "game/flow/LevelInfo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Morv
{

namespace LevelDataTest
{

// The lines of a text, wrapped as a text area of that width wraps it, that hold a single
// word below or above other lines of the same paragraph: a word left alone on the last
// line of a notice reads as a slip. A paragraph is what a newline ends.
std::vector<std::string> LoneWordLines(const Font& font, const std::string& text, int width)
{
    std::vector<std::string> lone;
    size_t begin = 0;
    while (begin <= text.size())
    {
        const size_t end = std::min(text.find('\n', begin), text.size());
        const std::string paragraph = text.substr(begin, end - begin);
        const std::vector<TextLine> lines = WrapText(font, paragraph, width);
        for (const TextLine& line : lines)
        {
            std::string words =
                paragraph.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
            words.erase(words.find_last_not_of(' ') + 1);
            if (lines.size() > 1 && words.find(' ') == std::string::npos)
            {
                lone.push_back(words);
            }
        }
        begin = end + 1;
    }
    return lone;
}

// The text as the text area draws it, a line between brackets.
std::string AsDrawn(const Font& font, const std::string& text, int width)
{
    std::string drawn;
    for (const TextLine& line : WrapText(font, text, width))
    {
        drawn += "[" + text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)) + "]";
    }
    return drawn;
}

TEST_F(LevelData, EverySummaryWrapsOnTheLevelCardWithoutALoneWord)
{
    UiFactory& factory = UiFactory::GetInstance();
    UiScene* select = factory.CreateScene("level-select.scn");
    ASSERT_NE(nullptr, select);
    const UiElement* summary = select->FindByName("txa_summary");
    ASSERT_NE(nullptr, summary);
    ASSERT_NE(nullptr, select->GetFont());
    for (const std::string& id : game_->GetLevelList())
    {
        const ILevelInfo* info = game_->GetLevelInfoProvider().GetLevelInfo(id);
        ASSERT_NE(nullptr, info) << id;
        EXPECT_EQ(std::vector<std::string>(),
                  LoneWordLines(*select->GetFont(), info->GetSummary(), summary->GetWidth()))
            << id << ": " << AsDrawn(*select->GetFont(), info->GetSummary(), summary->GetWidth());
    }
    factory.DestroyScene(select);
}

// The lone-word check on texts made for it, in the level card's font and at its summary's
// width: a word alone below or above other lines of its paragraph is found, wherever the
// paragraph stands, and nothing else is.
TEST_F(LevelData, TheLoneWordCheckFindsAWordAloneOnItsLine)
{
    UiFactory& factory = UiFactory::GetInstance();
    UiScene* select = factory.CreateScene("level-select.scn");
    ASSERT_NE(nullptr, select);
    const UiElement* summary = select->FindByName("txa_summary");
    ASSERT_NE(nullptr, summary);
    ASSERT_NE(nullptr, select->GetFont());
    const Font& font = *select->GetFont();
    const int width = summary->GetWidth();
    // Words added until the last one wraps onto a line of its own.
    std::string alone = "Stone";
    while (WrapText(font, alone, width).size() < 2)
    {
        alone += " stone";
    }
    ASSERT_EQ(2u, WrapText(font, alone, width).size());
    ASSERT_EQ("stone]", AsDrawn(font, alone, width).substr(AsDrawn(font, alone, width).rfind('[') + 1));
    struct Case
    {
        std::string text;
        std::vector<std::string> lone;
    };
    const Case cases[] = {
        {alone, {"stone"}},
        {alone + " and then some", {}},
        {alone + "\nA second paragraph follows.", {"stone"}},
        {"A first paragraph.\n" + alone, {"stone"}},
        {"Careful!", {}},
        {"Left.\nRight.", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(AsDrawn(font, c.text, width));
        EXPECT_EQ(c.lone, LoneWordLines(font, c.text, width));
    }
    factory.DestroyScene(select);
}

// Every notice as its trigger shows it, and every line of every dialogue as the dialogue
// lays it out beside its portrait, read in the font and at the width they are drawn in.
TEST_P(EachLevel, EveryNoticeAndDialogueLineWrapsWithoutALoneWord)
{
    PlayLevel(GetParam());
    const auto topScene = [this]() -> UiScene*
    {
        const std::vector<UiElement*> scenes = ui_->GetScenes();
        return scenes.empty() ? nullptr : dynamic_cast<UiScene*>(scenes.back());
    };
    const auto expectWhole = [](const UiScene& scene, const UiElement& area)
    {
        ASSERT_NE(nullptr, scene.GetFont()) << scene.GetName();
        EXPECT_EQ(std::vector<std::string>(),
                  LoneWordLines(*scene.GetFont(), area.GetText(), area.GetWidth()))
            << AsDrawn(*scene.GetFont(), area.GetText(), area.GetWidth());
    };

    std::vector<GSlotMapKey> keys;
    objects_->FindObjectsWithComponent(PopupComponent::kTypeId, keys);
    for (const GSlotMapKey& key : keys)
    {
        GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object);
        PopupComponent* popup = object->GetComponent<PopupComponent>(PopupComponent::kTypeId);
        SCOPED_TRACE(popup->title);
        if (popup->text.empty())
        {
            continue;
        }
        UiElement* below = ui_->GetScenes().empty() ? nullptr : ui_->GetScenes().back();
        ASSERT_TRUE(popup->Show());
        ASSERT_TRUE(FramesUntil(5, [&] { return topScene() != nullptr && topScene() != below; }));
        const UiElement* area = topScene()->FindByName(popup->textElement);
        ASSERT_NE(nullptr, area);
        expectWhole(*topScene(), *area);
        ui_->RequestPop();
        ASSERT_TRUE(FramesUntil(10, [&] { return !core_->IsPaused(); })) << "the notice never closed";
    }

    // Dialogues in turn; the one that ends the game, and the level with it, last.
    keys.clear();
    objects_->FindObjectsWithComponent(MonologueActivatorComponent::kTypeId, keys);
    std::stable_partition(keys.begin(), keys.end(),
                          [this](const GSlotMapKey& key)
                          {
                              const GameObject* object = objects_->GetObject(key);
                              return object != nullptr && !EndsTheGame(*object);
                          });
    for (const GSlotMapKey& key : keys)
    {
        GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object) << "a dialogue's object went before its turn";
        auto* activator =
            object->GetComponent<MonologueActivatorComponent>(MonologueActivatorComponent::kTypeId);
        SCOPED_TRACE(activator->script);
        if (activator->script.empty())
        {
            continue;
        }
        activator->OnDelayedMonologue();
        ASSERT_TRUE(
            FramesUntil(5, [&] { return topScene() != nullptr && topScene()->GetName() == "monologue"; }));
        const Monologue* script = GetMonologueRegistry()->Find(activator->script);
        ASSERT_NE(nullptr, script);
        // Return after Return, each line read as it comes up.
        int read = 0;
        std::string last;
        for (int i = 0; i < 120 * script->GetLineCount() && topScene() != nullptr &&
                        topScene()->GetName() == "monologue";
             ++i)
        {
            const UiElement* area = topScene()->FindByName("txa_text");
            ASSERT_NE(nullptr, area);
            if (area->GetText() != last)
            {
                last = area->GetText();
                ++read;
                expectWhole(*topScene(), *area);
            }
            Key(SDLK_RETURN, i % 6 < 3);
            core_->RunFrame();
        }
        Key(SDLK_RETURN, false);
        EXPECT_EQ(script->GetLineCount(), read) << "lines not read";
        Frames(2);
    }
}

} // namespace LevelDataTest

} // namespace Morv

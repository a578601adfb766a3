/*
 * Checks the dialogue handler, which steps through a script's lines on confirm keys, lays out the
 * pop-up for each line, and at the end pops the scene and sends the script's end event. Each test
 * writes and registers a script, writes the scene whose hidden element names it, opens the scene
 * and sends keys. Time comes from a counter that the tests set by hand, since confirm keys are
 * refused for a short while after opening. The fixture records end events, so tests can tell a
 * script that ran out or was cancelled from one that never started.
 */
#include "game/flow/scenes/ShMonologueHandler.h"

#include "engine/core/ResourceManager.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/elements/UiImage.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/TileSet.h"
#include "game/flow/MonologueRegistry.h"
#include "tests/game/flow/scenes/SceneTestSupport.h"

namespace SceneTest
{
namespace
{

using Morv::ShMonologueHandler;
using Tamrik::UiElement;

// At namespace scope so that the timer function, a lambda without captures, can read it.
uint64_t g_milliseconds = 0;

class ShMonologueTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        g_milliseconds = 0;
        // 1000 counts per second, so one count is one millisecond. Set before any scene opens, so
        // that the guard time is measured from 0.
        ShMonologueHandler::SetTimerCounter([] { return g_milliseconds; }, 1000);
        core->GetEvents().Subscribe("OnTalkOver", &recorder);
    }

    void TearDown() override
    {
        // Takes the test's counter away again, so it doesn't stay in place for later tests.
        ShMonologueHandler::SetTimerCounter(nullptr, 0);
        SceneFixture::TearDown();
        // Released after the base fixture is torn down, since scene elements may still refer to a
        // portrait's animation.
        resources.reset();
    }

    // A portrait animation of one size x size frame, kept by a resource manager.
    void AddPortrait(const std::string& name, int size)
    {
        // Created on the first portrait only, so tests that show none run without a resource
        // manager.
        if (!resources)
        {
            resources.reset(new Tamrik::ResourceManager());
        }
        Write("res/anims/" + name, name + ".ts 1 0 100");
        Tamrik::TileSet* tiles = new Tamrik::TileSet(size, size, 1, 1);
        resources->StoreResource(Tamrik::RenderResources::kTileSetKind, name + ".ts", tiles);
        Tamrik::Animation* animation = new Tamrik::Animation();
        ASSERT_TRUE(animation->Load("res/anims/" + name));
        animation->SetTileSet(tiles);
        resources->StoreResource(Tamrik::RenderResources::kAnimationKind, name, animation);
    }

    static std::string Line(const std::string& image, const std::string& alignment, const std::string& text)
    {
        return "<scene><portrait><image>" + image + "</image><alignment>" + alignment +
               "</alignment></portrait><text>" + text + "</text></scene>";
    }

    // Registers the script under a name of its own (the registry lives as long as the
    // program) and writes the dialogue scene that names it.
    void WriteDialogue(const std::string& script, const std::string& lines, const std::string& elements = "")
    {
        // The file is written before its name is registered. Its end event is the one that the
        // fixture subscribes to and counts.
        Write("res/dialogue/" + script,
              "<?xml version=\"1.0\"?>\n<dialogue>" + lines + "<at-end>OnTalkOver</at-end></dialogue>\n");
        ASSERT_NE(Morv::GetMonologueRegistry(), nullptr);
        Morv::GetMonologueRegistry()->Add(script);
        const std::string popup =
            Element("UiWindow", "wnd_popup", 28, 0, 200, 50,
                    "<elements>" + Element("UiImage", "img_portrait", 0, 0, 32, 32) +
                        Element("UiTextArea", "txa_text", 0, 0, 100, 20) + "</elements>");
        // A caller's own elements replace the whole default set, the script holder included, so a
        // test can leave out any part but must then name the script itself.
        WriteHandlerScene("dialogue.scn", "ShMonologueHandler",
                          elements.empty()
                              ? Element("UiHidden", "hdn_script", 0, 0, 0, 0, "<text>" + script + "</text>") +
                                    popup
                              : elements);
    }

    ShMonologueHandler* Open()
    {
        Push("dialogue.scn");
        return TopHandler<ShMonologueHandler>();
    }

    size_t EndsSent() const
    {
        size_t count = 0;
        for (const EventRecorder::Call& call : recorder.calls)
        {
            // The recorder may hold other events too, so only the end event is counted.
            count += call.name == "OnTalkOver" ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<Tamrik::ResourceManager> resources;
};

TEST_F(ShMonologueTest, ConfirmKeysWaitForTheGuardThenStepToTheEnd)
{
    WriteDialogue("three.mlg",
                  Line("none", "left", "One") + Line("none", "left", "Two") + Line("none", "left", "Three"));
    ShMonologueHandler* talk = Open();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(Find("txa_text")->GetText(), "One");

    // Ignored at 400 ms and accepted at 600 ms: the guard ends somewhere between the two.
    g_milliseconds = 400;
    for (unsigned key : {352u, 122u, 120u, 13u})
    {
        Key(key);
    }
    EXPECT_EQ(talk->GetLineIndex(), 0);

    g_milliseconds = 600;
    Key(13);
    EXPECT_EQ(Find("txa_text")->GetText(), "Two");
    // The clock still stands at 600, so this key comes no time after the last one and is accepted
    // all the same.
    Key(122); // later lines are not guarded
    EXPECT_EQ(Find("txa_text")->GetText(), "Three");
    Key(32); // not a confirm key
    EXPECT_EQ(talk->GetLineIndex(), 2);
    EXPECT_EQ(EndsSent(), 0u);

    // Confirming the last line ends the script: one pop and one event.
    Key(120);
    EXPECT_TRUE(talk->IsDone());
    EXPECT_EQ(ui->GetPopCount(), 1);
    EXPECT_EQ(EndsSent(), 1u);

    // The scene is still there after its pop request, so further keys reach a finished handler and
    // must not pop or send again.
    Key(120);
    Key(27);
    EXPECT_EQ(ui->GetPopCount(), 1);
    EXPECT_EQ(EndsSent(), 1u);
}

TEST_F(ShMonologueTest, CancelEndsTheScriptEvenDuringTheGuard)
{
    for (unsigned key : {27u, 353u})
    {
        // A name for each pass, because the registry keeps the first script.
        const std::string script = "cancel-" + std::to_string(key) + ".mlg";
        WriteDialogue(script, Line("none", "left", "One") + Line("none", "left", "Two"));
        // Both passes open dialogue.scn, so the old scene, the factory's contents, the push
        // request and the recorded events are cleared in between.
        ui->ClearScenes();
        Tamrik::UiFactory::GetInstance().Clear();
        ui->RequestPush("");
        recorder.calls.clear();
        // The pop count runs on through both passes, so the check is made against its value before
        // opening.
        const int pops = ui->GetPopCount();
        ShMonologueHandler* talk = Open();
        ASSERT_NE(talk, nullptr);
        Key(key);
        EXPECT_TRUE(talk->IsDone()) << key;
        EXPECT_EQ(ui->GetPopCount(), pops + 1);
        EXPECT_EQ(EndsSent(), 1u);
    }
}

TEST_F(ShMonologueTest, ThePopUpIsFittedAroundThePortraitAndTheText)
{
    struct Case
    {
        const char* image;
        const char* alignment;
        bool portraitShown;
        int portraitLeft;
        int textLeft;
        int textWidth;
        int height;
        bool mirrored; // the portraits look right: one on the right must face the text
    };
    // The pop-up is 200 wide with 10-pixel margins. A 32-pixel portrait on the left spans 10 to
    // 42, so the text starts at 52 and is 200 - 52 - 10 = 138 wide; on the right the portrait
    // starts at 200 - 10 - 32 = 158. The height is 32 + 20 with a portrait and the text's own 20
    // without. The repeated left case shows that mirroring is undone after a right one.
    const Case cases[] = {
        {"face", "left", true, 10, 52, 138, 52, false},
        {"face", "right", true, 158, 10, 138, 52, true},
        {"face", "center", true, 158, 10, 138, 52, true},
        {"face", "left", true, 10, 52, 138, 52, false},
        {"none", "left", false, 0, 10, 180, 20, false},
        {"none", "center", false, 0, 0, 180, 20, false},
    };
    AddPortrait("face", 32);
    std::string lines;
    for (const Case& c : cases)
    {
        lines += Line(c.image, c.alignment, "Words");
    }
    WriteDialogue("layout.mlg", lines);
    ShMonologueHandler* talk = Open();
    ASSERT_NE(talk, nullptr);
    // Past the guard, so each confirm key below moves on by one line.
    g_milliseconds = 1000;
    UiElement* portrait = Find("img_portrait");
    UiElement* text = Find("txa_text");
    UiElement* popup = Find("wnd_popup");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.image) + " " + c.alignment);
        EXPECT_EQ(talk->HasPortrait(), c.portraitShown);
        EXPECT_EQ(portrait->IsVisible(), c.portraitShown);
        // The rows without a portrait hold 0 only as a filler, so the position is compared just
        // when it is shown.
        if (c.portraitShown)
        {
            EXPECT_EQ(portrait->GetLeft(), c.portraitLeft);
        }
        EXPECT_EQ(text->GetLeft(), c.textLeft);
        EXPECT_EQ(text->GetWidth(), c.textWidth);
        EXPECT_EQ(popup->GetHeight(), c.height);
        // Centred on a height of 224: a 52-pixel pop-up has its top at 86, a 20-pixel one at 102.
        EXPECT_EQ(popup->GetTop(), (224 - c.height) / 2);
        EXPECT_EQ(static_cast<Tamrik::UiImage*>(portrait)->IsMirrored(), c.mirrored);
        Key(13);
    }
    EXPECT_TRUE(talk->IsDone());
}

TEST_F(ShMonologueTest, APortraitWithoutAnImageToShowIsLaidOutAsNone)
{
    struct Case
    {
        const char* name;
        const char* portrait; // inner XML of the line's portrait
        int textLeft;
    };
    // The alignment still counts without a picture: left keeps the text at 10, anything else puts
    // it at 0, and the width is 180 either way.
    const Case cases[] = {
        {"no image", "<alignment>left</alignment>", 10},
        {"empty image", "<image></image><alignment>right</alignment>", 0},
        {"unknown image", "<image>nobody</image><alignment>left</alignment>", 10},
    };
    // No line uses this portrait; it makes sure that a resource manager exists when the unknown
    // image is looked up.
    AddPortrait("face", 32);
    std::string lines;
    for (const Case& c : cases)
    {
        lines += std::string("<scene><portrait>") + c.portrait + "</portrait><text>Words</text></scene>";
    }
    WriteDialogue("faceless.mlg", lines);
    ShMonologueHandler* talk = Open();
    ASSERT_NE(talk, nullptr);
    g_milliseconds = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(talk->HasPortrait());
        EXPECT_FALSE(Find("img_portrait")->IsVisible());
        EXPECT_EQ(Find("txa_text")->GetLeft(), c.textLeft);
        EXPECT_EQ(Find("txa_text")->GetWidth(), 180);
        EXPECT_EQ(Find("wnd_popup")->GetHeight(), 20);
        Key(13);
    }
    EXPECT_TRUE(talk->IsDone());
}

TEST_F(ShMonologueTest, AnUnknownScriptPopsAtOnceWithoutAnEndEvent)
{
    // One script is registered, but the scene names another, so the lookup fails although the
    // registry isn't empty.
    WriteDialogue("known.mlg", Line("none", "left", "One"),
                  Element("UiHidden", "hdn_script", 0, 0, 0, 0, "<text>never-registered.mlg</text>"));
    ShMonologueHandler* talk = Open();
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(talk->IsDone());
    EXPECT_EQ(ui->GetPopCount(), 1);
    EXPECT_EQ(EndsSent(), 0u);
}

TEST_F(ShMonologueTest, WithoutTheScriptHolderNothingHappensAndOtherElementsMayBeMissing)
{
    // The script is registered, but no element names it, so it never starts: the handler neither
    // pops nor counts as done.
    WriteDialogue("holderless.mlg", Line("face", "left", "One"), Element("UiLabel", "lbl_other"));
    ShMonologueHandler* talk = Open();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(ui->GetPopCount(), 0);
    EXPECT_FALSE(talk->IsDone());
    // A key still closes the empty dialogue, once.
    Key(27);
    Key(27);
    EXPECT_EQ(ui->GetPopCount(), 1);
    // No script was running, so closing by key sends no end event.
    EXPECT_EQ(EndsSent(), 0u);

    ui->ClearScenes();
    Tamrik::UiFactory::GetInstance().Clear();
    // Only the script holder is there: both lines must be stepped through with no pop-up, portrait
    // or text element to fill.
    WriteDialogue("bare.mlg", Line("face", "right", "One") + Line("none", "left", "Two"),
                  Element("UiHidden", "hdn_script", 0, 0, 0, 0, "<text>bare.mlg</text>"));
    talk = Open();
    ASSERT_NE(talk, nullptr);
    g_milliseconds = 1000;
    // Two lines take two keys, and the end event is sent as usual.
    Key(13);
    Key(13);
    EXPECT_TRUE(talk->IsDone());
    EXPECT_EQ(EndsSent(), 1u);
}

} // namespace
} // namespace SceneTest

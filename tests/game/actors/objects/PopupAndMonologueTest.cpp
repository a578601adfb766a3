/*
 * Follows popup and monologue components from the trigger to the scene on screen. A touch or a
 * named call makes the component send OnPause and ask for a scene, which a later UI update pushes.
 * The fixture writes tiny scene files under res/ui, puts a UiSystem beside the world and records
 * the pause flags. Popups pause at once, while monologues wait for a deferred message, so their
 * tests pump message dispatch and UI update together. The UI factories are singletons shared by
 * the tests, so both setup and teardown empty them.
 */
#include "engine/core/EventTable.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/physics/TileCollider.h"
#include "game/actors/objects/CollisionTriggerComponent.h"
#include "game/actors/objects/MonologueActivatorComponent.h"
#include "game/actors/objects/PopupComponent.h"
#include "game/actors/objects/SwitchSinkComponent.h"
#include "tests/game/actors/objects/ObjectTestSupport.h"

#include <fstream>
#include <sys/stat.h>

using namespace Tamrik;
using namespace Morv;

namespace ObjectTest
{
namespace
{

// Remembers the pause flags sent on the event table.
class PauseRecorder : public IInvocable
{
public:
    // The overloads all end in the one taking a name and an ArgList, so a pause is noted whichever
    // form the sender uses. The result Variant is left untouched.
    bool Invoke(const char* name, const ArgList& args, Variant&) override { return Invoke(name, args); }
    bool Invoke(const char* name, const ArgList& args) override
    {
        // The flag is the first argument, so an OnPause without arguments is skipped rather than
        // read past the end of the list.
        if (std::string(name) == "OnPause" && !args.empty())
        {
            pauses.push_back(args[0].ToBool());
        }
        return true;
    }
    bool Invoke(const char* name, Variant&) override { return Invoke(name, EmptyArgs()); }
    bool Invoke(const char* name) override { return Invoke(name, EmptyArgs()); }

    std::vector<bool> pauses;
};

// The extra text goes in unescaped just before the closing tag, so it can carry further tags, such
// as a text or a whole nested elements list.
std::string Element(const std::string& type, const std::string& name, int top, int width, int height,
                    const std::string& extra = "")
{
    return "<element><type>" + type + "</type><name>" + name + "</name><left>0</left><top>" +
           std::to_string(top) + "</top><width>" + std::to_string(width) + "</width><height>" +
           std::to_string(height) + "</height>" + extra + "</element>";
}

// Glyphs 10 wide, lines 10 apart.
std::string FontText()
{
    std::string text = "<Font><default-width>10</default-width><default-height>10</default-height>"
                       "<default-baseline>0</default-baseline><default-trailing>0</default-trailing>"
                       "<default-kern>0</default-kern><leading>10</leading><glyphs>";
    // Only a to z get a glyph, and none sets its own size, so each takes the default width of 10
    // and line widths can be worked out by counting letters.
    for (char c = 'a'; c <= 'z'; ++c)
    {
        text += std::string("<glyph><code>") + c + "</code><x>0</x><y>0</y></glyph>";
    }
    return text + "</glyphs></Font>";
}

class PopupAndMonologueTest : public ObjectFixture
{
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        ::mkdir("res/ui", 0755);
        // Leftovers of an earlier test are removed before the builders are registered for this
        // one.
        UiFactory::GetInstance().Clear();
        UiEventHandlerFactory::GetInstance().DeleteCreated();
        RegisterUiBuilders();
        ui_.reset(new UiSystem());
        ui_->SetVisible(true);
        core_->GetEvents().Subscribe("OnPause", &pauses_);
    }

    void TearDown() override
    {
        // The event table was given the address of a fixture member, so it is taken off while
        // core_ is still there, before the base TearDown.
        core_->GetEvents().Unsubscribe("OnPause", &pauses_);
        ui_->ClearScenes();
        UiFactory::GetInstance().Clear();
        UiEventHandlerFactory::GetInstance().DeleteCreated();
        ui_.reset();
        ObjectFixture::TearDown();
    }

    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    static void WriteScene(const std::string& file, const std::string& elements)
    {
        Write("res/ui/" + file, "<?xml version=\"1.0\"?>\n<scene><font>tiny.fnt</font><elements>" + elements +
                                    "</elements></scene>\n");
    }

    // The popup template: a 100-wide window with margins only, a title and a text area.
    static void WritePopupTemplate(const std::string& file, bool withWindow = true)
    {
        Write("res/ui/tiny.fnt", FontText());
        // The text area starts with height 0 and the window with 40, so growth of the window comes
        // from the title and the wrapped text alone. The 80-wide text area sets where lines break.
        const std::string children = Element("UiLabel", "lbl_title", 5, 80, 12, "<text>Designed</text>") +
                                     Element("UiTextArea", "txa_text", 20, 80, 0);
        WriteScene(file, withWindow ? Element("UiWindow", "win_popup", 0, 100, 40,
                                              "<elements>" + children + "</elements>")
                                    : children);
    }

    // The scene the next UI update pushes (none when nothing was requested).
    UiElement* Pushed()
    {
        // The count is compared because an older scene may still be on top; without it, that scene
        // would be taken for a new one.
        const size_t before = ui_->GetSceneCount();
        ui_->Update(0.0f);
        return ui_->GetSceneCount() > before ? ui_->GetTopScene() : nullptr;
    }

    void DispatchMessages()
    {
        // The receiver is looked up by key at dispatch time, not when the message was queued, so a
        // message may outlive the object it was meant for.
        core_->GetDeferredMessages().Dispatch([](const GSlotMapKey& key) -> IInvocable*
                                              { return GameObjectManager::Find(key); });
    }

    std::unique_ptr<UiSystem> ui_;
    PauseRecorder pauses_;
};

// Sets the fields directly, so a test can build a popup without a property list. The caller passes
// the new component on to Make.
PopupComponent* NewPopup(const std::string& templateName, const std::string& title, const std::string& text)
{
    PopupComponent* popup = new PopupComponent();
    popup->templateName = templateName;
    popup->title = title;
    popup->text = text;
    return popup;
}

TEST_F(PopupAndMonologueTest, TriggerAreaShowsTheNoticeFittedAndCentredOverThePausedGame)
{
    WritePopupTemplate("notice.scn");
    GameObject* player = MakePlayer();
    // Each word is 7 letters, or 70 units. Two words need at least 140 and the text area is 80
    // wide, so every word gets its own line, three in all.
    Properties properties{{"popup-template", "notice.scn"}, {"popup-text", "aaaaaaa bbbbbbb ccccccc"}};
    GameObject* area =
        Make("sign", 0.0f, 0.0f,
             {new TileCollider(), new PopupComponent(), new CollisionTriggerComponent(clock_.MakeTimer())},
             &properties);
    // A contact is used instead of a direct call, so the collision trigger has to pass it on to
    // the popup.
    Touch(area, player);

    // The pause is already there before Pushed runs the UI update, so it is sent during the touch
    // itself.
    EXPECT_EQ(pauses_.pauses, (std::vector<bool>{true}));
    UiElement* scene = Pushed();
    ASSERT_NE(scene, nullptr);
    UiElement* window = scene->FindByName("win_popup");
    ASSERT_NE(window, nullptr);
    // Three wrapped lines of leading 10; the title was left as designed and adds nothing.
    EXPECT_EQ(window->GetHeight(), 40 + 30);
    // The fitted height decides the position: (224 - 70) / 2 = 77, whereas the designed height of
    // 40 would give 92.
    EXPECT_EQ(window->GetTop(), (224 - 70) / 2);
    EXPECT_EQ(scene->FindByName("lbl_title")->GetText(), "Designed");
    EXPECT_EQ(scene->FindByName("txa_text")->GetText(), "aaaaaaa bbbbbbb ccccccc");
}

TEST_F(PopupAndMonologueTest, TitleAddsItsElementHeightAndEveryCallShowsANewNotice)
{
    WritePopupTemplate("notice.scn");
    GameObject* sign = Make("sign", 0.0f, 0.0f, {NewPopup("notice.scn", "Hello", "")});
    sign->Invoke("OnPopupTrigger");
    UiElement* first = Pushed();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FindByName("lbl_title")->GetText(), "Hello");
    // The empty text adds no line, so only the 12-high title counts: 40 + 12 = 52, which puts the
    // top at 86.
    EXPECT_EQ(first->FindByName("win_popup")->GetHeight(), 40 + 12);
    EXPECT_EQ(first->FindByName("win_popup")->GetTop(), (224 - 52) / 2);

    // The popup answers to this name as well as to OnPopupTrigger, and it has no limit of one
    // showing.
    sign->Invoke("OnTriggerTriggered");
    UiElement* second = Pushed();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // No false comes between the two flags, since nothing here closes the first notice.
    EXPECT_EQ(pauses_.pauses, (std::vector<bool>{true, true}));
}

TEST_F(PopupAndMonologueTest, PopupBadTemplatesShowNothingAndNeverLeaveTheGamePaused)
{
    WritePopupTemplate("bare.scn", false);
    // The flags are listed in the order expected. An empty list means the popup gave up before
    // pausing; true then false means it paused, failed to show the scene and released the game
    // again.
    struct Case
    {
        const char* templateName;
        std::vector<bool> pauses;
    } cases[] = {
        {"", {}},                       // no template: no pause at all
        {"missing.scn", {true, false}}, // no such file
        {"bare.scn", {true, false}},    // no window to fit
    };
    for (const Case& c : cases)
    {
        pauses_.pauses.clear();
        GameObject* sign = Make("sign", 0.0f, 0.0f, {NewPopup(c.templateName, "Title", "text")});
        sign->Invoke("OnPopupTrigger");
        // Pushed runs a UI update before the flags are compared, so a pause lifted only during
        // that update counts as well.
        EXPECT_EQ(Pushed(), nullptr) << c.templateName;
        EXPECT_EQ(pauses_.pauses, c.pauses) << c.templateName;
    }
    EXPECT_EQ(UiFactory::GetInstance().GetSceneCount(), 0u); // the unused clones were destroyed

    // Without a UI system nothing is shown either, and the pause is lifted.
    ui_->ClearScenes();
    ui_.reset();
    WritePopupTemplate("notice.scn");
    pauses_.pauses.clear();
    GameObject* sign = Make("sign", 0.0f, 0.0f, {NewPopup("notice.scn", "Title", "text")});
    sign->Invoke("OnPopupTrigger");
    EXPECT_EQ(pauses_.pauses, (std::vector<bool>{true, false}));
    // TearDown calls ClearScenes through ui_, so a UI system has to exist again before the test
    // ends.
    ui_.reset(new UiSystem());
}

TEST_F(PopupAndMonologueTest, PopupSettingsComeFromPropertiesOverThePrototype)
{
    PopupComponent prototype;
    prototype.templateName = "proto.scn";
    prototype.title = "Proto";
    // The object receives a clone because the prototype lives on the stack. The unique_ptr holds
    // the clone until release hands it to Make.
    std::unique_ptr<IComponent> copy(prototype.Clone());
    // Three sources meet here. popup-template is absent, so the prototype's proto.scn stays;
    // popup-title is present and replaces Proto; the text element is set by neither and keeps the
    // component's own txa_text.
    Properties properties{
        {"popup-title", "Placed"}, {"popup-title-element", "lbl_other"}, {"popup-text", ""}};
    GameObject* sign = Make("sign", 0.0f, 0.0f, {copy.release()}, &properties);
    PopupComponent* popup = sign->GetComponent<PopupComponent>(PopupComponent::kTypeId);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->templateName, "proto.scn");
    EXPECT_EQ(popup->title, "Placed");
    EXPECT_EQ(popup->titleElement, "lbl_other");
    EXPECT_EQ(popup->textElement, "txa_text");
    EXPECT_EQ(popup->text, "");
}

// Adds one scene with the hidden element hdn_script, where the activator writes the script name,
// and one without it for the failure case.
class MonologueTest : public PopupAndMonologueTest
{
protected:
    void SetUp() override
    {
        PopupAndMonologueTest::SetUp();
        WriteScene("monologue.scn", Element("UiHidden", "hdn_script", 0, 0, 0));
        WriteScene("plain.scn", Element("UiLabel", "lbl_x", 0, 10, 10));
    }

    MonologueActivatorComponent* NewActivator(const std::string& script,
                                              const std::string& scene = "monologue.scn")
    {
        MonologueActivatorComponent* activator = new MonologueActivatorComponent();
        activator->script = script;
        activator->scene = scene;
        return activator;
    }

    // Runs the frames' message dispatches and UI updates; answers the frame (1-based) in
    // which a scene was pushed, or 0.
    int FramesUntilPushed(int frames, UiElement** pushed)
    {
        // Dispatch comes before the UI update, so a message queued before this call is delivered
        // in frame 1. When no scene comes, pushed keeps its old value.
        for (int frame = 1; frame <= frames; ++frame)
        {
            DispatchMessages();
            if (UiElement* scene = Pushed())
            {
                *pushed = scene;
                return frame;
            }
        }
        return 0;
    }
};

TEST_F(MonologueTest, TriggerStartsTheDialogueOnceAFewFramesLater)
{
    GameObject* player = MakePlayer();
    Properties properties{{"mlg-activator-script", "intro.mlg"}};
    GameObject* area = Make("speaker", 0.0f, 0.0f,
                            {new TileCollider(), new MonologueActivatorComponent(),
                             new CollisionTriggerComponent(clock_.MakeTimer())},
                            &properties);
    Touch(area, player);
    area->Invoke("OnTriggerTriggered");  // a second touch in the same frame
    EXPECT_TRUE(pauses_.pauses.empty()); // nothing before the message arrives

    UiElement* scene = nullptr;
    // Two frames pass without a scene and the third brings it. The limit of 5 makes a late scene
    // show up as 4 or 5 instead of 0.
    EXPECT_EQ(FramesUntilPushed(5, &scene), 3);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->FindByName("hdn_script")->GetText(), "intro.mlg");
    EXPECT_EQ(pauses_.pauses, (std::vector<bool>{true}));

    area->Invoke("OnTriggerTriggered");
    EXPECT_EQ(FramesUntilPushed(5, &scene), 0); // at most once
    EXPECT_EQ(pauses_.pauses, (std::vector<bool>{true}));
}

TEST_F(MonologueTest, ASwitchSinkWithIdsGatesTheTrigger)
{
    // The id only has to make the sink's list non-empty. Its value is never matched here, because
    // the flips below go straight to the speaker.
    Properties properties{{"switch-sink-id", "4"}};
    GameObject* speaker =
        Make("speaker", 0.0f, 0.0f, {NewActivator("gate.mlg"), new SwitchSinkComponent()}, &properties);
    MonologueActivatorComponent* activator =
        speaker->GetComponent<MonologueActivatorComponent>(MonologueActivatorComponent::kTypeId);
    ASSERT_NE(activator, nullptr);
    ASSERT_FALSE(speaker->GetComponent<SwitchSinkComponent>(SwitchSinkComponent::kTypeId)->GetIds().empty());
    EXPECT_FALSE(activator->IsEnabled());

    UiElement* scene = nullptr;
    speaker->Invoke("OnTriggerTriggered");
    EXPECT_EQ(FramesUntilPushed(4, &scene), 0);
    EXPECT_FALSE(activator->IsTriggered()); // a disabled touch is not remembered

    // The last flip counts, so on followed by off leaves the activator disabled.
    activator->OnSwitchFlipped(GSlotMapKey(), true);
    activator->OnSwitchFlipped(GSlotMapKey(), false);
    speaker->Invoke("OnTriggerTriggered");
    EXPECT_EQ(FramesUntilPushed(4, &scene), 0);

    // The same call by name through the object, which also exercises the binding and its two
    // arguments.
    speaker->Invoke("OnSwitchFlipped", ArgList{Variant(GSlotMapKey()), Variant(true)});
    speaker->Invoke("OnTriggerTriggered");
    EXPECT_EQ(FramesUntilPushed(4, &scene), 3);
    EXPECT_EQ(scene->FindByName("hdn_script")->GetText(), "gate.mlg");

    // A sink without ids does not hold the activator back.
    GameObject* free = Make("free", 0.0f, 0.0f, {NewActivator("x.mlg"), new SwitchSinkComponent()});
    EXPECT_TRUE(
        free->GetComponent<MonologueActivatorComponent>(MonologueActivatorComponent::kTypeId)->IsEnabled());
}

TEST_F(MonologueTest, MissingScriptsScenesOrObjectsNeverCrashNorLeaveTheGamePaused)
{
    // The first two cases stop before the pause is sent. The last two fail after it, so the
    // activator has to lift it again.
    struct Case
    {
        const char* script;
        const char* scene;
        std::vector<bool> pauses;
    } cases[] = {
        {"", "monologue.scn", {}},               // no script: nothing, but it counts as triggered
        {"a.mlg", "", {}},                       // no scene name
        {"a.mlg", "missing.scn", {true, false}}, // no such file
        {"a.mlg", "plain.scn", {true, false}},   // no "hdn_script" to write into
    };
    for (const Case& c : cases)
    {
        pauses_.pauses.clear();
        GameObject* speaker = Make("speaker", 0.0f, 0.0f, {NewActivator(c.script, c.scene)});
        speaker->Invoke("OnTriggerTriggered");
        UiElement* scene = nullptr;
        EXPECT_EQ(FramesUntilPushed(4, &scene), 0) << c.script << " " << c.scene;
        EXPECT_EQ(pauses_.pauses, c.pauses) << c.script << " " << c.scene;
        // A failed start still uses up the single trigger, so the activator does not try again on
        // the next touch.
        EXPECT_TRUE(speaker->GetComponent<MonologueActivatorComponent>(MonologueActivatorComponent::kTypeId)
                        ->IsTriggered());
    }
    EXPECT_EQ(UiFactory::GetInstance().GetSceneCount(), 0u);

    // The object dies before its message arrives: the message is dropped.
    pauses_.pauses.clear();
    GameObject* doomed = Make("doomed", 0.0f, 0.0f, {NewActivator("late.mlg")});
    doomed->Invoke("OnTriggerTriggered");
    objects_->DestroyObject(doomed);
    // The manager's update follows the destroy so that the object is gone before dispatch looks up
    // its key.
    objects_->Update(0.0f);
    UiElement* scene = nullptr;
    EXPECT_EQ(FramesUntilPushed(4, &scene), 0);
    EXPECT_TRUE(pauses_.pauses.empty());
}

TEST_F(MonologueTest, SettingsSerializeAndCloneWithTheirState)
{
    Write("proto.xml", "<?xml version=\"1.0\"?>\n<c><mlg-activator-scene>talk.scn</mlg-activator-scene>"
                       "<mlg-activator-script>talk.mlg</mlg-activator-script></c>\n");
    MonologueActivatorComponent read;
    {
        // The file object is gone before the values are compared, so they have to be the
        // component's own.
        XmlFile xml(false, "proto.xml");
        read.Serialize(xml.CreateReader());
    }
    EXPECT_EQ(read.scene, "talk.scn");
    EXPECT_EQ(read.script, "talk.mlg");

    // Only the scene is given, so the script read from the XML has to come through the clone
    // unchanged.
    Properties properties{{"mlg-activator-scene", "placed.scn"}};
    GameObject* speaker = Make("speaker", 0.0f, 0.0f, {read.Clone()}, &properties);
    MonologueActivatorComponent* placed =
        speaker->GetComponent<MonologueActivatorComponent>(MonologueActivatorComponent::kTypeId);
    EXPECT_EQ(placed->scene, "placed.scn");
    EXPECT_EQ(placed->script, "talk.mlg");
    placed->OnTriggerTriggered();
    // Clone copies the triggered flag along with the settings, so a copy of a used activator
    // counts as used too.
    std::unique_ptr<IComponent> copy(placed->Clone());
    EXPECT_TRUE(static_cast<MonologueActivatorComponent*>(copy.get())->IsTriggered());
}

} // namespace
} // namespace ObjectTest

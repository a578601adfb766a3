/*
 * Checks what the element and handler factories register, cache, count and delete, and that the
 * engine's own kinds and binding tables can be set up together. Both factories are reached through
 * a shared instance, so the registrations, cached skins and counts a test sees are state common to
 * all code in the process. Elements and handlers are tracked separately: clearing the element
 * factory leaves handlers behind, and the handler factory deletes those in a step of its own.
 * Deleting a scene directly must also remove it from every place that still refers to it.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/core/CoreBindings.h"
#include "engine/core/SignatureRegistry.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldBindings.h"
#include "engine/world/render/Font.h"

using namespace Tamrik;
using namespace UiTest;

namespace
{

class UiFactoryTest : public UiFixture
{
};

// Differs from TestElement only in its type, so that a dynamic_cast can tell which builder made an
// element.
struct Other : TestElement
{
};

TEST_F(UiFactoryTest, TheFirstBuilderOfANameWinsAndUnknownNamesMakeNothing)
{
    UiFactory& factory = UiFactory::GetInstance();
    // The name is already taken, so the second registration is refused and Create goes on making
    // plain TestElements.
    EXPECT_FALSE(factory.Register<Other>("TestElement"));
    UiElement* made = factory.Create("TestElement", false);
    EXPECT_EQ(dynamic_cast<Other*>(made), nullptr);
    EXPECT_NE(dynamic_cast<TestElement*>(made), nullptr);
    EXPECT_TRUE(factory.IsCreated(made));
    EXPECT_EQ(factory.Create("NoSuchKind", true), nullptr);
    EXPECT_EQ(factory.Create("", true), nullptr);
    EXPECT_EQ(UiEventHandlerFactory::GetInstance().Create("NoSuchHandler"), nullptr);
    EXPECT_FALSE(factory.RegisterBuilder(nullptr));
    delete made; // an element forgets itself when deleted, however it dies
    EXPECT_FALSE(factory.IsCreated(made));
}

TEST_F(UiFactoryTest, SkinsAndFontsAreCachedAndTheLastAskedIsCurrent)
{
    UiFactory& factory = UiFactory::GetInstance();
    Skin* one = factory.GetSkin("one.skn");
    Skin* two = factory.GetSkin("two.skn");
    EXPECT_NE(one, two);
    // Without a name, GetSkin returns the skin asked for last. Asking for a cached one again
    // returns the same object and also makes it current, as the next lines show with "one.skn".
    EXPECT_EQ(factory.GetSkin(), two);
    EXPECT_EQ(factory.GetSkin("one.skn"), one);
    EXPECT_EQ(factory.GetSkin(), one);
    Skin* empty = factory.GetSkin(""); // a name like any other
    EXPECT_EQ(factory.GetSkin(""), empty);
    EXPECT_NE(empty, one);
    Font* f = factory.GetFont("f.fnt");
    factory.GetFont("g.fnt");
    EXPECT_EQ(factory.GetFont("f.fnt"), f);
    EXPECT_EQ(factory.GetCurrentFont(), f);
}

TEST_F(UiFactoryTest, HandlersNeverAttachedAreDeletedWithTheFactory)
{
    UiEventHandlerFactory& handlers = UiEventHandlerFactory::GetInstance();
    // No element owns this handler, so only the factory can delete it. It was never initialised,
    // and its log shows a deletion without an uninit before it.
    TestHandler* loose = static_cast<TestHandler*>(handlers.Create("TestHandler"));
    loose->tag = "loose";
    EXPECT_TRUE(handlers.IsCreated(loose));
    handlers.DeleteCreated(); // what the factory's destructor does at exit
    EXPECT_EQ(JoinLog(), "loose:deleted");
    EXPECT_EQ(handlers.GetCreatedCount(), 0u);
}

TEST_F(UiFactoryTest, ClearDeletesClonesTemplatesAndCreatedElementsOnce)
{
    Write("res/s.scn", "<s><elements><element><type>TestElement</type><name>e</name><handlers><handler>"
                       "<type>TestHandler</type><tag>h</tag></handler></handlers></element></elements></s>");
    UiFactory& factory = UiFactory::GetInstance();
    // The first call loads the template and clones it; the second only clones it again. That makes
    // three elements named "e" and, with the loose one, four. The scenes themselves are not in
    // this count.
    factory.CreateScene("s.scn");
    factory.CreateScene("s.scn");
    UiElement* loose = factory.Create("TestElement", true);
    (void)loose;
    EXPECT_EQ(factory.GetCreatedCount(), 4u); // the template's child, two clones' children, the loose one
    factory.Clear();
    EXPECT_EQ(factory.GetCreatedCount(), 0u);
    EXPECT_EQ(factory.GetSceneCount(), 0u);
    EXPECT_EQ(factory.FindTemplate("s.scn"), nullptr);
    EXPECT_EQ(factory.GetCurrentSkin(), nullptr);
    EXPECT_EQ(factory.GetLastScene(), nullptr);
    // The handlers of those elements were left to the handler factory, as at exit.
    Log().clear();
    UiEventHandlerFactory::GetInstance().DeleteCreated();
    // One handler from the template and one from each of the two clones.
    EXPECT_EQ(JoinLog(), "h:deleted h:deleted h:deleted");
}

TEST_F(UiFactoryTest, AStackedSceneDeletedDirectlyLeavesTheStack)
{
    UiSystem ui;
    UiScene* scene = UiFactory::GetInstance().CreateScene("none.scn");
    // The system now refers to the scene in three ways: on the stack, as the capture and in a
    // waiting push request. Deleting the scene has to clear all three.
    ui.PushScene(scene);
    ui.SetCapture(scene);
    ui.RequestPushElement(scene);
    // Deleted by hand and not through DestroyScene, yet the factory's scene count must drop as
    // well.
    scene->ReleaseTree();
    delete scene;
    EXPECT_EQ(ui.GetSceneCount(), 0u);
    EXPECT_EQ(ui.GetCapture(), nullptr);
    EXPECT_EQ(UiFactory::GetInstance().GetSceneCount(), 0u);
    ui.SetVisible(true);
    ui.Update(0.0f); // the push request went with it
    EXPECT_EQ(ui.GetSceneCount(), 0u);
}

TEST_F(UiFactoryTest, TheEngineKindsRegisterAndTheBindingTablesAgree)
{
    // Every engine table in one process: one name keeps one signature across libraries.
    EXPECT_NO_THROW(BuildCoreBindingTables());
    EXPECT_NO_THROW(BuildWorldBindingTables());
    EXPECT_NO_THROW(BuildUiBindingTables());
    RegisterUiBuilders();
    RegisterUiBuilders(); // twice: the first registrations stay
    UiFactory& factory = UiFactory::GetInstance();
    for (const char* kind : {"UiScene", "UiImage", "UiTiledImage", "UiLabel", "UiWindow", "UiTextArea",
                             "UiCheckbox", "UiTextButton", "UiButton", "UiSlider", "UiScrollingText",
                             "UiBulletText", "UiHidden", "UiSliderNub"})
    {
        EXPECT_TRUE(factory.HasBuilder(kind)) << kind;
    }
    for (const char* kind :
         {"SampleUiEventHandler", "UiSplashHandler", "UiSlideHandler", "UiMainMenuHandler",
          "UiClickNavigateHandler", "UiKeyDownNavigateHandler", "UiYesNoHandler", "UiQuitHandler",
          "UiTitleHandler", "UiActivateNavigateHandler", "UiActivateSoundHandler"})
    {
        EXPECT_TRUE(UiEventHandlerFactory::GetInstance().HasBuilder(kind)) << kind;
    }
    // Find gives null for an unknown name, hence the assert before the list of argument types is
    // read.
    const std::vector<VariantType>* onUiEvent = SignatureRegistry::Instance().Find("OnUiEvent");
    ASSERT_NE(onUiEvent, nullptr);
    EXPECT_EQ(*onUiEvent, (std::vector<VariantType>{VariantType::Int, VariantType::Pointer}));
    const std::vector<VariantType>* key = SignatureRegistry::Instance().Find("OnKeyEvent");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(*key, (std::vector<VariantType>{VariantType::UInt, VariantType::Int}));
}

} // namespace

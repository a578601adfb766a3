/*
 * Checks what Graphics does in a frame by running it against a RecordingDevice and comparing the
 * calls that device logged. TestRenderable objects write their names into two global lists, so a
 * test files some of them, calls Update and reads back who was updated and drawn, and in which
 * order. GraphicsTest runs Graphics without an engine core. GraphicsObjectTest builds on it and
 * moves the same Graphics into an EngineCore with a GameObjectManager, which the camera, profiler
 * and letterbox tests need. Both fixtures reset the device at the end of SetUp, so call counts and
 * indexes in a test start with the test's own work.
 */
#include "engine/world/render/Graphics.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Renderable.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{
namespace
{

using RenderTest::Call;
using RenderTest::RecordingDevice;

// Globals outlive a test, so GraphicsTest::SetUp empties both lists. A test that compares frames
// one by one also clears g_drawn in between.
std::vector<std::string> g_drawn;
std::vector<std::string> g_updated;

// Logs its name when drawn and updated; optional hooks run inside Update and Draw.
class TestRenderable : public Renderable
{
public:
    TestRenderable(std::string name, float depth, int order) : name_(std::move(name))
    {
        // The sort key is written straight into the base class's fields, so it is complete before
        // the object is filed in a set.
        depth_ = depth;
        order_ = order;
    }
    void Update(float dt) override
    {
        // std::to_string prints six decimals, so an update of 0.5 is logged as "shown:0.500000".
        // Expected values are built with the same function to match.
        g_updated.push_back(name_ + ":" + std::to_string(dt));
        // Calling an empty std::function throws, hence the test first. The log entry is written
        // before the hook runs, so an object that removes itself in its hook still appears for
        // that frame.
        if (onUpdate)
        {
            onUpdate();
        }
    }
    void Draw() override
    {
        g_drawn.push_back(name_);
        if (onDraw)
        {
            onDraw();
        }
    }
    std::function<void()> onUpdate;
    std::function<void()> onDraw;

private:
    std::string name_;
};

class GraphicsTest : public RenderTest::InTempDir
{
protected:
    void SetUp() override
    {
        RenderTest::InTempDir::SetUp();
        g_drawn.clear();
        g_updated.clear();
        graphics.reset(new Graphics());
        // No core is passed: the tests on this fixture use Graphics by itself.
        graphics->Initialize(nullptr);
        // Drops whatever Initialize sent to the device, so that tests can expect counts of 0 and
        // use calls[0] as the first call of their frame.
        device.Reset();
    }
    void TearDown() override
    {
        // Graphics goes while the device still exists; the device is a member and lives until the
        // fixture itself is destroyed.
        graphics.reset();
        RenderTest::InTempDir::TearDown();
    }

    RecordingDevice device;
    std::unique_ptr<Graphics> graphics;
};

TEST_F(GraphicsTest, SetsAreOrderedByDepthThenOrderThenInsertion)
{
    // Depth decides first, lowest in front of the list: -3, then the three at 0, then 1. So "back"
    // leads in spite of its order 9. Among the three at depth 0, order 2 comes before 5, and the
    // two that tie on 2 keep the order in which they were added.
    TestRenderable far("far", 1.0f, 0);
    TestRenderable late("late", 0.0f, 5);
    TestRenderable first("first", 0.0f, 2);
    TestRenderable second("second", 0.0f, 2);
    TestRenderable back("back", -3.0f, 9);
    for (TestRenderable* r : {&far, &late, &first, &second, &back})
    {
        graphics->AddRenderable(r, false);
    }
    graphics->Update(0.016f);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"back", "first", "second", "late", "far"}));
}

TEST_F(GraphicsTest, InvisibleRenderablesAreNeitherUpdatedNorDrawnAndPauseGivesZero)
{
    TestRenderable shown("shown", 0.0f, 0);
    TestRenderable hidden("hidden", 0.0f, 0);
    hidden.SetVisible(false);
    graphics->AddRenderable(&shown, false);
    graphics->AddRenderable(&hidden, false);
    graphics->Update(0.5f);
    // Pausing does not stop the frame: the second Update still updates and draws "shown", but
    // hands it a time step of 0 instead of 0.5.
    graphics->OnPause(true);
    graphics->Update(0.5f);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"shown", "shown"}));
    EXPECT_EQ(g_updated,
              (std::vector<std::string>{"shown:" + std::to_string(0.5f), "shown:" + std::to_string(0.0f)}));
}

TEST_F(GraphicsTest, ARenderableIsFiledOnceAndRemovedByItsOwnEntry)
{
    TestRenderable a("a", 1.0f, 0);
    graphics->AddRenderable(&a, true);
    // Adding it again does nothing, whether to the same set or, on the next line, to the other
    // one: the first filing stands until it is removed.
    graphics->AddRenderable(&a, true);
    graphics->AddRenderable(&a, false);
    EXPECT_EQ(graphics->GetWorldSet().size(), 1u);
    EXPECT_EQ(graphics->GetScreenSet().size(), 0u);

    // Its key changes while filed: removal still finds exactly its entry.
    a.SetDepth(7.0f);
    a.SetOrder(3);
    graphics->RemoveRenderable(&a, false); // not in that set: nothing
    EXPECT_TRUE(a.IsFiled());
    graphics->RemoveRenderable(&a, true);
    EXPECT_FALSE(a.IsFiled());
    EXPECT_TRUE(graphics->GetWorldSet().empty());

    // One destroyed while filed takes itself out.
    {
        TestRenderable gone("gone", 0.0f, 0);
        graphics->AddRenderable(&gone, false);
    }
    EXPECT_TRUE(graphics->GetScreenSet().empty());
    // A frame after the destruction shows that no pointer to the dead object is left behind to be
    // drawn.
    graphics->Update(0.0f);
    EXPECT_TRUE(g_drawn.empty());
}

TEST_F(GraphicsTest, RefilingPutsAnEntryBehindItsEqualsAndUnderItsNewKey)
{
    // Removed entries are kept and reused for the next ones filed, in either set.
    TestRenderable a("a", 0.0f, 0);
    TestRenderable b("b", 0.0f, 0);
    TestRenderable c("c", 0.0f, 0);
    for (TestRenderable* r : {&a, &b, &c})
    {
        graphics->AddRenderable(r, false);
    }
    // The screen set goes from a, b, c to b, c, a here, and to c, a once b has moved to the world
    // set.
    graphics->RemoveRenderable(&a, false);
    graphics->AddRenderable(&a, false); // behind its equals, as a new entry
    graphics->RemoveRenderable(&b, false);
    graphics->AddRenderable(&b, true); // into the other set
    // At its old depth of 0, c would be filed again behind a. Depth -1 puts it in front, which is
    // what the expected order c, a proves.
    c.SetDepth(-1.0f);
    graphics->RemoveRenderable(&c, false);
    graphics->AddRenderable(&c, false); // under its new depth
    EXPECT_EQ(graphics->GetScreenSet().size(), 2u);
    EXPECT_EQ(graphics->GetWorldSet().size(), 1u);
    graphics->Update(0.0f);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"c", "a"})); // no camera: the world set is not drawn

    graphics->RemoveRenderable(&a, false);
    graphics->RemoveRenderable(&c, false);
    EXPECT_TRUE(graphics->GetScreenSet().empty());
    EXPECT_FALSE(a.IsFiled());
    graphics->RemoveRenderable(&b, true);
    EXPECT_TRUE(graphics->GetWorldSet().empty());
}

TEST_F(GraphicsTest, RemovalAndDeletionDuringAPassAreSafe)
{
    TestRenderable a("a", 0.0f, 0);
    TestRenderable* b = new TestRenderable("b", 1.0f, 0);
    TestRenderable c("c", 2.0f, 0);
    TestRenderable added("added", 3.0f, 0);
    // a deletes the next entry while updating, and files a new one behind the rest.
    a.onUpdate = [&]
    {
        // b is captured by reference, so the hook deletes the object filed below. Its destructor
        // takes it out of the set while Update is still working through that set, and b never
        // reaches g_drawn.
        delete b;
        b = nullptr;
        // Depth 3 sorts behind everything else, so the new entry is still drawn in the frame that
        // added it.
        graphics->AddRenderable(&added, false);
    };
    // c takes itself out while being drawn.
    c.onDraw = [&] { graphics->RemoveRenderable(&c, false); };
    graphics->AddRenderable(&a, false);
    graphics->AddRenderable(b, false);
    graphics->AddRenderable(&c, false);
    graphics->Update(0.0f);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"a", "c", "added"}));
    g_drawn.clear();
    // Without its hook, a only logs. The second frame then shows what lasted from the first: b and
    // c are gone and "added" has stayed.
    a.onUpdate = nullptr;
    graphics->Update(0.0f);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"a", "added"}));
}

TEST_F(GraphicsTest, BindCachesIssueNoRepeatedCalls)
{
    Texture missing("none.png"); // no pixels, no GL name
    // Name 0 counts as bound from the start, so asking for it issues no call. The texture without
    // pixels has no name either and comes to the same thing.
    graphics->BindTextureId(0);
    EXPECT_EQ(device.Count("BindTexture"), 0);
    graphics->BindTexture(&missing);
    EXPECT_EQ(device.Count("BindTexture"), 0);
    graphics->BindTextureId(7);
    graphics->BindTextureId(7);
    EXPECT_EQ(device.Count("BindTexture"), 1);
    // Going from 7 back to 0 is a real change and makes the second call. The null texture after it
    // also means 0, which is bound by then, so the count stays at 2.
    graphics->BindTextureId(0);
    graphics->BindTexture(nullptr);
    EXPECT_EQ(device.Count("BindTexture"), 2);
    graphics->BindProgram(nullptr);
    EXPECT_EQ(device.Count("UseProgram"), 0);
}

TEST_F(GraphicsTest, FrameClearsToTheBackgroundDrawsTheScreenSetAndSwaps)
{
    DisplayLayout layout;
    layout.contentWidth = 256;
    layout.contentHeight = 224;
    // The window is the content size times the scale: 256 * 3 = 768 and 224 * 3 = 672.
    layout.scale = 3;
    layout.windowedWidth = 768;
    layout.windowedHeight = 672;
    graphics->SetDisplayLayout(layout);
    graphics->Update(0.0f);
    // Stops the test before calls[0] is read from a list that might be empty.
    ASSERT_GE(device.calls.size(), 3u);
    EXPECT_EQ(device.calls[0].name, "Clear");
    EXPECT_FLOAT_EQ(device.calls[0].args[1], 0.9f);
    // No camera: no world pass, only the screen projection.
    const std::vector<Call> projections = device.Named("SetProjection");
    ASSERT_EQ(projections.size(), 1u);
    // The arguments are left, right, bottom, top. Bottom is 224 and top 0, so y grows downwards
    // from the top edge of the screen.
    EXPECT_EQ(projections[0].args, (std::vector<float>{0, 256, 224, 0}));
    const std::vector<Call> viewports = device.Named("SetViewport");
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(viewports[0].args, (std::vector<float>{0, 0, 768, 672}));
    EXPECT_EQ(device.calls.back().name, "SwapBuffers");
}

TEST_F(GraphicsTest, ConfigTable)
{
    // Each row is a config body, whether framebuffers are supported, and the two expected results.
    // An empty body keeps the defaults. The switch ignores case, any word like "yes" turns it off,
    // and missing support overrides "true". A number too large for a float keeps the default 0.9,
    // while text that is no number reads as 0.
    struct Case
    {
        const char* body;
        bool supported;
        bool framebuffers;
        float green;
    } cases[] = {
        {"", true, true, 0.9f},
        {"<use-framebuffers>TRUE</use-framebuffers>", true, true, 0.9f},
        {"<use-framebuffers>yes</use-framebuffers>", true, false, 0.9f},
        {"<use-framebuffers>true</use-framebuffers>", false, false, 0.9f},
        {"<bg-g>1e999</bg-g>", true, true, 0.9f},
        {"<bg-g>abc</bg-g>", true, true, 0.0f},
        {"<bg-g>0.25</bg-g>", true, true, 0.25f},
    };
    for (const Case& c : cases)
    {
        Write("Graphics.cfg", std::string("<Graphics>") + c.body + "</Graphics>");
        XmlConfig config;
        ASSERT_TRUE(config.Open("Graphics.cfg"));
        // A new object for each row, so that a value set by one row cannot pass for the default in
        // the next.
        Graphics fresh;
        fresh.ApplyConfig(config, c.supported);
        EXPECT_EQ(fresh.UsesFramebuffers(), c.framebuffers) << c.body;
        EXPECT_FLOAT_EQ(fresh.GetBackground()[1], c.green) << c.body;
        // No row sets red, so it must keep its default whatever happens to green.
        EXPECT_FLOAT_EQ(fresh.GetBackground()[0], 0.2f) << c.body;
    }
}

TEST_F(GraphicsTest, DebugTextUsesFont3AndSkipsCodesWithoutAFrame)
{
    graphics->DrawText(Vector3(10.0f, 20.0f), "AB");
    EXPECT_EQ(device.Count("Vertex"), 0); // no "font3.ts": nothing drawn

    ResourceManager resources;
    // 16 columns by 8 rows make 128 frames, so character codes 0 to 127 have a frame and 0xC8,
    // which is 200, has none.
    resources.StoreResource(RenderResources::kTileSetKind, "font3.ts", new TileSet(8, 8, 16, 8));
    device.Reset();
    graphics->SetDrawColor(1.0f, 0.5f, 0.25f, 1.0f);
    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, the B would become part of the escape.
    graphics->DrawText(Vector3(10.0f, 20.0f), "A\xc8"
                                              "B");
    const std::vector<Call> vertices = device.Named("Vertex");
    // Two quads of four vertices, for A and B. The code between them draws nothing.
    ASSERT_EQ(vertices.size(), 8u);
    // Cells are one tile wide plus one pixel; text stands on y and grows upwards.
    EXPECT_EQ(vertices[0].args, (std::vector<float>{10, 12}));
    // A's tile is 8 by 8, so it spans x 10 to 18 and y 12 to 20.
    EXPECT_EQ(vertices[2].args, (std::vector<float>{18, 20}));
    // The skipped code still takes up its cell: B stands in the third one, at 10 + 2 * 9 = 28.
    EXPECT_EQ(vertices[4].args, (std::vector<float>{28, 12}));
    // 'A' is frame 65: column 1 of row 4 of a 16 x 8 set.
    EXPECT_EQ(device.Named("TexCoord")[0].args, (std::vector<float>{1.0f / 16.0f, 4.0f / 8.0f}));
    EXPECT_EQ(device.Named("Color")[0].args, (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
}

TEST_F(GraphicsTest, AMirroredTileFrameSwapsItsLeftAndRightEdges)
{
    // Frame 5 of a 4 by 2 set: column 1, row 1.
    TileSet tiles(8, 8, 4, 2);
    for (bool mirrored : {false, true})
    {
        SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
        // Both passes share one device, so the first pass's calls must go before the four vertices
        // of the second are counted.
        device.Reset();
        Graphics::DrawTileFrame(&tiles, 5, Vector3(10.0f, 20.0f), mirrored);
        const std::vector<Call> vertices = device.Named("Vertex");
        const std::vector<Call> uvs = device.Named("TexCoord");
        ASSERT_EQ(vertices.size(), 4u);
        ASSERT_EQ(uvs.size(), 4u);
        const float u0 = 1.0f / 4.0f;
        const float u1 = 2.0f / 4.0f;
        for (size_t i = 0; i < 4; ++i)
        {
            const bool leftVertex = vertices[i].args[0] == 10.0f;
            // Drawn plainly, a left vertex gives true == false and so u0, and a right one false ==
            // false and so u1. Mirrored, both comparisons turn round and the edges change places.
            const float expectedU = leftVertex == mirrored ? u1 : u0;
            EXPECT_FLOAT_EQ(uvs[i].args[0], expectedU) << "vertex " << i;
        }
        // The rows stay as they are.
        EXPECT_EQ(uvs[0].args[1], uvs[1].args[1]);
        EXPECT_EQ(uvs[2].args[1], uvs[3].args[1]);
        EXPECT_NE(uvs[0].args[1], uvs[2].args[1]);
    }
}

class GraphicsObjectTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        core.reset(new EngineCore());
        manager = new GameObjectManager();
        core->AddSystem(manager);
        manager->Initialize(core.get());
        // release() gives up the fixture's ownership because the core takes the system over. The
        // base TearDown then finds a null pointer and has nothing to delete.
        graphicsSystem = graphics.release();
        core->AddSystem(graphicsSystem);
        // Graphics is initialised a second time, now with a core that already holds the object
        // manager.
        graphicsSystem->Initialize(core.get());
        DisplayLayout layout;
        layout.scale = 3;
        layout.windowedWidth = 768;
        layout.windowedHeight = 672;
        graphicsSystem->SetDisplayLayout(layout);
        device.Reset();
    }
    void TearDown() override
    {
        // The objects go first, while the manager and Graphics still exist. After core.reset() the
        // raw system pointers must not be used.
        manager->DestroyAll();
        core.reset();
        GraphicsTest::TearDown();
    }

    GameObject* MakeCameraObject(float x, float y)
    {
        GameObject* object = new GameObject();
        Transform* transform = new Transform();
        transform->SetPosition(Vector3(x, y, 1.0f));
        object->AddComponent(transform);
        Camera* camera = new Camera();
        camera->Left = 0;
        camera->Right = 256;
        camera->Bottom = 0;
        camera->Top = 224;
        camera->Width = 256;
        camera->Height = 224;
        object->AddComponent(camera);
        // Both components are attached before this call. Once it returns, Graphics has the new
        // camera as its current one, and the object is left for DestroyAll in TearDown.
        manager->InitializeObject(object);
        return object;
    }

    std::unique_ptr<EngineCore> core;
    GameObjectManager* manager = nullptr;
    Graphics* graphicsSystem = nullptr;
};

TEST_F(GraphicsObjectTest, CameraGivesTheWorldProjectionAndViewport)
{
    // The fractions show how the position is rounded: 99.9 becomes 99 and -0.5 becomes 0, so it is
    // cut towards zero, not rounded down.
    GameObject* first = MakeCameraObject(99.9f, -0.5f);
    EXPECT_EQ(graphicsSystem->GetCamera(), first->GetComponent<Camera>(Camera::kTypeId));
    TestRenderable world("world", 0.0f, 0);
    graphicsSystem->AddRenderable(&world, true);
    graphicsSystem->Update(0.0f);
    const std::vector<Call> projections = device.Named("SetProjection");
    // The world pass sets its projection first and the screen pass second.
    ASSERT_EQ(projections.size(), 2u);
    // left = 99 - 128, top = 0 - 112; y grows downwards.
    EXPECT_EQ(projections[0].args, (std::vector<float>{-29, 227, 112, -112}));
    EXPECT_EQ(device.Named("SetViewport")[0].args, (std::vector<float>{0, 0, 768, 672}));
    EXPECT_EQ(g_drawn, std::vector<std::string>{"world"});

    // A second camera takes over; removing an object whose camera is not current changes nothing.
    GameObject* second = MakeCameraObject(0.0f, 0.0f);
    EXPECT_EQ(graphicsSystem->GetCamera(), second->GetComponent<Camera>(Camera::kTypeId));
    graphicsSystem->OnGameObjectUninitializing(first->GetId());
    EXPECT_EQ(graphicsSystem->GetCamera(), second->GetComponent<Camera>(Camera::kTypeId));
    // This is the current camera's object, so Graphics is left without a camera. "world" is still
    // filed, but the next frame does not draw it.
    graphicsSystem->OnGameObjectUninitializing(second->GetId());
    EXPECT_EQ(graphicsSystem->GetCamera(), nullptr);
    g_drawn.clear();
    graphicsSystem->Update(0.0f);
    EXPECT_TRUE(g_drawn.empty());
}

TEST_F(GraphicsObjectTest, DrawsTheProfilerOverlayInWhite)
{
    ResourceManager resources;
    resources.StoreResource(RenderResources::kTileSetKind, "font3.ts", new TileSet(8, 8, 16, 8));
    ScopedProfiler& profiler = core->GetProfiler();
    profiler.SetHotKeyEnabled(true);
    profiler.OnKeyEvent(290, 1);
    profiler.EndFrame(); // shown from now on
    // One complete frame with a single section gives the overlay something to show.
    profiler.BeginFrame();
    profiler.Begin("Graphics");
    profiler.End();
    profiler.EndFrame();
    device.Reset();
    profiler.OnSceneComplete();
    // The frame rate and one line of text, and one bar.
    EXPECT_GE(device.Count("Vertex"), 4 * 3 + 5);
    EXPECT_EQ(device.Named("Color")[0].args, (std::vector<float>{1, 1, 1, 1}));
    const std::vector<Call> loops = device.Named("Begin");
    // The device records arguments as floats, and a scoped enum has to pass through int to become
    // one.
    EXPECT_EQ(loops.back().args[0], static_cast<float>(static_cast<int>(GlDevice::Primitive::LineLoop)));
}

TEST_F(GraphicsObjectTest, FullScreenWithoutFramebufferDrawsBlackLetterboxBars)
{
    MakeCameraObject(128.0f, 112.0f);
    DisplayLayout layout;
    layout.fullScreen = true;
    // 256 * 4 = 1024 and 224 * 4 = 896 fit the 1280 by 1024 screen. Half of what remains on each
    // axis is the letterbox: 128 and 64.
    layout.fullScreenScale = 4;
    layout.fullScreenWidth = 1280;
    layout.fullScreenHeight = 1024;
    layout.scaledWidth = 1024;
    layout.scaledHeight = 896;
    layout.letterboxX = 128;
    layout.letterboxY = 64;
    graphicsSystem->SetDisplayLayout(layout);
    graphicsSystem->Update(0.0f);
    // World viewport at the full-screen scale, moved by the letterbox.
    EXPECT_EQ(device.Named("SetViewport")[0].args, (std::vector<float>{128, 64, 1024, 896}));
    EXPECT_EQ(device.Named("SetViewport")[1].args, (std::vector<float>{128, 64, 1024, 896}));
    // The bars lie outside the letterboxed area, so the viewport is opened to the whole screen
    // before they are drawn.
    EXPECT_EQ(device.Named("SetViewport")[2].args, (std::vector<float>{0, 0, 1280, 1024}));
    // The inner calls step past the first and second SetViewport, so this finds the first colour
    // set after the screen pass began. Neither pass has anything filed to draw, so that colour
    // belongs to the bars.
    const int black = device.Find("Color", device.Find("SetViewport", device.Find("SetViewport", 0) + 1) + 1);
    ASSERT_GE(black, 0);
    EXPECT_EQ(device.calls[black].args, (std::vector<float>{0, 0, 0, 1}));
    std::vector<Call> vertices;
    for (size_t i = static_cast<size_t>(black); i < device.calls.size(); ++i)
    {
        if (device.calls[i].name == "Vertex")
        {
            vertices.push_back(device.calls[i]);
        }
    }
    // Four bars of four vertices, in content units stretched over the whole screen: 128 / 1280 *
    // 256 = 25.6 wide and 64 / 1024 * 224 = 14 high. The far bars start at 256 - 25.6 = 230.4 and
    // 224 - 14 = 210.
    ASSERT_EQ(vertices.size(), 16u);
    // Left bar 0..25.6 by the whole height 224; right bar from 230.4; top and bottom 14 high.
    EXPECT_NEAR(vertices[2].args[0], 25.6f, 1e-3f);
    EXPECT_NEAR(vertices[2].args[1], 224.0f, 1e-3f);
    EXPECT_NEAR(vertices[4].args[0], 230.4f, 1e-3f);
    EXPECT_NEAR(vertices[9].args[1], 14.0f, 1e-3f);
    EXPECT_NEAR(vertices[12].args[1], 210.0f, 1e-3f);
}

TEST_F(GraphicsObjectTest, FramebufferFrameBindsDrawsBlitsAndClearsTheWindow)
{
    // Set before fresh is initialised, so that it finds framebuffers supported.
    device.framebuffers = true;
    Graphics* fresh = new Graphics();
    DisplayLayout layout;
    layout.scale = 3;
    layout.windowedWidth = 768;
    layout.windowedHeight = 672;
    // The layout comes before Initialize, which makes the render texture at the window size, 768
    // by 672.
    fresh->SetDisplayLayout(layout);
    // The old one goes; the new one is the instance now.
    fresh->Initialize(nullptr);
    ASSERT_TRUE(fresh->UsesFramebuffers());
    const std::vector<Call> made = device.Named("CreateRenderTexture");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].args, (std::vector<float>{768, 672}));
    device.Reset();
    fresh->Update(0.0f);
    EXPECT_EQ(device.calls[0].name, "BindFramebuffer");
    EXPECT_NE(device.calls[0].args[0], 0.0f);
    // The search starts at 1 to skip the bind that opens the frame and find the one that returns
    // to the window, framebuffer 0.
    const int unbind = device.Find("BindFramebuffer", 1);
    ASSERT_GT(unbind, 0);
    EXPECT_EQ(device.calls[unbind].args[0], 0.0f);
    const int swap = device.Find("SwapBuffers");
    ASSERT_GT(swap, unbind);
    // The window is cleared to opaque black straight after the swap, ahead of the next frame.
    EXPECT_EQ(device.calls[swap + 1].name, "Clear");
    EXPECT_EQ(device.calls[swap + 1].args, (std::vector<float>{0, 0, 0, 1}));
    // Called by hand so that the deletion can be counted while the object still exists. This
    // Graphics was never given to the core, so the test deletes it itself.
    fresh->Shutdown();
    EXPECT_EQ(device.Count("DeleteFramebuffer"), 1);
    delete fresh;
}

} // namespace
} // namespace Tamrik

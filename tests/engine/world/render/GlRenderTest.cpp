// Real GL under an X display (the test script runs Xvfb with Mesa): frames are read back
// from the back buffer just before each swap.
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Font.h"
#include "engine/world/render/GlDevice.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/ParticleSystem.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/RenderableTileMap.h"
#include "engine/world/render/Shader.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/tiles/TileLayer.h"
#include "tests/engine/world/render/PngTestImages.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <SOIL/SOIL.h>
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace Tamrik
{
namespace
{

// Reads the back buffer (the finished picture) as RGBA, rows bottom first.
void CaptureBackBuffer(int width, int height, std::vector<uint8_t>& pixels)
{
    // Waits until the drawing already issued is complete before the pixels are read.
    glFinish();
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    glReadBuffer(GL_BACK);
    // Asks for rows without padding, which the index arithmetic in At relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

// Real GL, keeping a copy of each finished picture.
class CapturingDevice : public OpenGlDevice
{
public:
    // Install returns the device that was active before, and the destructor puts it back. Should
    // that have been this same object, null is installed instead, so that no pointer to a
    // destroyed device stays behind.
    CapturingDevice() : previous_(GlDevice::Install(this)) {}
    ~CapturingDevice() override { GlDevice::Install(previous_ == this ? nullptr : previous_); }

    // The copy has to come first, because GL leaves the back buffer's contents undefined after a
    // swap. width and height must be set before the first swap, or the copy is empty.
    void SwapBuffers() override
    {
        CaptureBackBuffer(width, height, pixels);
        OpenGlDevice::SwapBuffers();
    }

    // Window pixel (x, y) with y counted from the top, as r, g, b.
    std::vector<int> At(int x, int y) const
    {
        // The rows are stored bottom first, so in a picture 224 high, y 0 is row 223. There is no
        // range check: a picture must have been captured and the point must lie inside it.
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

private:
    GlDevice* previous_;
};

// Leaves room for rounding when a float colour becomes bytes: a channel of 0.9 is 229.5 of 255 and
// may come back as 229 or 230.
bool Near(const std::vector<int>& pixel, int r, int g, int b)
{
    return std::abs(pixel[0] - r) <= 2 && std::abs(pixel[1] - g) <= 2 && std::abs(pixel[2] - b) <= 2;
}

std::string Show(const std::vector<int>& pixel)
{
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
}

// A renderable that runs a function (for screen-space drawing in a test).
class Hook : public Renderable
{
public:
    // Drawn in screen coordinates, so the camera does not move it. The functions passed in these
    // tests capture locals by reference, so a hook must be removed before those locals go.
    explicit Hook(std::function<void()> draw) : draw_(std::move(draw)) { worldSpace_ = false; }
    void Draw() override { draw_(); }

private:
    std::function<void()> draw_;
};

// SetUp only writes files. Each test calls Open itself, since window size and framebuffer use
// differ, and may call Close and Open again within one test. Pictures a test adds to the folder
// are written before Open, which sets up the systems that load them.
class GlRenderTest : public RenderTest::InTempDir
{
protected:
    void SetUp() override
    {
        RenderTest::InTempDir::SetUp();
        BRELLOMAR_REQUIRE_DISPLAY();
        MakeFolders("res/images");
        ASSERT_TRUE(RenderTest::WriteSolidPng("res/images/red.png", 16, 16, 255, 0, 0));
        // Two frames: red, then blue.
        std::vector<uint8_t> pair;
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                const bool blue = x >= 16;
                pair.insert(pair.end(), {uint8_t(blue ? 0 : 255), 0, uint8_t(blue ? 255 : 0), 255});
            }
        }
        ASSERT_TRUE(RenderTest::WritePng("res/images/pair.png", 32, 16, pair));
        // Cuts the picture into two frames of 16 by 16: number 0 is red and number 1 is blue.
        Write("res/sets/pair.ts", "pair.png 16 16");
        ASSERT_TRUE(RenderTest::WriteSolidPng("res/images/white.png", 8, 8, 255, 255, 255));
        // The glyph advances 3 + 1 = 4, and the font deliberately has no space glyph for the text
        // test to run into.
        Write("res/fonts/tiny.fnt", "<Font><image>white.png</image><default-width>3</default-width>"
                                    "<default-height>5</default-height><default-trailing>1</default-trailing>"
                                    "<glyphs><glyph><code>I</code><x>0</x><y>0</y></glyph></glyphs></Font>");
        // Shows the blue frame of the pair, which lets the whole-frame test find particles by
        // colour.
        Write("res/anims/spark.anim", "pair.ts 1 1 1000");
    }

    void TearDown() override
    {
        // Runs before the base class cleans up, so the systems and the window are gone before the
        // temporary folder is given up.
        Close();
        RenderTest::InTempDir::TearDown();
    }

    // Closes the systems and the window (the files stay).
    void Close()
    {
        // Objects go first, while the systems their components work with still exist; then the
        // systems are shut down. The null checks let this run twice, once from a test and again
        // from TearDown, or after an Open that stopped halfway.
        if (manager != nullptr)
        {
            manager->DestroyAll();
        }
        if (core != nullptr)
        {
            core->Shutdown();
        }
        core.reset();
        // These only point at systems handed to the core, so they are cleared here and not
        // deleted.
        manager = nullptr;
        graphics = nullptr;
        resources = nullptr;
        particles = nullptr;
        // The device outlives the core, so GL calls made while the systems are torn down still
        // have somewhere to go.
        device.reset();
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        {
            // Comes last because it takes away the window and with it the GL context that the
            // steps above may still use.
            SDL_Quit();
        }
    }

    // Opens a window of the given size and the systems; framebuffers as asked.
    void Open(bool framebuffers, int width = 256, int height = 224)
    {
        Write("res/config/Graphics.cfg", std::string("<Graphics><use-framebuffers>") +
                                             (framebuffers ? "true" : "false") +
                                             "</use-framebuffers></Graphics>");
#if defined(__SANITIZE_ADDRESS__)
        // llvmpipe's JIT registers unwind tables from inside the unwinder, which deadlocks
        // with the sanitizer's slow unwinding; the plain software rasterizer has no JIT.
        setenv("GALLIUM_DRIVER", "softpipe", 0);
#endif
        // A busy X server now and then refuses a connection; try a few times.
        int status = -1;
        // Five failures cost one second of waiting in all before the assertion below reports SDL's
        // error.
        for (int attempt = 0; attempt < 5 && status != 0; ++attempt)
        {
            status = SDL_Init(SDL_INIT_VIDEO);
            if (status != 0)
            {
                SDL_Delay(200);
            }
        }
        ASSERT_EQ(status, 0) << SDL_GetError();
        // Must be set before the video mode, since it applies to the context created there.
        // Without a second buffer there would be no back buffer to capture.
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        ASSERT_NE(SDL_SetVideoMode(width, height, 32, SDL_OPENGL), nullptr) << SDL_GetError();
        // Created after the window, so that a GL context exists, and before the systems, so that
        // they find it installed.
        device.reset(new CapturingDevice());
        device->width = width;
        device->height = height;
        core.reset(new EngineCore());
        manager = new GameObjectManager();
        RegisterWorldComponents(*manager);
        graphics = new Graphics();
        resources = new ResourceManager();
        RegisterWorldLoaders(*resources);
        particles = new ParticleSystem();
        core->AddSystem(manager);
        core->AddSystem(graphics);
        core->AddSystem(resources);
        core->AddSystem(particles);
        DisplayLayout layout;
        layout.windowedWidth = width;
        layout.windowedHeight = height;
        graphics->SetDisplayLayout(layout);
        // Runs once the component types and loaders are registered, the systems added and the
        // layout set.
        core->Initialize();
    }

    void SetLayout(const DisplayLayout& layout)
    {
        graphics->SetDisplayLayout(layout);
    }

    // The default position is the middle of a 256 by 224 view, so world coordinates equal content
    // pixels counted from the top left. The pixel positions in the tests rest on that.
    GameObject* AddCamera(float x = 128.0f, float y = 112.0f)
    {
        GameObject* object = new GameObject();
        Transform* transform = new Transform();
        transform->SetPosition(Vector3(x, y, 1.0f));
        object->AddComponent(transform);
        Camera* camera = new Camera();
        camera->Right = 256;
        camera->Top = 224;
        camera->Width = 256;
        camera->Height = 224;
        object->AddComponent(camera);
        // Called after both components are attached, so the object is complete when it is
        // initialized. The manager's DestroyAll disposes of it later.
        manager->InitializeObject(object);
        return object;
    }

    // (x, y) is the centre and size the side length in pixels: size 16 at x 100 covers 92..108.
    // The tests pass a plain image name, which works as an animation too.
    GameObject* AddSprite(const std::string& animation, float x, float y, float size)
    {
        GameObject* object = new GameObject();
        Transform* transform = new Transform();
        transform->SetPosition(Vector3(x, y, 1.0f));
        transform->SetScale(Vector3(size, size, 1.0f));
        object->AddComponent(transform);
        Sprite* sprite = new Sprite();
        sprite->SetAnimation(RenderResources::GetAnimation(animation));
        object->AddComponent(sprite);
        manager->InitializeObject(object);
        return object;
    }

    // Declared before the core, so it is destroyed after it even if Close did not run.
    std::unique_ptr<CapturingDevice> device;
    std::unique_ptr<EngineCore> core;
    GameObjectManager* manager = nullptr;
    Graphics* graphics = nullptr;
    ResourceManager* resources = nullptr;
    ParticleSystem* particles = nullptr;
};

TEST_F(GlRenderTest, ClearsToTheBackgroundWithAndWithoutFramebuffer)
{
    for (bool framebuffers : {false, true})
    {
        ASSERT_NO_FATAL_FAILURE(Open(framebuffers));
        EXPECT_EQ(graphics->UsesFramebuffers(), framebuffers);
        AddCamera();
        graphics->Update(0.016f);
        // One point near each of two opposite corners, so a picture that fills only part of the
        // window is noticed.
        EXPECT_TRUE(Near(device->At(10, 10), 51, 230, 51)) << Show(device->At(10, 10));
        EXPECT_TRUE(Near(device->At(250, 220), 51, 230, 51)) << Show(device->At(250, 220));
        Close();
    }
}

TEST_F(GlRenderTest, ASpriteLooksTheSameThroughTheFramebuffer)
{
    std::vector<uint8_t> pictures[2];
    for (int pass = 0; pass < 2; ++pass)
    {
        ASSERT_NO_FATAL_FAILURE(Open(pass == 1));
        AddCamera();
        AddSprite("red.png", 100.0f, 50.0f, 16.0f);
        graphics->Update(0.016f);
        // Kept outside the device, because Close destroys the device together with its pixels.
        pictures[pass] = device->pixels;
        // The sprite covers x 92..108, y 42..58 in content pixels.
        EXPECT_TRUE(Near(device->At(100, 50), 255, 0, 0)) << Show(device->At(100, 50));
        EXPECT_TRUE(Near(device->At(93, 43), 255, 0, 0)) << Show(device->At(93, 43));
        EXPECT_TRUE(Near(device->At(90, 50), 51, 230, 51)) << Show(device->At(90, 50));
        EXPECT_TRUE(Near(device->At(100, 60), 51, 230, 51)) << Show(device->At(100, 60));
        Close();
    }
    // Compares every byte without the tolerance of Near: the framebuffer path may not change even
    // a rounding.
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

TEST_F(GlRenderTest, FullScreenShowsBlackLetterboxBars)
{
    for (bool framebuffers : {false, true})
    {
        ASSERT_NO_FATAL_FAILURE(Open(framebuffers, 320, 240));
        DisplayLayout layout;
        layout.fullScreen = true;
        layout.fullScreenScale = 1;
        layout.fullScreenWidth = 320;
        layout.fullScreenHeight = 240;
        layout.windowedWidth = 256;
        layout.windowedHeight = 224;
        layout.scaledWidth = 256;
        layout.scaledHeight = 224;
        // Half of what the content leaves free: (320 - 256) / 2 = 32 and (240 - 224) / 2 = 8. The
        // 16-pixel sprite in the content's corner therefore covers window x 32..48 and y 8..24.
        layout.letterboxX = 32;
        layout.letterboxY = 8;
        SetLayout(layout);
        graphics->RestoreDevice(); // the framebuffer at the full-screen picture's size
        AddCamera();
        AddSprite("red.png", 8.0f, 8.0f, 16.0f);
        graphics->Update(0.016f);
        graphics->Update(0.016f); // the framebuffer path blacks the window after each swap
        EXPECT_TRUE(Near(device->At(5, 120), 0, 0, 0)) << framebuffers << " " << Show(device->At(5, 120));
        EXPECT_TRUE(Near(device->At(310, 120), 0, 0, 0)) << framebuffers << " " << Show(device->At(310, 120));
        EXPECT_TRUE(Near(device->At(160, 3), 0, 0, 0)) << framebuffers << " " << Show(device->At(160, 3));
        EXPECT_TRUE(Near(device->At(160, 236), 0, 0, 0)) << framebuffers << " " << Show(device->At(160, 236));
        EXPECT_TRUE(Near(device->At(160, 120), 51, 230, 51))
            << framebuffers << " " << Show(device->At(160, 120));
        // The sprite at content (0..16, 0..16) sits just inside the bars' corner.
        EXPECT_TRUE(Near(device->At(34, 10), 255, 0, 0)) << framebuffers << " " << Show(device->At(34, 10));
        Close();
    }
}

TEST_F(GlRenderTest, DrawsATileMapLayer)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    AddCamera();
    TileLayer layer;
    layer.width = 3;
    layer.height = 1;
    layer.origin = Vector3(128.0f, 112.0f, 1.0f); // x 104..152, y 104..120
    layer.tiles = {1, 0, 7};                      // blue, red, none
    RenderableTileMap map(&layer, RenderResources::GetTileSet("pair.ts"));
    graphics->AddRenderable(&map, true);
    graphics->Update(0.016f);
    EXPECT_TRUE(Near(device->At(110, 112), 0, 0, 255)) << Show(device->At(110, 112));
    EXPECT_TRUE(Near(device->At(128, 112), 255, 0, 0)) << Show(device->At(128, 112));
    // Tile 7 has no frame in a set of two, so the background shows through.
    EXPECT_TRUE(Near(device->At(145, 112), 51, 230, 51)) << Show(device->At(145, 112));
    EXPECT_TRUE(Near(device->At(110, 100), 51, 230, 51)) << Show(device->At(110, 100));
    // The map and its layer are locals that end before TearDown runs, so Graphics must let go of
    // the pointer here.
    graphics->RemoveRenderable(&map, true);
}

TEST_F(GlRenderTest, WritesTextInABitmapFont)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    // A font of the test's own, read only after Open has brought up the resources.
    Font tiny("tiny.fnt"); // read after the walk, so its image is loaded
    Font* font = &tiny;
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);
    Hook text(
        [&]
        {
            graphics->SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
            font->DrawText(20, 30, "I I");
        });
    graphics->AddRenderable(&text, false);
    graphics->Update(0.016f);
    // "I" covers x 20..23, y 30..35; the space (no glyph of its own, none in the font) is
    // skipped, so the second "I" follows at 24.
    EXPECT_TRUE(Near(device->At(21, 32), 255, 255, 255)) << Show(device->At(21, 32));
    EXPECT_TRUE(Near(device->At(25, 32), 255, 255, 255)) << Show(device->At(25, 32));
    // The second glyph ends at 27 and both end at y 35, so this point and the next lie just
    // outside the text.
    EXPECT_TRUE(Near(device->At(29, 32), 51, 230, 51)) << Show(device->At(29, 32));
    EXPECT_TRUE(Near(device->At(21, 37), 51, 230, 51)) << Show(device->At(21, 37));
    graphics->RemoveRenderable(&text, false);
}

TEST_F(GlRenderTest, BuildsShaderProgramsAndUploadsUnderTheSameNameAgain)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    Shader shader;
    // The fragment source is the first argument and the vertex source the second.
    shader.Build("void main() { gl_FragColor = vec4(1.0); }", "void main() { gl_Position = ftransform(); }");
    EXPECT_NE(shader.GetProgram(), 0u);
    Texture* texture = RenderResources::GetTexture("red.png");
    ASSERT_NE(texture, nullptr);
    // Remembered to show that restoring the device fills the same GL texture again, so ids held
    // elsewhere stay valid.
    const unsigned name = texture->GetId();
    ASSERT_NE(name, 0u);
    graphics->RestoreDevice();
    EXPECT_EQ(texture->GetId(), name);
    EXPECT_TRUE(glIsTexture(name));
}

// Rows of 30 (RGB) and 10 (grey) bytes are no multiple of 4: GL must be told they are packed.
TEST_F(GlRenderTest, TexturesWhoseRowsAreNotWordAlignedComeBackExact)
{
    struct Case
    {
        const char* name;
        int colour;
        GLenum format;
    };
    // The grey-alpha rows are 20 bytes, a multiple of 4, and serve as the case where alignment
    // makes no difference. Read with an alignment of 4, the 10-byte grey rows would be taken as 12
    // and each row would slip 2 bytes further.
    const std::vector<Case> cases{{"rgb10.png", PNG_COLOR_TYPE_RGB, GL_RGB},
                                  {"grey10.png", PNG_COLOR_TYPE_GRAY, GL_LUMINANCE},
                                  {"greyalpha10.png", PNG_COLOR_TYPE_GRAY_ALPHA, GL_LUMINANCE_ALPHA}};
    std::vector<std::vector<unsigned char>> expected;
    for (const Case& c : cases)
    {
        RenderTest::PngSpec spec = RenderTest::MakeSpec(c.colour, 8, false, false);
        spec.width = 10;
        spec.height = 10;
        // The samples are replaced because the size was changed; there must be 100 pixels' worth
        // of them for a 10 by 10 picture.
        spec.samples.clear();
        for (int i = 0; i < 100 * RenderTest::SamplesPerPixel(c.colour); ++i)
        {
            // Steps of 13 repeat only after 256 samples, so neighbouring bytes differ and a
            // shifted row cannot pass as correct.
            spec.samples.push_back(static_cast<unsigned>(i * 13 + 7) % 256);
        }
        const std::vector<unsigned char> file = RenderTest::EncodePng(spec);
        Write(std::string("res/images/") + c.name, std::string(file.begin(), file.end()));
        int channels = 0;
        expected.push_back(RenderTest::ExpectedPixels(spec, &channels));
    }
    ASSERT_NO_FATAL_FAILURE(Open(false));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        Texture* texture = RenderResources::GetTexture(cases[i].name);
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(texture->GetId(), 0u);
        // The 64 extra bytes hold a marker. If GL returned more than the expected image, the first
        // of them would be overwritten and the last check would see it.
        std::vector<unsigned char> back(expected[i].size() + 64, 0xAB);
        glBindTexture(GL_TEXTURE_2D, texture->GetId());
        // The read back must be unpadded too, or the comparison would fail even for a correct
        // upload.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, cases[i].format, GL_UNSIGNED_BYTE, back.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(std::vector<unsigned char>(back.begin(), back.begin() + expected[i].size()), expected[i]);
        EXPECT_EQ(back[expected[i].size()], 0xAB); // nothing past the image
    }
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4); // left as GL had it for everyone else
}

// A frame with a tile layer, sprites, particles and text; saved as a BMP into the folder
// named by BRELLOMAR_SCREENSHOT_DIR when that is set.
TEST_F(GlRenderTest, AWholeFrame)
{
    ASSERT_NO_FATAL_FAILURE(Open(true));
    AddCamera();
    TileLayer layer;
    layer.width = 16;
    layer.height = 2;
    layer.origin = Vector3(128.0f, 200.0f, 1.0f);
    // A row has 16 tiles, an even number, so both rows start with red and the columns alternate.
    // The layer covers the full width and y 184..216.
    for (int i = 0; i < 32; ++i)
    {
        layer.tiles.push_back(i % 2);
    }
    RenderableTileMap map(&layer, RenderResources::GetTileSet("pair.ts"));
    graphics->AddRenderable(&map, true);
    AddSprite("red.png", 60.0f, 100.0f, 16.0f);
    AddSprite("red.png", 200.0f, 100.0f, 32.0f);

    GameObject* sparks = new GameObject();
    Transform* at = new Transform();
    at->SetPosition(Vector3(128.0f, 120.0f, 1.0f));
    sparks->AddComponent(at);
    ParticleEmitter* emitter = new ParticleEmitter();
    emitter->AnimationName = "spark.anim";
    // Longer than the half second simulated below, so the 12 particles do not expire before the
    // frame is drawn.
    emitter->ParticleLife = 5.0f;
    emitter->InitialSpeed = 40.0f;
    emitter->InitialAngleSpread = 180;
    emitter->MaxActiveParticles = 20;
    sparks->AddComponent(emitter);
    manager->InitializeObject(sparks);
    // The emitter's object is initialized first, and 12 stays under the limit of 20.
    emitter->Emit(12);
    particles->Update(0.5f);

    Font tiny("tiny.fnt"); // read after the walk, so its image is loaded
    Font* font = &tiny;
    ASSERT_NE(font, nullptr);
    Hook text(
        [&]
        {
            graphics->SetDrawColor(1.0f, 1.0f, 1.0f, 1.0f);
            font->DrawText(10, 10, "IIIII");
        });
    graphics->AddRenderable(&text, false);
    graphics->Update(0.016f);
    EXPECT_TRUE(Near(device->At(60, 100), 255, 0, 0)) << Show(device->At(60, 100));
    EXPECT_TRUE(Near(device->At(11, 12), 255, 255, 255)) << Show(device->At(11, 12));
    // Lies in the first column, which is red in both rows, so the row boundary at y 200 does not
    // matter.
    EXPECT_TRUE(Near(device->At(4, 200), 255, 0, 0)) << Show(device->At(4, 200));
    int blue = 0;
    // The region ends at y 179 because the tile layer starts at 184 and its blue tiles would be
    // counted as particles.
    for (int y = 60; y < 180; ++y)
    {
        for (int x = 60; x < 196; ++x)
        {
            blue += Near(device->At(x, y), 0, 0, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 100); // particles in the middle

    if (const char* folder = std::getenv("BRELLOMAR_SCREENSHOT_DIR"))
    {
        // SOIL writes rows bottom first as GL reads them; flip to top first.
        std::vector<uint8_t> flipped(device->pixels.size());
        const size_t row = static_cast<size_t>(device->width) * 4;
        for (int y = 0; y < device->height; ++y)
        {
            // Row y goes to height - 1 - y: with 224 rows, row 0 lands in row 223.
            std::copy(device->pixels.begin() + static_cast<long>(y * row),
                      device->pixels.begin() + static_cast<long>((y + 1) * row),
                      flipped.begin() + static_cast<long>((device->height - 1 - y) * row));
        }
        const std::string path = std::string(folder) + "/frame.bmp";
        EXPECT_EQ(SOIL_save_image(path.c_str(), SOIL_SAVE_TYPE_BMP, device->width, device->height, 4,
                                  flipped.data()),
                  1);
    }
    // Both renderables are locals, and the hook also refers to the local font, so they are removed
    // before the test returns.
    graphics->RemoveRenderable(&text, false);
    graphics->RemoveRenderable(&map, true);
}

} // namespace
} // namespace Tamrik

// One frame of a 200 x 50 tile map with three tile layers, a light overlay (4-unit light
// tiles) and 60 animated sprites. "Null" runs our drawing code alone against a device that
// does nothing; "Mesa" draws for real into a window when an X display is there.
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/GlDevice.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderableTileMap.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/tiles/TileLayer.h"

#include <SDL/SDL.h>
#include <SOIL/SOIL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tamrik;

namespace
{

const int kColumns = 200;
const int kRows = 50;
const int kTile = 16;
const int kLightTile = 4;
const int kSprites = 60;

// Fills an image of four bytes per pixel with a repeating pattern and returns its path. As 37 is
// odd, the values run through all 256 bytes before they repeat, every 64 pixels.
std::string WriteImage(const std::string& folder, const char* name, int width, int height)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        pixels[i] = static_cast<unsigned char>((i * 37) & 0xFF);
    }
    const std::string path = folder + "/" + name;
    SOIL_save_image(path.c_str(), SOIL_SAVE_TYPE_TGA, width, height, 4, pixels.data());
    return path;
}

// The scene: systems, images, layers, sprites and a camera in the middle of the map.
struct Scene
{
    explicit Scene(const std::string& folder)
    {
        // The device must be installed or the window open by now; both benchmarks see to that
        // before they build a scene.
        tiles.reset(new Texture(WriteImage(folder, "tiles.tga", 256, 256)));
        light.reset(new Texture(WriteImage(folder, "light.tga", 64, 4)));
        hero.reset(new Texture(WriteImage(folder, "hero.tga", 64, 16)));
        tileSet.reset(new TileSet(tiles.get()));
        tileSet->BuildFrames(tiles.get(), kTile, kTile);
        lightSet.reset(new TileSet(light.get()));
        lightSet->BuildFrames(light.get(), kLightTile, kLightTile);
        heroSet.reset(new TileSet(hero.get()));
        heroSet->BuildFrames(hero.get(), 16, 16);
        walk.reset(new Animation());
        char path[] = "/tmp/brellomar-bench-anim-XXXXXX";
        const int fd = mkstemp(path);
        const std::string text = "hero.ts 4 0 100 1 100 2 100 3 100";
        // A short write counts as a failure, so Load is never given a cut-off file. The file is
        // needed for this one call and is removed right after.
        if (fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()))
        {
            walk->Load(path);
        }
        if (fd >= 0)
        {
            close(fd);
            unlink(path);
        }
        walk->SetTileSet(heroSet.get());

        core.reset(new EngineCore());
        manager = new GameObjectManager();
        graphics = new Graphics();
        core->AddSystem(manager);
        core->AddSystem(graphics);
        DisplayLayout layout;
        // Three window pixels per unit: 768 / 3 = 256 and 672 / 3 = 224, the size of the camera's
        // view further down. The Mesa window is opened at the same 768 x 672.
        layout.scale = 3;
        layout.windowedWidth = 768;
        layout.windowedHeight = 672;
        graphics->SetDisplayLayout(layout);
        manager->Initialize(core.get());
        graphics->Initialize(core.get());

        for (int l = 0; l < 3; ++l)
        {
            TileLayer* layer = new TileLayer();
            layer->width = kColumns;
            layer->height = kRows;
            layer->origin = Vector3(0.0f, 0.0f, 1.0f);
            layer->tiles.resize(kColumns * kRows);
            for (int i = 0; i < kColumns * kRows; ++i)
            {
                // Each layer steps through the tile set at its own stride, 3, 4 or 5, so that they
                // differ. With 256 frames, cell 100 of the last layer gets 500 % 256 = 244.
                layer->tiles[i] = (i * (l + 3)) % tileSet->GetFrameCount();
            }
            layers.emplace_back(layer);
            maps.emplace_back(new RenderableTileMap(layer, tileSet.get()));
            // The layers lie at 0, 10 and 20 and the light at 50. The sprites' depths of 5, 15 and
            // 25 fall into the gaps between them.
            maps.back()->SetDepth(static_cast<float>(l * 10));
        }
        lightLayer.reset(new TileLayer());
        // The light covers the same 3200 x 800 units as the map, which takes 800 x 200 = 160000
        // light tiles against 10000 in a tile layer.
        lightLayer->width = kColumns * kTile / kLightTile;
        lightLayer->height = kRows * kTile / kLightTile;
        lightLayer->origin = Vector3(0.0f, 0.0f, 1.0f);
        lightLayer->tiles.assign(static_cast<size_t>(lightLayer->width) * lightLayer->height,
                                 lightSet->GetFrameCount() - 1);
        maps.emplace_back(new RenderableTileMap(lightLayer.get(), lightSet.get()));
        maps.back()->SetDepth(50.0f);
        for (auto& map : maps)
        {
            graphics->AddRenderable(map.get(), true);
        }

        for (int i = 0; i < kSprites; ++i)
        {
            GameObject* object = new GameObject();
            Transform* transform = new Transform();
            // x runs from -120 to 116 and y from -100 to 77, as i % 60 is just i for 60 sprites.
            // That spread is smaller than the 256 x 224 view.
            transform->SetPosition(Vector3(-120.0f + 4.0f * i, -100.0f + 3.0f * (i % 60), 1.0f));
            transform->SetScale(Vector3(16.0f, 16.0f, 1.0f));
            object->AddComponent(transform);
            Sprite* sprite = new Sprite();
            sprite->Z_Depth = static_cast<float>(5 + i % 3 * 10);
            sprite->SetAnimation(walk.get());
            object->AddComponent(sprite);
            manager->InitializeObject(object);
        }
        GameObject* viewer = new GameObject();
        viewer->AddComponent(new Transform());
        Camera* camera = new Camera();
        camera->Right = 256;
        camera->Top = 224;
        camera->Width = 256;
        camera->Height = 224;
        viewer->AddComponent(camera);
        manager->InitializeObject(viewer);
    }

    // Order matters here. The objects go while their shared animation and graphics still exist,
    // then the maps leave graphics with the same flag they were added with, and only then is the
    // core reset. The other members die afterwards.
    ~Scene()
    {
        manager->DestroyAll();
        for (auto& map : maps)
        {
            graphics->RemoveRenderable(map.get(), true);
        }
        core.reset();
    }

    // What the light recast does each frame: new values in the whole light layer.
    void ChangeLight(int frame)
    {
        const int count = lightSet->GetFrameCount();
        for (size_t i = 0; i < lightLayer->tiles.size(); ++i)
        {
            // Shifts the pattern by one tile per frame: with 16 light frames, frame 1 gives tile 0
            // the value 1 and tile 15 the value 0. The result stays between 0 and count - 1.
            lightLayer->tiles[i] =
                static_cast<int>((i + static_cast<size_t>(frame)) % static_cast<size_t>(count));
        }
    }

    // Members die in reverse order of declaration: maps before the layers and tile sets they were
    // built from, and tile sets before their textures.
    std::unique_ptr<Texture> tiles, light, hero;
    std::unique_ptr<TileSet> tileSet, lightSet, heroSet;
    std::unique_ptr<Animation> walk;
    std::unique_ptr<EngineCore> core;
    GameObjectManager* manager = nullptr;
    Graphics* graphics = nullptr;
    std::vector<std::unique_ptr<TileLayer>> layers;
    std::unique_ptr<TileLayer> lightLayer;
    std::vector<std::unique_ptr<RenderableTileMap>> maps;
};

std::string TempFolder()
{
    char pattern[] = "/tmp/brellomar-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    return folder != nullptr ? folder : "/tmp";
}

// Only the Update call is timed. The light is rewritten with the clock stopped, so the
// light_changes run shows what drawing a changed layer costs, not what changing it costs.
void RunFrames(benchmark::State& state, Scene& scene, bool changingLight)
{
    int frame = 0;
    for (auto _ : state)
    {
        if (changingLight)
        {
            state.PauseTiming();
            scene.ChangeLight(++frame);
            state.ResumeTiming();
        }
        scene.graphics->Update(1.0f / 60.0f);
    }
}

void BM_FrameNullDevice(benchmark::State& state)
{
    NullGlDevice device;
    GlDevice* previous = GlDevice::Install(&device);
    {
        const std::string folder = TempFolder();
        Scene scene(folder);
        RunFrames(state, scene, state.range(0) != 0);
    }
    // If the device found at the start has this same address, null goes in instead, so that no
    // pointer to the local stays installed after it is gone.
    GlDevice::Install(previous == &device ? nullptr : previous);
}
BENCHMARK(BM_FrameNullDevice)->Arg(0)->Arg(1)->ArgName("light_changes")->Unit(benchmark::kMillisecond);

void BM_FrameMesa(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
    {
        state.SkipWithError("no X display");
        for (auto _ : state)
        {
        }
        return;
    }
    // A busy X server now and then refuses a connection; try a few times.
    int status = -1;
    // Each failure is followed by a 200 ms wait, so a server that keeps refusing costs about a
    // second.
    for (int attempt = 0; attempt < 5 && status != 0; ++attempt)
    {
        status = SDL_Init(SDL_INIT_VIDEO);
        if (status != 0)
        {
            SDL_Delay(200);
        }
    }
    if (status != 0)
    {
        state.SkipWithError(SDL_GetError());
        for (auto _ : state)
        {
        }
        return;
    }
    // These attributes count only when set before the video mode. Swap control 0 keeps the frame
    // time from being tied to the display's refresh.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);
    if (SDL_SetVideoMode(768, 672, 32, SDL_OPENGL) == nullptr)
    {
        state.SkipWithError("no GL window");
        SDL_Quit();
        for (auto _ : state)
        {
        }
        return;
    }
    {
        // The inner block ends the scene before SDL_Quit takes the GL context away.
        const std::string folder = TempFolder();
        Scene scene(folder);
        RunFrames(state, scene, state.range(0) != 0);
    }
    SDL_Quit();
}
BENCHMARK(BM_FrameMesa)->Arg(0)->Arg(1)->ArgName("light_changes")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

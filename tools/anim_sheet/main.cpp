// anim_sheet: draws every animation of the res tree frame by frame, side by side, with
// the pictures that prototypes show directly and the dialogue portraits, through the
// engine's own sprites in a real window, and saves what the window showed as one PNG.
//
//   DISPLAY=:1 ./build/tools/anim_sheet /tmp/anim-sheet.png
//
// Run it from the repository root (the engine reads ./res); it needs an X display
// (Xvfb will do). Each row is labelled with the animation's name, its frame count and
// its length; the pictures are the game's window pixels, three to a content pixel.
#include "engine/core/CoreBindings.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/IInvocable.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/world/WorldBindings.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/TileSet.h"
#include "tools/common/Canvas.h"
#include "tools/common/Glyphs.h"
#include "tools/common/PngWriter.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

namespace fs = std::filesystem;

// One row of the sheet: a label and the animation whose frames it shows.
struct Item
{
    std::string label;
    Animation* animation = nullptr;
};

struct Section
{
    std::string title;
    std::vector<Item> items;
};

// The window pixels, read once the world is drawn and before the buffers swap.
class Reader : public IInvocable
{
public:
    void Arm(int width, int height)
    {
        width_ = width;
        height_ = height;
        armed_ = true;
    }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    bool Invoke(const char* name, const ArgList&, Variant&) override { return Handle(name); }
    bool Invoke(const char* name, const ArgList&) override { return Handle(name); }
    bool Invoke(const char* name, Variant&) override { return Handle(name); }
    bool Invoke(const char* name) override { return Handle(name); }

private:
    bool Handle(const char* name)
    {
        if (std::string(name) != "OnSceneComplete" || !armed_)
        {
            return false;
        }
        armed_ = false;
        pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        return true;
    }

    bool armed_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

const int kGap = 4;          // content pixels between frames and rows
const int kLabelWidth = 560; // sheet pixels left of the pictures
const Tools::Rgba kText{236, 232, 220, 255};
const Tools::Rgba kTitle{255, 214, 90, 255};
const Tools::Rgba kSheetBackground{24, 22, 30, 255};

void Text(Tools::Canvas& c, int x, int y, const std::string& text, Tools::Rgba color, int scale)
{
    for (char ch : text)
    {
        const std::vector<std::string>& rows = Tools::GlyphRows(static_cast<unsigned char>(ch));
        for (size_t r = 0; r < rows.size(); ++r)
        {
            for (size_t col = 0; col < rows[r].size(); ++col)
            {
                if (rows[r][col] == '#')
                {
                    c.FillRect(x + int(col) * scale, y + int(r) * scale, scale, scale, color);
                }
            }
        }
        x += 6 * scale;
    }
}

int FrameWidth(const Animation& a)
{
    return a.GetTileSet() ? std::max(a.GetTileSet()->GetFrameWidth(), 1) : 16;
}

int FrameHeight(const Animation& a)
{
    return a.GetTileSet() ? std::max(a.GetTileSet()->GetFrameHeight(), 1) : 16;
}

std::string Describe(const Animation& a)
{
    int total = 0;
    for (int i = 0; i < a.GetFrameCount(); ++i)
    {
        total += a.GetDuration(i);
    }
    if (a.OwnsTileSet())
    {
        return "picture";
    }
    return std::to_string(a.GetFrameCount()) + (a.GetFrameCount() == 1 ? " frame, " : " frames, ") +
           std::to_string(total) + " ms";
}

std::vector<fs::path> FilesBelow(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (it->is_regular_file() && it->path().extension() == extension)
        {
            files.push_back(it->path());
        }
    }
    // The same sheet on every machine, whatever order the folder lists in.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Section> CollectSections(ResourceManager& resources)
{
    std::vector<Section> sections;
    // Animations by folder: the player's, the guard's, the level objects', the tiles'...
    std::string folder;
    for (const fs::path& path : FilesBelow("res/anims", ".anim"))
    {
        const std::string parent = path.parent_path().filename().string();
        if (sections.empty() || parent != folder)
        {
            sections.push_back({"anims/" + parent, {}});
            folder = parent;
        }
        const std::string name = path.filename().string();
        Animation* a = RenderResources::GetAnimation(resources, name);
        sections.back().items.push_back({name + "  " + (a ? Describe(*a) : "not loaded"), a});
    }
    // Prototypes whose sprite shows a picture rather than an animation.
    Section pictures{"prototypes showing a picture", {}};
    for (const fs::path& path : FilesBelow("res/prototypes", ".gobj"))
    {
        const std::string name = path.filename().string();
        const GameObject* prototype = resources.GetPrototype(name);
        const Sprite* sprite = prototype ? prototype->GetComponent<Sprite>(Sprite::kTypeId) : nullptr;
        if (sprite && sprite->AnimationName.find(".anim") == std::string::npos &&
            !sprite->AnimationName.empty())
        {
            pictures.items.push_back({name + "  " + sprite->AnimationName,
                                      RenderResources::GetAnimation(resources, sprite->AnimationName)});
        }
    }
    sections.push_back(pictures);
    Section portraits{"dialogue portraits", {}};
    for (const fs::path& path : FilesBelow("res/images/portraits", ".png"))
    {
        const std::string name = path.filename().string();
        portraits.items.push_back({name, RenderResources::GetAnimation(resources, name)});
    }
    sections.push_back(portraits);
    return sections;
}

// A sprite showing one tile of the animation, still, centred at (x, y) in content pixels.
void PlaceFrame(GameObjectManager& objects, Animation* animation, int tile, float x, float y)
{
    GameObject* object = new GameObject();
    object->SetName("sheet-frame");
    Transform* transform = new Transform();
    transform->SetPosition(Vector3(x, y, 1.0f, 1.0f));
    transform->SetScale(Vector3(float(FrameWidth(*animation)), float(FrameHeight(*animation)), 1.0f, 0.0f));
    object->AddComponent(transform);
    Sprite* sprite = new Sprite();
    object->AddComponent(sprite);
    objects.InitializeObject(object);
    sprite->SetAnimation(animation);
    sprite->animationPaused = true;
    sprite->SetFrame(tile);
}

struct Row
{
    const Item* item;
    int top; // content pixels within the page
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUT.png   (from the repository root, with an X display)\n", argv[0]);
        return 2;
    }
    if (!fs::is_directory("res"))
    {
        std::fprintf(stderr, "anim_sheet: no res folder here; run it from the repository root\n");
        return 1;
    }
    // Without X, SDL would fall back to a text-mode driver that has no GL.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
    {
        std::fprintf(stderr, "anim_sheet: no display: set DISPLAY (Xvfb will do)\n");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "x11", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0)
    {
        std::fprintf(stderr, "anim_sheet: no display: %s\n", SDL_GetError());
        return 1;
    }
    BuildCoreBindingTables();
    BuildWorldBindingTables();

    // Each frame lasts 1/60 s whatever the machine.
    uint64_t counter = 0;
    EngineCore core(std::unique_ptr<HiResTimer>(new HiResTimer([&counter] { return counter += 10; }, 600)));
    GameObjectManager* objects = new GameObjectManager();
    RegisterWorldComponents(*objects);
    core.AddSystem(objects);
    Window* window = new Window();
    core.AddSystem(window);
    Graphics* graphics = new Graphics();
    core.AddSystem(graphics);
    ResourceManager* resources = new ResourceManager();
    RegisterWorldLoaders(*resources);
    core.AddSystem(resources);
    core.Initialize();
    if (window->GetScreen() == nullptr)
    {
        std::fprintf(stderr, "anim_sheet: no video mode\n");
        core.Shutdown();
        SDL_Quit();
        return 1;
    }
    Reader reader;
    core.GetEvents().Subscribe("OnSceneComplete", &reader);

    const int pageWidth = window->GetContentWidth();
    const int pageHeight = window->GetContentHeight();
    const int scale = window->GetScale();
    // The level's camera, looking at content pixels (0, 0) to the page's size.
    GameObject* camera = objects->CreateObject("camera.gobj");
    if (camera == nullptr || graphics->GetCamera() == nullptr)
    {
        std::fprintf(stderr, "anim_sheet: camera.gobj does not give a camera\n");
        core.Shutdown();
        SDL_Quit();
        return 1;
    }
    camera->GetComponent<Transform>(Transform::kTypeId)
        ->SetPosition(Vector3(float(pageWidth / 2), float(pageHeight / 2), 1.0f, 1.0f));

    const std::vector<Section> sections = CollectSections(*resources);

    // Lay the rows out on pages of the window's size; a section title takes a row of
    // its own on the sheet only.
    struct Page
    {
        std::vector<Row> rows;
        int height = 0;
    };
    std::vector<Page> pages(1);
    std::vector<std::pair<size_t, std::string>> titles; // before the row with that index
    size_t rowCount = 0;
    for (const Section& section : sections)
    {
        titles.push_back({rowCount, section.title});
        for (const Item& item : section.items)
        {
            const int h = item.animation ? FrameHeight(*item.animation) + kGap : 16 + kGap;
            if (pages.back().height + h > pageHeight)
            {
                pages.push_back(Page());
            }
            pages.back().rows.push_back({&item, pages.back().height});
            pages.back().height += h;
            ++rowCount;
        }
    }

    // Draw each page, read it back and copy its rows under their labels.
    const int titleHeight = 30;
    int sheetHeight = 8 + int(titles.size()) * titleHeight;
    for (const Page& page : pages)
    {
        sheetHeight += page.height * scale;
    }
    const int sheetWidth = kLabelWidth + pageWidth * scale;
    Tools::Canvas sheet(sheetWidth, sheetHeight, kSheetBackground);
    int y = 8;
    size_t index = 0;
    size_t nextTitle = 0;
    int missing = 0;
    for (const Page& page : pages)
    {
        for (const Row& row : page.rows)
        {
            const Animation* a = row.item->animation;
            if (a == nullptr)
            {
                continue;
            }
            const int w = FrameWidth(*a), h = FrameHeight(*a);
            int x = kGap;
            for (int i = 0; i < a->GetFrameCount() && x + w <= pageWidth; ++i, x += w + kGap)
            {
                PlaceFrame(*objects, row.item->animation, a->GetTile(i), float(x) + float(w) / 2.0f,
                           float(row.top) + float(h) / 2.0f + 2.0f);
            }
        }
        // Sprites are filed for drawing when they are made; two frames settle them.
        core.RunFrame();
        reader.Arm(window->GetWindowedWidth(), window->GetWindowedHeight());
        core.RunFrame();
        const std::vector<uint8_t>& pixels = reader.Pixels();
        const int windowHeight = window->GetWindowedHeight();
        for (const Row& row : page.rows)
        {
            while (nextTitle < titles.size() && titles[nextTitle].first == index)
            {
                Text(sheet, 8, y + 8, titles[nextTitle].second, kTitle, 2);
                y += titleHeight;
                ++nextTitle;
            }
            const Animation* a = row.item->animation;
            const int h = (a ? FrameHeight(*a) : 16) + kGap;
            Text(sheet, 8, y + std::max(h * scale / 2 - 8, 0), row.item->label,
                 a ? kText : Tools::Rgba{255, 80, 80, 255}, 2);
            missing += a ? 0 : 1;
            for (int dy = 0; dy < h * scale && !pixels.empty(); ++dy)
            {
                // Window rows come bottom up.
                const int windowRow = windowHeight - 1 - (row.top * scale + dy);
                if (windowRow < 0)
                {
                    break;
                }
                for (int dx = 0; dx < pageWidth * scale; ++dx)
                {
                    const uint8_t* p =
                        &pixels[(size_t(windowRow) * size_t(window->GetWindowedWidth()) + size_t(dx)) * 4];
                    sheet.Set(kLabelWidth + dx, y + dy, {p[0], p[1], p[2], 255});
                }
            }
            y += h * scale;
            ++index;
        }
        objects->DestroyAll();
        camera = objects->CreateObject("camera.gobj");
        camera->GetComponent<Transform>(Transform::kTypeId)
            ->SetPosition(Vector3(float(pageWidth / 2), float(pageHeight / 2), 1.0f, 1.0f));
    }

    core.GetEvents().Unsubscribe("OnSceneComplete", &reader);
    core.Shutdown();
    SDL_Quit();

    const std::vector<uint8_t> png = Tools::EncodePng(sheet);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!out)
    {
        std::fprintf(stderr, "anim_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu rows on %zu pages%s\n", argv[1], rowCount, pages.size(),
                missing ? ", some not loaded (red)" : "");
    return missing ? 1 : 0;
}

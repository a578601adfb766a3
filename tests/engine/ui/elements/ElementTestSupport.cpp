/*
 * Writes a small tree of image, skin, font and scene files, brings the UI up over it and reads
 * recorded GL calls back as quads. SetUp puts the files in place before the factory loads the skin
 * and font, which then serve as the reference for the whole test. LoadScene turns a text into a
 * scene on the stack; Draw renders an element into the emptied recorder and lets Quads translate
 * the calls. Sound stays off until a test calls StartSound. The factories are singletons that
 * outlive the fixture, so TearDown has to empty them.
 */
#include "tests/engine/ui/elements/ElementTestSupport.h"

#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSkin.h"
#include "engine/world/render/Font.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Texture.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ElementTest
{

namespace
{

// An uncompressed 32-bit TGA, top row first, all white.
std::string WhiteTga(int width, int height)
{
    // The header takes 18 bytes; those left at zero mean no id field and no colour map, so the
    // pixels follow at once.
    std::string bytes(18, '\0');
    bytes[2] = 2; // true colour, uncompressed
    // Sizes are stored low byte first: 64 becomes 0x40, 0x00.
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28; // 8 alpha bits, top-left origin
    bytes.append(static_cast<size_t>(width) * height * 4, static_cast<char>(0xFF));
    return bytes;
}

// The position is a slot word such as "tl" or "mc"; the numbers are the tile's source rectangle in
// image pixels.
std::string Tile(const char* position, int x, int y, int width, int height)
{
    return std::string("<tile><position>") + position + "</position><x>" + std::to_string(x) + "</x><y>" +
           std::to_string(y) + "</y><width>" + std::to_string(width) + "</width><height>" +
           std::to_string(height) + "</height></tile>";
}

// Nine square tiles of one size, laid out three by three from (x, y).
std::string NineSlice(const char* type, int x, int y, int size)
{
    static const char* const kWords[9] = {"tl", "tc", "tr", "ml", "mc", "mr", "bl", "bc", "br"};
    std::string text = std::string("<object><type>") + type + "</type><tiles>";
    for (int i = 0; i < 9; ++i)
    {
        // For "mr" (i = 5) of a slice at (24, 0) with size 4, column 2 and row 1 give (32, 4). The
        // words must stay in row order for this to hold.
        text += Tile(kWords[i], x + (i % 3) * size, y + (i / 3) * size, size, size);
    }
    return text + "</tiles></object>";
}

std::string CentreOnly(const char* type, int x, int y, int width, int height)
{
    return std::string("<object><type>") + type + "</type><tiles>" + Tile("mc", x, y, width, height) +
           "</tiles></object>";
}

// The source rectangles do not overlap and stay inside the 64 by 64 image, so a quad's source
// corner tells which tile was drawn. Tests compare against these numbers, for example Icon at (40,
// 24), 12 by 14.
std::string SkinText()
{
    std::string text = "<Skin><image>ui.tga</image><objects>";
    text += NineSlice("UiWindow", 0, 0, 8);
    text += NineSlice("UiButton", 24, 0, 4);
    text += NineSlice("UiButtonHover", 36, 0, 4);
    text += NineSlice("UiButtonActive", 48, 0, 4);
    text += "<object><type>UiSliderTrack</type><tiles>" + Tile("ml", 0, 24, 4, 6) + Tile("mc", 4, 24, 8, 6) +
            Tile("mr", 12, 24, 4, 6) + "</tiles></object>";
    text += CentreOnly("UiSlider", 16, 24, 6, 10);
    text += CentreOnly("Icon", 40, 24, 12, 14);
    text += CentreOnly("UiCheckBoxChecked", 0, 40, 9, 9);
    text += CentreOnly("UiCheckBoxUnchecked", 10, 40, 9, 9);
    text += CentreOnly("UiCheckBoxCheckedHover", 20, 40, 9, 9);
    text += CentreOnly("UiCheckBoxUncheckedHover", 30, 40, 9, 9);
    return text + "</objects></Skin>";
}

// The defaults here must agree with kGlyphAdvance, kFontHeight and kLeading in the header, which
// tests use to work out positions.
std::string FontText()
{
    std::string text = "<Font><image>ui.tga</image><default-width>10</default-width>"
                       "<default-height>10</default-height><default-baseline>0</default-baseline>"
                       "<default-trailing>0</default-trailing><default-kern>0</default-kern>"
                       "<leading>12</leading><glyphs>";
    const std::string characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789*-.,!?";
    // Index 7, "h", gets x = 1 and y = 51. With x up to 5 and y up to 53, a 10 by 10 glyph still
    // ends inside the image.
    for (size_t i = 0; i < characters.size(); ++i)
    {
        // Each glyph's source column tells the characters apart in the recorded drawing.
        text += "<glyph><code>" + characters.substr(i, 1) + "</code><x>" + std::to_string(i % 6) + "</x><y>" +
                std::to_string(50 + static_cast<int>(i / 6) % 4) + "</y></glyph>";
    }
    // The space has its own width, which must match kSpaceAdvance.
    text += "<glyph><code>nbsp;</code><x>60</x><y>50</y><width>4</width></glyph>";
    return text + "</glyphs></Font>";
}

} // namespace

int Listener::Count(const std::string& name) const
{
    int n = 0;
    for (const std::string& entry : names)
    {
        n += entry == name ? 1 : 0;
    }
    return n;
}

void ElementFixture::SetUp()
{
    // Must run first: the relative paths below resolve inside the temporary folder.
    ResTreeTest::InTempDir::SetUp();

    Write("res/images/ui.tga", WhiteTga(kImageSize, kImageSize));
    Write("res/ui/ui.skn", SkinText());
    Write("res/ui/tiny.fnt", FontText());

    graphics.reset(new Graphics());
    resources.reset(new ResourceManager());
    Texture* image = new Texture("res/images/ui.tga");
    ASSERT_EQ(image->GetWidth(), kImageSize);
    // Stored under the bare name that the skin and font texts give as their image, so both find
    // this texture without loading another.
    resources->StoreResource(RenderResources::kTextureKind, "ui.tga", image);
    ui.reset(new UiSystem());
    ui->SetVisible(true);

    UiFactory& factory = UiFactory::GetInstance();
    RegisterUiBuilders();
    skin = factory.GetSkin("ui.skn");
    font = factory.GetFont("tiny.fnt");
    ASSERT_NE(skin->GetImage(), nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);
    // Forgets calls recorded while loading, so a test starts with an empty record.
    device.Reset();
}

void ElementFixture::TearDown()
{
    // A failed assertion in SetUp still leads here, possibly before the UI system was made.
    // Capture is dropped before the scenes go, so it cannot point at a released element.
    if (ui)
    {
        ui->SetCapture(nullptr);
        ui->ClearScenes();
    }
    // Templates are cached by file name; left in place, they would answer the next test's load of
    // the same name.
    UiFactory::GetInstance().Clear();
    UiEventHandlerFactory::GetInstance().DeleteCreated();
    if (sound)
    {
        sound->Shutdown();
        sound.reset();
    }
    // Taken down in reverse order of creation, with the temporary folder last.
    ui.reset();
    resources.reset();
    graphics.reset();
    ResTreeTest::InTempDir::TearDown();
}

std::string ElementFixture::SceneText(const std::string& elements)
{
    return "<Scene><name>scene</name><skin>ui.skn</skin><font>tiny.fnt</font><elements>" + elements +
           "</elements></Scene>";
}

UiScene* ElementFixture::LoadScene(const std::string& body, const std::string& file)
{
    // A second load in one test needs another file name, or the cached template answers instead of
    // the new text.
    Write("res/scenes/" + file, body);
    UiFactory& factory = UiFactory::GetInstance();
    UiScene* scene = factory.CreateScene(file);
    if (scene != nullptr)
    {
        ui->PushScene(scene);
    }
    // Elements that a test creates or draws afterwards get the fixture's skin and font, whatever
    // the scene named. This also happens when creation failed and null is returned.
    factory.SetCurrentSkin(skin);
    factory.SetCurrentFont(font);
    return scene;
}

std::vector<Quad> ElementFixture::Draw(UiElement* element)
{
    device.Reset();
    UiFactory::GetInstance().SetCurrentSkin(skin);
    UiFactory::GetInstance().SetCurrentFont(font);
    // A scene draws its children itself (the UI system calls its Draw).
    if (UiScene* scene = dynamic_cast<UiScene*>(element))
    {
        scene->Draw();
        UiFactory::GetInstance().SetCurrentSkin(skin);
        UiFactory::GetInstance().SetCurrentFont(font);
    }
    else if (element != nullptr)
    {
        element->Render();
    }
    return Quads();
}

std::vector<Quad> ElementFixture::Quads() const
{
    std::vector<Quad> quads;
    // Kept across Begin and End because GL's current colour persists: one Color call can tint
    // several quads. Vertices and texture coordinates start afresh at each Begin.
    float color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::vector<float>> vertices;
    std::vector<std::vector<float>> uvs;
    for (const RenderTest::Call& call : device.calls)
    {
        if (call.name == "Begin")
        {
            vertices.clear();
            uvs.clear();
        }
        else if (call.name == "Color")
        {
            for (int i = 0; i < 4; ++i)
            {
                color[i] = call.args[i];
            }
        }
        else if (call.name == "Vertex")
        {
            vertices.push_back(call.args);
        }
        else if (call.name == "TexCoord")
        {
            uvs.push_back(call.args);
        }
        else if (call.name == "End" && vertices.size() == 4)
        {
            // Quads come as (left, bottom), (right, bottom), (right, top), (left, top).
            Quad quad;
            // Entry 3 is the top left corner and entry 1 the bottom right, which together fix the
            // rectangle.
            quad.left = vertices[3][0];
            quad.top = vertices[3][1];
            quad.right = vertices[1][0];
            quad.bottom = vertices[1][1];
            quad.textured = uvs.size() == 4;
            if (quad.textured)
            {
                // Texture coordinates are fractions: 0.625 * 64 gives pixel 40. The result is in
                // pixels only for a texture of kImageSize.
                quad.sourceX = uvs[3][0] * kImageSize;
                quad.sourceY = uvs[3][1] * kImageSize;
            }
            for (int i = 0; i < 4; ++i)
            {
                quad.color[i] = color[i];
            }
            quads.push_back(quad);
        }
    }
    return quads;
}

bool ElementFixture::Mouse(int code, int x, int y, int buttons, bool released)
{
    UiEventArgs args = UiEventArgs::Mouse(x, y, buttons, released);
    return ui->DispatchEvent(code, &args);
}

void ElementFixture::StartSound()
{
    // Two seconds of one constant sample value, so the level of the mix tells which sound is
    // playing, at whatever moment it is read.
    const int frames = Snd::SampleRate * 2;
    const std::vector<std::uint8_t> click =
        Snd::Test::wavBytes(Snd::SampleRate, 1, 16, std::vector<int>(frames, 1000));
    const std::vector<std::uint8_t> hover =
        Snd::Test::wavBytes(Snd::SampleRate, 1, 16, std::vector<int>(frames, 3000));
    Write("res/sound/click.wav", std::string(click.begin(), click.end()));
    Write("res/sound/hover.wav", std::string(hover.begin(), hover.end()));
    Write("res/ui.sndman", "<?xml version=\"1.0\"?>\n<Sounds>"
                           "<Sound><Name>click.xm</Name><FileName>click.wav</FileName></Sound>"
                           "<Sound><Name>hover.xm</Name><FileName>hover.wav</FileName></Sound></Sounds>\n");
    sound.reset(new SoundSystem());
    sound->SetOutputMode(Snd::OutputMode::Manual);
    sound->Initialize(nullptr);
    SoundSystem::LoadSoundList("res/ui.sndman");
    ASSERT_EQ(sound->GetSoundCount(), 2u);
}

int ElementFixture::Heard()
{
    // Filled with -1 so that a buffer the mixer never wrote is not taken for silence, which is 0.
    std::vector<std::int16_t> out(64 * 2, -1);
    EXPECT_EQ(sound->GetSoundLayer().mixFrames(out.data(), 64), Snd::Result::Ok);
    // The samples are interleaved stereo, so this is the left one of the last frame: index 126 of
    // 128.
    return out[out.size() - 2];
}

} // namespace ElementTest

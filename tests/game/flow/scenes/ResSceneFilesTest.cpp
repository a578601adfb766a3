// The game's own scene, skin and UI configuration files under res/: each loads, carries
// the handler the game expects and the elements that handler looks up by name, and every
// scene it leads to exists.

#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSkin.h"
#include "engine/ui/handlers/UiNavigation.h"
#include "engine/world/render/Font.h"
#include "game/flow/scenes/ShHud.h"
#include "game/flow/scenes/ShLevelSelect.h"
#include "game/flow/scenes/ShMenuHandlers.h"
#include "game/flow/scenes/ShMonologueHandler.h"
#include "game/flow/scenes/ShOptions.h"
#include "game/flow/scenes/ShWin.h"
#include "tests/game/flow/scenes/SceneTestSupport.h"

#include <SOIL/SOIL.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

using namespace Tamrik;
using namespace Morv;
namespace fs = std::filesystem;

namespace
{

std::string SourceDir()
{
    const char* root = std::getenv("BRELLOMAR_SOURCE_DIR");
    return root ? root : ".";
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every .scn below the repository's res, sorted, with its path.
std::vector<fs::path> SceneFiles()
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceDir() + "/res"))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".scn")
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The scenes a scene or configuration text names to go to.
std::vector<std::string> NamedScenes(const std::string& text)
{
    static const std::regex reference("<(scene|pause-scene|initial-scene)>([^<]*)</");
    std::vector<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it)
    {
        names.push_back((*it)[2].str());
    }
    return names;
}

// The element texts of a scene file that hold a run of blanks.
std::vector<std::string> TextsWithARunOfBlanks(const std::string& content)
{
    static const std::regex text("<text>([^<]*)</text>");
    std::vector<std::string> texts;
    for (std::sregex_iterator it(content.begin(), content.end(), text), end; it != end; ++it)
    {
        if ((*it)[1].str().find("  ") != std::string::npos)
        {
            texts.push_back((*it)[1].str());
        }
    }
    return texts;
}

// The default focus and connection ends of every navigation in the scene that name no
// element of their own owner, "owner: name" each.
std::vector<std::string> LooseNavigation(UiElement* scene)
{
    std::vector<std::string> loose;
    std::vector<UiElement*> walk = {scene};
    while (!walk.empty())
    {
        UiElement* element = walk.back();
        walk.pop_back();
        for (UiElement* child : element->GetChildren())
        {
            walk.push_back(child);
        }
        UiNavigation* navigation = element->GetNavigation();
        if (navigation == nullptr)
        {
            continue;
        }
        std::vector<std::string> ends = {navigation->GetDefaultFocus()};
        for (const UiNavConnection& connection : navigation->GetConnections())
        {
            ends.push_back(connection.from);
            ends.push_back(connection.to);
        }
        for (const std::string& end : ends)
        {
            if (element->FindByName(end) == nullptr)
            {
                loose.push_back(element->GetName() + ": " + end);
            }
        }
    }
    return loose;
}

// A copy of the repository's UI data in the fixture's temporary res tree, so the
// factory finds it by leaf name without touching the repository.
class ResSceneFilesTest : public SceneTest::SceneFixture
{
protected:
    void SetUp() override
    {
        SceneTest::SceneFixture::SetUp();
        for (const char* folder : {"ui", "fonts", "config"})
        {
            fs::copy(SourceDir() + "/res/" + folder, std::string("res/") + folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }

    UiScene* Template(const std::string& file)
    {
        return UiFactory::GetInstance().LoadScene(file);
    }

    template <class T> static bool HasHandler(const UiElement* element)
    {
        for (UiEventHandlerBase* handler : element->GetHandlers())
        {
            if (dynamic_cast<T*>(handler) != nullptr)
            {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ResSceneFilesTest, EverySceneFileIsWellFormedAndLoadsWithContent)
{
    const std::vector<fs::path> files = SceneFiles();
    ASSERT_FALSE(files.empty());
    std::set<std::string> leaves;
    for (const fs::path& path : files)
    {
        SCOPED_TRACE(path.string());
        EXPECT_TRUE(leaves.insert(path.filename().string()).second) << "leaf name used twice";
        TiXmlDocument document;
        EXPECT_TRUE(document.LoadFile(path.string().c_str())) << document.ErrorDesc();
        UiScene* scene = Template(path.filename().string());
        ASSERT_NE(scene, nullptr);
        // A file that does not read gives an empty scene.
        EXPECT_GT(scene->GetChildCount() + scene->GetHandlers().size(), 0u);
    }
}

TEST_F(ResSceneFilesTest, EachSceneHasItsHandlerAndTheElementsItLooksUp)
{
    using Check = std::function<bool(const UiElement*)>;
    struct Case
    {
        std::string file;
        std::string owner; // element carrying the handler; "" for the scene root
        Check handler;
        std::vector<std::string> names;
    };
    const std::vector<std::string> winNames = {"lbl_capture", "lbl_seen", "lbl_alarm", "lbl_perfect", "tbt_next",
                                               "tbt_retry"};
    const std::vector<Case> cases = {
        {"main-menu.scn", "", HasHandler<ShMainMenu>, {}},
        {"game-start.scn", "", HasHandler<ShGameStart>, {}},
        {"level-start.scn", "", HasHandler<ShLevelStart>, {}},
        {"level-select.scn", "", HasHandler<ShLevelSelect>,
         {"wnd_level", "img_left", "img_right", "lbl_name", "txa_summary", "lbl_coin", "lbl_fact", "img_hat"}},
        {"hud.scn", "", HasHandler<ShHud>,
         {"img_alert", "lbl_coin", "lbl_fact", "bar_image", "border_image", "cool_image", "coin_image",
          "fact_image"}},
        {"win.scn", "", HasHandler<ShWin>, winNames},
        {"boss-win.scn", "", HasHandler<ShWin>, winNames},
        {"no-alarm-win.scn", "", HasHandler<ShWin>, winNames},
        {"options.scn", "wnd_options", HasHandler<ShOptions>,
         {"cbx_full", "cbx_mute", "tbt_800x600", "tbt_1280x1024", "tbt_native"}},
        {"monologue.scn", "", HasHandler<ShMonologueHandler>,
         {"hdn_script", "img_portrait", "txa_text", "wnd_popup"}},
        {"popup.scn", "", [](const UiElement*) { return true; }, {"win_popup", "lbl_title", "txa_text"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        UiScene* scene = Template(c.file);
        ASSERT_NE(scene, nullptr);
        UiElement* owner = c.owner.empty() ? scene : scene->FindByName(c.owner);
        ASSERT_NE(owner, nullptr);
        EXPECT_TRUE(c.handler(owner));
        for (const std::string& name : c.names)
        {
            EXPECT_NE(owner->FindByName(name), nullptr) << name;
        }
    }
}

TEST_F(ResSceneFilesTest, TheLevelSelectsPiecesLieInsideItsWindow)
{
    // The handler fills the shown window and its clone: those names must be the window's.
    UiElement* window = Template("level-select.scn")->FindByName("wnd_level");
    ASSERT_NE(window, nullptr);
    for (const char* name : {"lbl_name", "txa_summary", "lbl_coin", "lbl_fact", "img_hat"})
    {
        EXPECT_NE(window->FindByName(name), nullptr) << name;
    }
    // The monologue's text and portrait are placed inside the pop-up.
    UiElement* popup = Template("monologue.scn")->FindByName("wnd_popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->FindByName("txa_text"), nullptr);
    EXPECT_NE(popup->FindByName("img_portrait"), nullptr);
}

TEST_F(ResSceneFilesTest, EveryNamedSceneAndNavigationTargetExists)
{
    std::set<std::string> present;
    for (const fs::path& path : SceneFiles())
    {
        present.insert(path.filename().string());
    }
    // Scenes the game code asks for by name.
    for (const char* file : {"hud.scn", "main-menu.scn", "credits.scn", "win.scn", "boss-win.scn",
                             "no-alarm-win.scn", "level-start.scn", "monologue.scn"})
    {
        EXPECT_TRUE(present.count(file)) << file;
    }
    std::vector<std::string> sources;
    for (const fs::path& path : SceneFiles())
    {
        sources.push_back(path.string());
    }
    sources.push_back(SourceDir() + "/res/config/UiSystem.cfg");
    for (const std::string& source : sources)
    {
        const std::string text = ReadAll(source);
        ASSERT_FALSE(text.empty()) << source;
        for (const std::string& name : NamedScenes(text))
        {
            EXPECT_TRUE(present.count(name)) << source << " names " << name;
        }
    }
    // Navigation connections join elements of their own owner.
    for (const fs::path& path : SceneFiles())
    {
        SCOPED_TRACE(path.filename().string());
        EXPECT_EQ(std::vector<std::string>(), LooseNavigation(Template(path.filename().string())));
    }
}

TEST_F(ResSceneFilesTest, TheSkinCutsEveryPieceTheElementsDraw)
{
    Skin skin("ui-skin.skn");
    EXPECT_EQ(skin.GetImageName(), "ui-skin.png");
    for (const char* type : {"UiWindow", "UiButton", "UiButtonHover", "UiButtonActive", "UiCheckBoxUnchecked",
                             "UiCheckBoxChecked", "UiCheckBoxUncheckedHover", "UiCheckBoxCheckedHover",
                             "UiSliderTrack", "UiSlider", "HudBar", "HudBorder", "Panel"})
    {
        const SkinObject* object = skin.FindObject(type);
        ASSERT_NE(object, nullptr) << type;
        // Every piece has a centre tile inside the 64 by 48 atlas.
        const SkinTile& centre = object->Centre();
        EXPECT_GT(centre.width, 0) << type;
        EXPECT_LE(centre.x + centre.width, 64) << type;
        EXPECT_LE(centre.y + centre.height, 48) << type;
    }
    EXPECT_EQ(skin.FindObject("UiButtonHover")->Tile(8).x, 40);
    EXPECT_EQ(skin.FindObject("UiCheckBoxChecked")->Centre().x, 10);
}

TEST_F(ResSceneFilesTest, TheSkinsWindowHidesWhatLiesBehindIt)
{
    // A window pushed over a menu (the options) must not let the menu's words show through.
    Skin skin("ui-skin.skn");
    const SkinObject* window = skin.FindObject("UiWindow");
    ASSERT_NE(window, nullptr);
    std::string image;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceDir() + "/res"))
    {
        if (entry.path().filename() == skin.GetImageName())
        {
            image = entry.path().string();
        }
    }
    ASSERT_FALSE(image.empty()) << skin.GetImageName();
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = SOIL_load_image(image.c_str(), &width, &height, &channels, SOIL_LOAD_RGBA);
    ASSERT_NE(pixels, nullptr);
    int seeThrough = 0;
    for (const SkinTile& tile : window->tiles)
    {
        for (int y = tile.y; y < tile.y + tile.height && y < height; ++y)
        {
            for (int x = tile.x; x < tile.x + tile.width && x < width; ++x)
            {
                seeThrough += pixels[4 * (y * width + x) + 3] != 255 ? 1 : 0;
            }
        }
    }
    SOIL_free_image_data(pixels);
    EXPECT_EQ(seeThrough, 0) << "pixels of the window frame that are not opaque";
}

TEST_F(ResSceneFilesTest, EveryFontStartsEachLineBelowTheLastOne)
{
    // Text areas move down by the leading at each line: less than a glyph's height and
    // the lines of a summary are drawn over each other.
    int fonts = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceDir() + "/res"))
    {
        if (entry.path().extension() != ".fnt")
        {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++fonts;
        Font font(entry.path().filename().string());
        int tallest = 0;
        for (int code = 32; code < 127; ++code)
        {
            if (const Glyph* glyph = font.GetGlyph(code))
            {
                tallest = std::max(tallest, glyph->baseline + glyph->height);
            }
        }
        EXPECT_GT(tallest, 0);
        EXPECT_GT(font.GetLeading(), tallest) << "no gap between lines";
    }
    EXPECT_GT(fonts, 0);
}

TEST_F(ResSceneFilesTest, NoSceneTextHangsOnARunOfSpaces)
{
    // The XML reader folds every run of blanks in a text into one, so spacing written
    // that way is lost on screen; lay such text out with elements instead.
    for (const fs::path& path : SceneFiles())
    {
        SCOPED_TRACE(path.filename().string());
        EXPECT_EQ(std::vector<std::string>(), TextsWithARunOfBlanks(ReadAll(path.string())));
    }
}

// The checks above on small texts and a scene made for them: each finds what it looks for.
TEST_F(ResSceneFilesTest, TheSceneChecksFindWhatTheyLookFor)
{
    EXPECT_EQ((std::vector<std::string>{"a.scn", "b.scn", "c.scn"}),
              NamedScenes("<x><scene>a.scn</scene><other>d.scn</other><pause-scene>b.scn</pause-scene>"
                          "<initial-scene>c.scn</initial-scene></x>"));
    EXPECT_EQ((std::vector<std::string>{"two  blanks"}),
              TextsWithARunOfBlanks("<text>one blank</text><text>two  blanks</text><name>a  b</name>"));
    WriteScene("loose.scn",
               "<navigator><default-focus>tbt_gone</default-focus><connections>"
               "<connection><from>tbt_one</from><to>tbt_two</to><direction>down</direction></connection>"
               "<connection><from>tbt_one</from><to>tbt_none</to><direction>up</direction></connection>"
               "</connections></navigator><elements>" +
                   Element("UiTextButton", "tbt_one") + Element("UiTextButton", "tbt_two") + "</elements>");
    UiScene* scene = Template("loose.scn");
    ASSERT_NE(scene, nullptr);
    const std::vector<std::string> loose = LooseNavigation(scene);
    ASSERT_EQ(2u, loose.size());
    EXPECT_NE(std::string::npos, loose[0].find(": tbt_gone"));
    EXPECT_NE(std::string::npos, loose[1].find(": tbt_none"));
}

TEST_F(ResSceneFilesTest, TheUiConfigurationStartsVisibleAtTheMainMenu)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile("res/config/UiSystem.cfg"));
    TiXmlHandle root(document.RootElement());
    auto text = [&](const char* key) {
        TiXmlElement* element = root.FirstChild(key).ToElement();
        return std::string(element != nullptr && element->GetText() != nullptr ? element->GetText() : "");
    };
    EXPECT_EQ(text("initial-scene"), "main-menu.scn");
    EXPECT_EQ(text("visible"), "true");
    EXPECT_EQ(text("mouse-visible"), "true");
    EXPECT_EQ(text("ui-sound-0"), "click.xm");
    EXPECT_EQ(text("ui-sound-1"), "hover.xm");
}

} // namespace

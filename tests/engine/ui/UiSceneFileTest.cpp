#include "tests/engine/ui/UiTestSupport.h"

#include "engine/core/EngineCore.h"
#include "engine/core/ResourceManager.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSkin.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/render/Font.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/Texture.h"

#include <climits>
#include <memory>

using namespace Tamrik;
using namespace UiTest;

namespace
{

class UiSceneFileTest : public UiFixture
{
protected:
    UiScene* Load(const std::string& xml)
    {
        Write("res/scenes/s.scn", xml);
        return UiFactory::GetInstance().LoadScene("s.scn");
    }
    static std::string Names(UiElement* parent)
    {
        std::string names;
        for (UiElement* child : parent->GetChildren())
        {
            names += (names.empty() ? "" : " ") + child->GetName();
        }
        return names;
    }
};

TEST_F(UiSceneFileTest, ReadsTheWholeSceneFormat)
{
    Write("res/skins/look.skn", "<skin><objects><object><type>UiWindow</type></object></objects></skin>");
    UiScene* scene =
        Load("<scene><name>menu</name><bg-color><r>0</r><g>0</g><b>255</b><a>255</a></bg-color>"
             "<skin>look.skn</skin><bg-sound>theme.xm</bg-sound>"
             "<elements><junk><type>TestElement</type><name>ignored</name></junk>"
             "<element><type>TestElement</type><name>one</name><left>4</left>"
             "<elements><element><type>TestElement</type><name>inner</name></element></elements>"
             "<handlers><handler><type>TestHandler</type><tag>h1</tag></handler></handlers></element>"
             "<anything><name>two</name></anything>" // no type: the one before's
             "</elements>"
             "<handlers><note/><handler><type>TestHandler</type><tag>root</tag></handler>"
             "<handler><tag>again</tag></handler></handlers></scene>");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetName(), "menu");
    EXPECT_EQ(scene->GetFile(), "s.scn");
    EXPECT_EQ(scene->GetBgSound(), "theme.xm");
    EXPECT_EQ(scene->GetWidth(), INT_MAX);
    ASSERT_NE(scene->GetSkin(), nullptr);
    EXPECT_NE(scene->GetSkin()->FindObject("UiWindow"), nullptr);
    // Without "font", the skin's name is asked for as the font.
    EXPECT_EQ(scene->GetFont(), UiFactory::GetInstance().GetFont("look.skn"));
    EXPECT_FLOAT_EQ(scene->GetInheritedColor(UiColorKind::Background).b, 1.0f);
    EXPECT_EQ(Names(scene), "one two");
    UiElement* one = scene->FindByName("one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetLeft(), 4);
    EXPECT_EQ(Names(one), "inner");
    EXPECT_NE(dynamic_cast<TestElement*>(scene->FindByName("two")), nullptr);
    ASSERT_EQ(one->GetHandlers().size(), 1u);
    // The type carries over to the next handler entry; entries before the first "handler"
    // are ignored. Template handlers are read, never initialised.
    std::vector<UiEventHandlerBase*> handlers = scene->GetHandlers();
    ASSERT_EQ(handlers.size(), 2u);
    EXPECT_EQ(static_cast<TestHandler*>(handlers[1])->tag, "again");
    EXPECT_FALSE(static_cast<TestHandler*>(handlers[0])->initialized);
    // A second load of the name answers the stored template.
    EXPECT_EQ(UiFactory::GetInstance().LoadScene("s.scn"), scene);
}

TEST_F(UiSceneFileTest, BadDataLoadsWhatItCanAndNeverCrashes)
{
    struct Case
    {
        const char* name;
        const char* xml;
        const char* children;
        size_t handlers;
    };
    const Case cases[] = {
        {"unknown element kind",
         "<s><elements><element><type>NoSuchKind</type><name>x</name></element>"
         "<element><type>TestElement</type><name>y</name></element></elements></s>",
         "y", 0},
        {"first element without any type", "<s><elements><element><name>x</name></element></elements></s>",
         "", 0},
        {"unknown handler kind",
         "<s><handlers><handler><type>Nope</type></handler><handler><type>TestHandler"
         "</type></handler><handler/></handlers></s>",
         "", 2},
        {"handler without any type", "<s><handlers><handler><tag>t</tag></handler></handlers></s>", "", 0},
        {"missing skin file",
         "<s><skin>gone.skn</skin><elements><element><type>TestElement</type><name>z</name>"
         "</element></elements></s>",
         "z", 0},
        {"truncated file", "<s><elements><element><type>TestElement</type><name>half", "", 0},
        {"not xml at all", "\x01\x02 garbage", "", 0},
        {"empty file", "", "", 0},
        {"empty elements and handlers", "<s><elements/><handlers/></s>", "", 0},
    };
    for (const Case& c : cases)
    {
        UiFactory::GetInstance().Clear();
        UiScene* scene = Load(c.xml);
        ASSERT_NE(scene, nullptr) << c.name;
        EXPECT_EQ(Names(scene), c.children) << c.name;
        EXPECT_EQ(scene->GetHandlers().size(), c.handlers) << c.name;
        EXPECT_NE(scene->GetSkin(), nullptr) << c.name; // a cached (maybe empty) skin
        UiScene* clone = UiFactory::GetInstance().CreateScene("s.scn");
        ASSERT_NE(clone, nullptr) << c.name;
        UiFactory::GetInstance().DestroyScene(clone);
    }
    // A scene file that is not below res at all: an empty scene that keeps its name.
    UiScene* missing = UiFactory::GetInstance().CreateScene("nowhere.scn");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetFile(), "nowhere.scn");
    EXPECT_EQ(missing->GetChildCount(), 0u);
    // The missing skin is cached, empty, under its name.
    Skin* gone = UiFactory::GetInstance().GetSkin("gone.skn");
    EXPECT_EQ(gone->GetImage(), nullptr);
    EXPECT_EQ(gone->GetObjectCount(), 0u);
}

TEST_F(UiSceneFileTest, ClonesAreFreshEachTimeAndCarryTheSceneFields)
{
    UiScene* scene =
        Load("<s><skin>k.skn</skin><font>f.fnt</font><bg-sound>b.xm</bg-sound><elements><element>"
             "<type>TestElement</type><name>e</name></element></elements></s>");
    UiFactory& factory = UiFactory::GetInstance();
    UiScene* first = factory.CreateScene("s.scn");
    UiScene* second = factory.CreateScene("s.scn");
    EXPECT_NE(first, second);
    EXPECT_NE(first, scene);
    EXPECT_EQ(factory.GetSceneCount(), 2u);
    EXPECT_EQ(factory.GetLastScene(), second);
    EXPECT_TRUE(factory.IsScene(first));
    EXPECT_EQ(first->GetSkin(), scene->GetSkin());
    EXPECT_EQ(first->GetFont(), factory.GetFont("f.fnt"));
    EXPECT_EQ(first->GetFile(), "s.scn");
    EXPECT_EQ(first->GetBgSound(), "b.xm");
    EXPECT_NE(first->FindByName("e"), scene->FindByName("e"));
    factory.DestroyScene(first);
    EXPECT_FALSE(factory.IsScene(first));
    EXPECT_EQ(factory.GetSceneCount(), 1u);
    // A template handed to DestroyScene stays with the factory.
    factory.DestroyScene(scene);
    EXPECT_EQ(factory.FindTemplate("s.scn"), scene);
}

TEST_F(UiSceneFileTest, SceneEventsAndDrawing)
{
    QuadRecorder device;
    Graphics graphics;
    UiScene* scene = UiFactory::GetInstance().CreateScene("nothing.scn");
    TestHandler* handler =
        static_cast<TestHandler*>(UiEventHandlerFactory::GetInstance().Create("TestHandler"));
    handler->tag = "h";
    handler->Initialize(scene);
    scene->AddHandler(handler);
    UiEventArgs args = UiEventArgs::Mouse(-1, 5, 1, false);
    EXPECT_FALSE(scene->DispatchEvent(UiEventCode::MouseDown, &args)); // left of the picture: outside
    args.x = 3;
    EXPECT_FALSE(scene->DispatchEvent(UiEventCode::MouseDown, &args));
    UiEventArgs key = UiEventArgs::Key(97, false);
    scene->DispatchEvent(UiEventCode::KeyDown, &key);
    scene->DispatchEvent(UiEventCode::KeyUp, &key);
    EXPECT_EQ(JoinLog(), "h:down h:key");

    // An unset bg-color fills the window with transparent black; its own font and skin
    // become current.
    UiFactory::GetInstance().SetCurrentSkin(nullptr);
    scene->Draw();
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_EQ(device.quads[0].right, 256.0f);
    EXPECT_EQ(device.quads[0].bottom, 224.0f);
    EXPECT_EQ(device.quads[0].color[3], 0.0f);
    EXPECT_EQ(UiFactory::GetInstance().GetCurrentSkin(), scene->GetSkin());
    UiFactory::GetInstance().DestroyScene(scene);
}

// Skins: the format and the drawing helpers.
class UiSkinTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ASSERT_TRUE(WriteSolidPng("res/images/skin.png", 64, 64, 255, 255, 255));
        device.reset(new QuadRecorder()); // textures upload through it, not through GL
        core.reset(new EngineCore());
        resources.reset(new ResourceManager());
        RegisterWorldLoaders(*resources);
        RegisterUiLoaders(*resources);
    }
    void TearDown() override
    {
        UiFactory::GetInstance().Clear();
        resources.reset();
        core.reset();
        device.reset();
        UiFixture::TearDown();
    }
    static std::string Tile(const char* position, int x, int y, int w, int h)
    {
        return std::string("<tile><position>") + position + "</position><x>" + std::to_string(x) + "</x><y>" +
               std::to_string(y) + "</y><width>" + std::to_string(w) + "</width><height>" +
               std::to_string(h) + "</height></tile>";
    }
    // Every tile of the nine 8 x 8, in a 3 x 3 grid of the image.
    static std::string Square(const char* type)
    {
        const char* words[] = {"tl", "tc", "tr", "ml", "mc", "mr", "bl", "bc", "br"};
        std::string tiles;
        for (int i = 0; i < 9; ++i)
        {
            tiles += Tile(words[i], (i % 3) * 8, (i / 3) * 8, 8, 8);
        }
        return std::string("<object><type>") + type + "</type><tiles>" + tiles + "</tiles></object>";
    }
    std::unique_ptr<QuadRecorder> device;
    std::unique_ptr<EngineCore> core;
    std::unique_ptr<ResourceManager> resources;
};

TEST_F(UiSkinTest, ReadsObjectsAndTilesWithTheirCarryOverRules)
{
    Write("res/skins/a.skn",
          "<skin><image>skin.png</image><objects><junk/><object><type>Box</type><tiles>" +
              Tile("tl", 1, 2, 3, 4) +
              "<tile><position>mc</position><x>9</x></tile>"         // width and height of the tile before
              "<tile><x>50</x><y>50</y></tile>"                      // no position: nowhere
              "<tile><position>zz</position><width>7</width></tile>" // no such place: nowhere
              + Tile("tl", 5, 5, 5, 5) +                             // replaces the first tl
              "</tiles></object><object><type>Box</type><tiles>" + Tile("mc", 0, 0, 1, 1) +
              "</tiles></object>" // a second Box: the first stays
              "<other><type>Bar</type></other></objects></skin>");
    resources->Initialize(core.get());
    Skin* skin = UiFactory::GetInstance().GetSkin("a.skn");
    ASSERT_NE(skin->GetImage(), nullptr);
    EXPECT_EQ(skin->GetImage()->GetWidth(), 64);
    EXPECT_EQ(skin->GetObjectCount(), 2u);
    EXPECT_NE(skin->FindObject("Bar"), nullptr);
    EXPECT_EQ(skin->FindObject("Nothing"), nullptr);
    const SkinObject* box = skin->FindObject("Box");
    ASSERT_NE(box, nullptr);
    const SkinTile& mc = box->Centre();
    EXPECT_EQ(mc.position, SkinPosition::Centre);
    EXPECT_EQ(mc.x, 9);
    EXPECT_EQ(mc.y, 2);
    EXPECT_EQ(mc.width, 3);
    EXPECT_EQ(mc.height, 4);
    const SkinTile& tl = box->Tile(SkinPosition::TopLeft);
    EXPECT_EQ(tl.x, 5);
    EXPECT_EQ(box->Tile(SkinPosition::BottomRight).position, -1); // never named: empty
    EXPECT_EQ(box->Tile(SkinPosition::BottomRight).width, 0);
}

TEST_F(UiSkinTest, BrokenSkinFilesGiveEmptySkins)
{
    Write("res/skins/cut.skn", "<skin><image>skin.png</image><objects><object><type>X");
    Write("res/skins/noimage.skn",
          "<skin><image>nope.png</image><objects>" + Square("X") + "</objects></skin>");
    resources->Initialize(core.get());
    Skin* cut = UiFactory::GetInstance().GetSkin("cut.skn");
    EXPECT_EQ(cut->GetImage(), nullptr);
    EXPECT_EQ(cut->GetObjectCount(), 0u);
    // An unknown image draws nothing, whatever the objects say.
    QuadRecorder& device = *this->device;
    Graphics graphics;
    Skin* noImage = UiFactory::GetInstance().GetSkin("noimage.skn");
    EXPECT_EQ(noImage->GetImage(), nullptr);
    DrawSkinNineSlice(noImage->FindObject("X"), 0, 0, 40, 40);
    DrawSkinTile(nullptr, 0, 0);
    EXPECT_TRUE(device.quads.empty());
}

TEST_F(UiSkinTest, NineSliceCountsCutsAndClips)
{
    Write("res/skins/a.skn", "<skin><image>skin.png</image><objects>" + Square("Sq") + "</objects></skin>");
    resources->Initialize(core.get());
    QuadRecorder& device = *this->device;
    Graphics graphics;
    const SkinObject* sq = UiFactory::GetInstance().GetSkin("a.skn")->FindObject("Sq");
    ASSERT_NE(sq, nullptr);

    struct Case
    {
        int width, height;
        size_t quads;
    };
    const Case cases[] = {
        {40, 24, 4 + 3 * 2 + 1 * 2 + 3}, // corners, top and bottom edges, sides, centre
        {16, 16, 4},                     // exactly the corners: no centre, no edges
        {36, 16, 4 + 2 * 2 + 1 * 2},     // 2.5 centre columns: 2 whole, a cut third per edge
        {16, 20, 4 + 0 + 2},             // half a row: cut side pieces only (no columns)
        {20, 20, 4 + 2 + 2 + 1},         // both remainders: the corner piece of the centre
        {4, 4, 4},                       // smaller than the corners: clipped to the rectangle
    };
    for (const Case& c : cases)
    {
        device.quads.clear();
        DrawSkinNineSlice(sq, 100, 50, c.width, c.height);
        EXPECT_EQ(device.quads.size(), c.quads) << c.width << "x" << c.height;
        for (const QuadRecorder::Quad& q : device.quads)
        {
            EXPECT_GE(q.left, 50.0f);
            EXPECT_GE(q.top, 100.0f);
            EXPECT_LE(q.right, 50.0f + c.width) << c.width << "x" << c.height;
            EXPECT_LE(q.bottom, 100.0f + c.height) << c.width << "x" << c.height;
        }
    }

    // 36 wide: the third column is half a tile, cut (its left half of the texture shows).
    device.quads.clear();
    DrawSkinNineSlice(sq, 0, 0, 36, 16);
    bool cutTop = false;
    for (const QuadRecorder::Quad& q : device.quads)
    {
        if (q.left == 24.0f && q.top == 0.0f)
        {
            cutTop = true;
            EXPECT_EQ(q.right, 28.0f);
            EXPECT_FLOAT_EQ(q.u1 - q.u0, 4.0f / 64.0f); // cut, not squeezed
        }
    }
    EXPECT_TRUE(cutTop);
    // The top-left corner clipped to a 4 x 4 rectangle shows its own top-left 4 x 4.
    device.quads.clear();
    DrawSkinNineSlice(sq, 0, 0, 4, 4);
    ASSERT_FALSE(device.quads.empty());
    EXPECT_EQ(device.quads[0].right, 4.0f);
    EXPECT_FLOAT_EQ(device.quads[0].u0, 0.0f);
    EXPECT_FLOAT_EQ(device.quads[0].u1, 4.0f / 64.0f);
}

// A frame of any size, anywhere (sizes near 2^31 from a damaged scene), draws only the
// pieces the screen shows: a bounded number, each within the content area, and no sum
// overflows. Tile sizes from a damaged skin are kept to what an image can hold.
TEST_F(UiSkinTest, ASliceOfAnySizeDrawsOnlyWhatTheScreenShows)
{
    Write("res/skins/a.skn", "<skin><image>skin.png</image><objects>" + Square("Sq") +
                                 "<object><type>Huge</type><tiles>" + Tile("mc", 2147483647, -2147483647, 2147483647, 2147483647) +
                                 "</tiles></object></objects></skin>");
    resources->Initialize(core.get());
    QuadRecorder& device = *this->device;
    Graphics graphics;
    Skin* skin = UiFactory::GetInstance().GetSkin("a.skn");
    const SkinObject* sq = skin->FindObject("Sq");
    ASSERT_NE(sq, nullptr);
    const int kMax = 2147483647;
    const int kMin = -kMax - 1;
    struct Case
    {
        int x, y, width, height;
    };
    const Case cases[] = {
        {0, 0, kMax, kMax},        {kMin, kMin, kMax, kMax}, {kMax - 3, kMax - 3, kMax, kMax},
        {-20, -20, 300, 300},      {kMin, 0, kMax, 40},      {100, 100, kMin, kMin},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        device.quads.clear();
        DrawSkinNineSlice(sq, c.y, c.x, c.width, c.height);
        DrawSkinThreeSlice(sq, c.y, c.x, c.width);
        // 256 by 224 content pixels hold at most 33 by 29 tiles of 8 and their edges.
        EXPECT_LE(device.quads.size(), 34u * 30u + 4u * 34u + 8u);
        for (const QuadRecorder::Quad& q : device.quads)
        {
            EXPECT_GE(q.left, 0.0f);
            EXPECT_GE(q.top, 0.0f);
            EXPECT_LE(q.right, 256.0f);
            EXPECT_LE(q.bottom, 224.0f);
        }
    }
    // The whole screen covered: every centre tile that shows is drawn.
    device.quads.clear();
    DrawSkinNineSlice(sq, -8, -8, kMax, kMax);
    EXPECT_GE(device.quads.size(), 32u * 28u);

    const SkinTile& huge = skin->FindObject("Huge")->Centre();
    EXPECT_EQ(8192, huge.x);
    EXPECT_EQ(-8192, huge.y);
    EXPECT_EQ(8192, huge.width);
    EXPECT_EQ(8192, huge.height);
    device.quads.clear();
    DrawSkinTile(skin->FindObject("Huge"), kMax, kMax);
    DrawSkinTile(skin->FindObject("Huge"), -100, -100);
    ASSERT_EQ(1u, device.quads.size());
    EXPECT_EQ(256.0f, device.quads[0].right);
}

TEST_F(UiSkinTest, ThreeSliceSqueezesTheLastCentreTileAndTheTileHelperDrawsTheCentre)
{
    Write("res/skins/a.skn", "<skin><image>skin.png</image><objects>" + Square("Sq") +
                                 "<object><type>NoCentre</type><tiles>" + Tile("ml", 0, 0, 2, 2) +
                                 "</tiles></object></objects></skin>");
    resources->Initialize(core.get());
    QuadRecorder& device = *this->device;
    Graphics graphics;
    Skin* skin = UiFactory::GetInstance().GetSkin("a.skn");
    const SkinObject* sq = skin->FindObject("Sq");
    DrawSkinThreeSlice(sq, 5, 10, 30); // ml 8, mr 8, inner 14: one whole centre, one squeezed to 6
    ASSERT_EQ(device.quads.size(), 4u);
    const QuadRecorder::Quad& last = device.quads[3];
    EXPECT_EQ(last.left, 26.0f);
    EXPECT_EQ(last.right, 32.0f);
    EXPECT_FLOAT_EQ(last.u1 - last.u0, 8.0f / 64.0f); // the whole tile, squeezed
    EXPECT_EQ(device.quads[1].left, 32.0f);           // mr at x + width - mr.width

    device.quads.clear();
    DrawSkinTile(sq, 7, 3);
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_EQ(device.quads[0].left, 3.0f);
    EXPECT_EQ(device.quads[0].top, 7.0f);
    EXPECT_EQ(device.quads[0].right, 11.0f);

    // A centre tile without size repeats nothing (and divides by nothing).
    device.quads.clear();
    DrawSkinThreeSlice(skin->FindObject("NoCentre"), 0, 0, 50);
    DrawSkinNineSlice(skin->FindObject("NoCentre"), 0, 0, 50, 50);
    EXPECT_EQ(device.quads.size(), 1u); // the bar's "ml"; the frame has no rows to put one in
}

// Fonts and skins loaded by the res walk go to the element factory.
TEST_F(UiSkinTest, TheWalkLoadsFontsSkinsAndScenesIntoTheFactoryLastOneCurrent)
{
    const char* font = "<Font><image>skin.png</image><default-width>3</default-width>"
                       "<glyphs><glyph><code>A</code><x>0</x><y>0</y></glyph></glyphs></Font>";
    // Sorted walk: "a/" < "b.fnt" < "c/"; within c, "z.fnt" is the last file met.
    Write("res/fonts/a/first.fnt", font);
    Write("res/fonts/b.fnt", font);
    Write("res/fonts/c/z.fnt", font);
    Write("res/fonts/c/m.fnt", font);
    Write("res/skins/k.skn", "<skin><image>skin.png</image></skin>");
    Write("res/skins/j.skn", "<skin/>");
    Write("res/scenes/menu.scn", "<s><elements><element><type>TestElement</type><name>e</name></element>"
                                 "</elements></s>");
    resources->Initialize(core.get());
    UiFactory& factory = UiFactory::GetInstance();
    ASSERT_NE(factory.GetCurrentFont(), nullptr);
    EXPECT_EQ(factory.GetCurrentFont(), factory.GetFont("z.fnt"));
    Font* first = factory.GetFont("first.fnt");
    EXPECT_EQ(factory.GetCurrentFont(), first); // asking again makes it current
    EXPECT_EQ(factory.GetFont("first.fnt"), first);
    EXPECT_NE(first->GetTexture(), nullptr); // its image was loaded in the first walk
    EXPECT_EQ(first->GetTextWidth("A"), 3);
    // The skins: k.skn was walked last.
    Skin* k = factory.GetSkin("k.skn");
    EXPECT_NE(k->GetImage(), nullptr);
    factory.GetSkin("j.skn");
    EXPECT_EQ(factory.GetSkin(), factory.GetSkin("j.skn"));
    // The scene template is stored under its leaf name, ready before any request.
    UiScene* menu = factory.FindTemplate("menu.scn");
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->FindByName("e"), nullptr);
    // Loading the same tree again keeps the cached objects.
    resources->Initialize(core.get());
    EXPECT_EQ(factory.GetFont("first.fnt"), first);
    EXPECT_EQ(factory.FindTemplate("menu.scn"), menu);
}

TEST_F(UiSkinTest, TheCurrentSkinAfterTheWalkIsTheLastInSortedOrder)
{
    Write("res/b/one.skn", "<skin/>");
    Write("res/a/two.skn", "<skin/>");
    Write("res/c.skn", "<skin/>"); // a file of res itself sorts among its folders
    resources->Initialize(core.get());
    UiFactory& factory = UiFactory::GetInstance();
    Skin* current = factory.GetSkin();
    EXPECT_EQ(current, factory.GetSkin("c.skn"));
}

} // namespace

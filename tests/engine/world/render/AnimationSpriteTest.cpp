/*
 * Google Test cases that check how animation files become frames over time, and how sprites and
 * tile maps are filed, advanced and drawn by Graphics. The first tests load Animation objects
 * directly from small text files; the later ones build an engine core with an object manager, a
 * resource manager and Graphics. Those tests write their assets first, create objects through a
 * helper, then drive them by AdvanceAnimation, Graphics::Update or Draw and inspect the world set
 * or the recorded device calls. Components and fields that matter at start-up have to be in place
 * before InitializeObject runs. Finish events are counted in globals that the fixture resets
 * before each test.
 */
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/WorldSystems.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/RenderableSprite.h"
#include "engine/world/render/RenderableTileMap.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <sstream>

namespace Tamrik
{
namespace
{

using RenderTest::RecordingDevice;

class AnimationTest : public RenderTest::InTempDir
{
};

TEST_F(AnimationTest, FramesFollowTheirStartTimesAndWrap)
{
    // The file holds the tile set name, the frame count, then a tile and a duration in
    // milliseconds for each frame. Here 100 + 100 + 200 ms gives the length of 0.4 s checked
    // below.
    Write("walk.anim", "walk.ts 3\n4 100\n5 100\n6 200\n");
    Animation animation;
    ASSERT_TRUE(animation.Load("walk.anim"));
    EXPECT_EQ(animation.GetTileSetName(), "walk.ts");
    EXPECT_NEAR(animation.GetLength(), 0.4f, 1e-6f);
    // A start time belongs to its own frame, so 0.1 already gives tile 5. Times past the end wrap
    // by the length: 0.45 becomes 0.05, and 10.05 is 25 full rounds of 0.4 plus 0.05, so both give
    // tile 4.
    const struct
    {
        float t;
        int tile;
    } cases[] = {{0.0f, 4}, {0.05f, 4}, {0.1f, 5}, {0.25f, 6}, {0.399f, 6}, {0.45f, 4}, {10.05f, 4}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(animation.GetFrame(c.t), c.tile) << c.t;
    }
    EXPECT_EQ(animation.GetFrame(-0.5f), 4); // never reads before the first frame
}

TEST_F(AnimationTest, EmptyZeroLengthAndTruncatedFilesAreHarmless)
{
    Animation empty;
    // With no frames loaded, the lookup falls back to tile 0.
    EXPECT_EQ(empty.GetFrame(0.3f), 0);
    // Both frames last 0 ms, so both start at 0 and the length is 0. The last frame is expected at
    // every tested time, and wrapping must not divide by that length.
    Write("zero.anim", "x.ts 2 7 0 8 0");
    Animation zero;
    zero.Load("zero.anim");
    EXPECT_EQ(zero.GetFrame(0.0f), 8);
    EXPECT_EQ(zero.GetFrame(5.0f), 8);
    // The header promises 100000000 frames, but the data has one whole pair (1 50) and a 2 without
    // a duration. The count must follow the pairs actually read, not the header, and an index
    // beyond them yields 0.
    Write("cut.anim", "x.ts 100000000 1 50 2");
    Animation cut;
    cut.Load("cut.anim");
    EXPECT_EQ(cut.GetFrameCount(), 1);
    EXPECT_EQ(cut.GetTile(5), 0);
    // A negative count gives no frames, even though a readable pair follows it.
    Write("neg.anim", "x.ts -3 1 50");
    Animation negative;
    negative.Load("neg.anim");
    EXPECT_EQ(negative.GetFrameCount(), 0);
    EXPECT_FALSE(Animation().Load("none.anim"));
}

// Kept outside the component because the tests count events without asking a particular listener.
// It grows across objects, so SetUp sets it back to 0.
int g_finishes = 0;
// Optional extra action for a finish event. A test may store a lambda that captures its locals by
// reference, so SetUp clears it before the next test can trigger it.
std::function<void()> g_onFinish;

// Counts "OnAnimationFinish" on its object.
class FinishListener : public IComponent
{
    // Also declares RegisterBindings, which is defined further down.
    TAMRIK_DECLARE_BINDINGS(FinishListener)

public:
    static constexpr TypeId kTypeId = MakeTypeId("tFin");
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    // A fresh listener is a full copy, since the class has no instance data.
    IComponent* Clone() const override { return new FinishListener(); }
    void OnAnimationFinish()
    {
        // Counted before the hook runs, so the hook sees a total that includes the current event.
        ++g_finishes;
        if (g_onFinish)
        {
            g_onFinish();
        }
    }
};

TAMRIK_DEFINE_BINDINGS(FinishListener)

void FinishListener::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<FinishListener>(table);
    // The tests don't call the method themselves; the event reaches it through this name, so the
    // string has to match the event sent when an animation finishes.
    table.Bind<FinishListener>("OnAnimationFinish", &FinishListener::OnAnimationFinish);
}

// A core with the object manager, the resource manager (fed by hand or from res) and graphics.
class SpriteTest : public RenderTest::InTempDir
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the folders and files below use relative paths.
        RenderTest::InTempDir::SetUp();
        g_finishes = 0;
        g_onFinish = nullptr;
        MakeFolders("res/images");
        ASSERT_TRUE(RenderTest::WriteSolidPng("res/images/crate.png", 16, 16, 200, 100, 0));
        // At 64 by 16 pixels, and cut into 16 by 16 tiles by hero.ts, this image provides tiles 0
        // to 3, which the two animations use.
        ASSERT_TRUE(RenderTest::WriteSolidPng("res/images/hero.png", 64, 16, 0, 100, 200));
        Write("res/sets/hero.ts", "hero.png 16 16");
        Write("res/anims/walk.anim", "hero.ts 3 0 100 1 100 2 200");
        Write("res/anims/jump.anim", "hero.ts 1 3 100");
        core.reset(new EngineCore());
        manager = new GameObjectManager();
        RegisterWorldComponents(*manager);
        manager->RegisterComponentCreator("FinishListener", new IComponentCreator<FinishListener>());
        resources = new ResourceManager();
        RegisterWorldLoaders(*resources);
        graphics = new Graphics();
        // The core holds the three systems before any of them is initialised, so each Initialize
        // call receives a core in which the others are already present.
        core->AddSystem(manager);
        core->AddSystem(graphics);
        core->AddSystem(resources);
        manager->Initialize(core.get());
        graphics->Initialize(core.get());
        resources->Initialize(core.get());
    }
    void TearDown() override
    {
        // Objects go first, while Graphics still exists, because destroying a sprite takes its
        // entry out of the world set.
        manager->DestroyAll();
        core.reset();
        RenderTest::InTempDir::TearDown();
    }

    // Builds an object with a Transform, a Sprite and a FinishListener. Pass false for initialize
    // when more components or fields must be set first; the caller then has to call
    // InitializeObject itself.
    GameObject* MakeSpriteObject(Animation* animation, bool initialize = true)
    {
        GameObject* object = new GameObject();
        object->AddComponent(new Transform());
        Sprite* sprite = new Sprite();
        sprite->SetAnimation(animation);
        object->AddComponent(sprite);
        object->AddComponent(new FinishListener());
        if (initialize)
        {
            manager->InitializeObject(object);
        }
        return object;
    }

    static Sprite* SpriteOf(GameObject* object) { return object->GetComponent<Sprite>(Sprite::kTypeId); }

    // Declared before the core, so it is constructed earlier and destroyed later than the core.
    RecordingDevice device;
    std::unique_ptr<EngineCore> core;
    GameObjectManager* manager = nullptr;
    ResourceManager* resources = nullptr;
    Graphics* graphics = nullptr;
};

TEST_F(SpriteTest, FinishesWhenTimeReachesTheLengthAndStartsOver)
{
    GameObject* object = MakeSpriteObject(RenderResources::GetAnimation("walk.anim"));
    Sprite* sprite = SpriteOf(object);
    // The walk animation has tiles 0, 1 and 2 starting at 0, 0.1 and 0.2 s, with a length of 0.4
    // s. At 0.15 tile 1 shows; the next step reaches 0.35, still short of the end.
    sprite->AdvanceAnimation(0.15f);
    EXPECT_EQ(sprite->GetFrame(), 1);
    sprite->AdvanceAnimation(0.2f);
    EXPECT_EQ(g_finishes, 0);
    // The time would be 2.35 s, more than five lengths, yet one event is sent and the clock
    // returns to 0 instead of keeping a remainder.
    sprite->AdvanceAnimation(2.0f); // far past the end: the rest is dropped
    EXPECT_EQ(g_finishes, 1);
    EXPECT_FLOAT_EQ(sprite->GetTime(), 0.0f);
    EXPECT_EQ(sprite->GetFrame(), 0);

    // A handler that pauses the animation keeps the frame it had.
    sprite->AdvanceAnimation(0.15f);
    g_onFinish = [&] { sprite->animationPaused = true; };
    // From 0.15 this step reaches 0.45 and passes the end. The handler pauses the sprite during
    // the event, so frame 1 stays instead of the restart at frame 0.
    sprite->AdvanceAnimation(0.3f);
    EXPECT_EQ(g_finishes, 2);
    EXPECT_EQ(sprite->GetFrame(), 1);
    // Long enough to finish twice over, so an unchanged count shows that a paused sprite ignores
    // time.
    sprite->AdvanceAnimation(1.0f);
    EXPECT_EQ(g_finishes, 2);
}

TEST_F(SpriteTest, InvisibleSpritesAreSkippedAndDoNotAdvance)
{
    GameObject* object = MakeSpriteObject(RenderResources::GetAnimation("walk.anim"));
    ASSERT_TRUE(SpriteOf(object)->GetRenderable()->IsFiled());
    GameObject* cameraObject = new GameObject();
    cameraObject->AddComponent(new Transform());
    Camera* camera = new Camera();
    camera->Width = 256;
    camera->Height = 224;
    camera->Right = 256;
    camera->Top = 224;
    cameraObject->AddComponent(camera);
    manager->InitializeObject(cameraObject);

    SpriteOf(object)->Visible = false;
    // The same 0.15 s step is run hidden and then visible. Hidden time is not saved up: the clock
    // reads 0.15 afterwards, not 0.3.
    graphics->Update(0.15f);
    EXPECT_FLOAT_EQ(SpriteOf(object)->GetTime(), 0.0f);
    SpriteOf(object)->Visible = true;
    graphics->Update(0.15f);
    EXPECT_FLOAT_EQ(SpriteOf(object)->GetTime(), 0.15f);
    EXPECT_EQ(SpriteOf(object)->GetFrame(), 1);
}

TEST_F(SpriteTest, OrderGroupsByTextureAndSetAnimationRefilesAfterThePasses)
{
    // An image name is accepted in place of an animation file, and the sprite then uses that
    // image's texture.
    GameObject* crate = MakeSpriteObject(RenderResources::GetAnimation("crate.png"));
    GameObject* hero = MakeSpriteObject(RenderResources::GetAnimation("walk.anim"));
    const unsigned crateTexture = RenderResources::GetTexture("crate.png")->GetId();
    const unsigned heroTexture = RenderResources::GetTexture("hero.png")->GetId();
    ASSERT_NE(crateTexture, heroTexture);
    EXPECT_EQ(SpriteOf(crate)->GetTextureId(), crateTexture);
    // A reference, so the checks after the pass see the updated set.
    const RenderSet& set = graphics->GetWorldSet();
    ASSERT_EQ(set.size(), 2u);
    // Both sprites have the same depth, so the texture id decides, and the lower id comes first.
    const int firstOrder = set.begin()->order;
    EXPECT_EQ(firstOrder, static_cast<int>(std::min(crateTexture, heroTexture)));

    // During a pass the change is queued and applied after the screen pass.
    graphics->SetDrawColor(1, 1, 1, 1);
    // Runs a callback when drawn, which lets the test change a sprite in the middle of a pass.
    class Switcher : public Renderable
    {
    public:
        std::function<void()> action;
        void Draw() override { action(); }
    } switcher;
    bool stillFiledTheOldWay = false;
    switcher.action = [&]
    {
        SpriteOf(hero)->SetAnimation(RenderResources::GetAnimation("crate.png"));
        // Refiling at once would alter a set that may be under iteration, so inside the pass the
        // hero must still have its old texture and both entries must remain.
        stillFiledTheOldWay =
            graphics->GetWorldSet().size() == 2u && SpriteOf(hero)->GetTextureId() == heroTexture;
    };
    // With false it goes outside the world set, which is why the callback still expects two
    // entries there.
    graphics->AddRenderable(&switcher, false);
    graphics->Update(0.0f);
    // Graphics holds a pointer to this local object, so it is taken out before the test ends, with
    // the same flag as when it was added.
    graphics->RemoveRenderable(&switcher, false);
    EXPECT_TRUE(stillFiledTheOldWay);
    EXPECT_EQ(SpriteOf(hero)->GetTextureId(), crateTexture);
    // Both entries now share depth and order, yet the set must keep the two of them apart.
    ASSERT_EQ(set.size(), 2u);
    for (const RenderEntry& entry : set)
    {
        EXPECT_EQ(entry.order, static_cast<int>(crateTexture));
    }
}

TEST_F(SpriteTest, UninitialisedObjectsLeaveNothingBehind)
{
    GameObject* object = MakeSpriteObject(RenderResources::GetAnimation("walk.anim"));
    ASSERT_EQ(graphics->GetWorldSet().size(), 1u);
    manager->DestroyObject(object);
    // Destruction is checked after a manager update; the test does not expect the entry to vanish
    // within DestroyObject itself.
    manager->Update(0.0f);
    EXPECT_TRUE(graphics->GetWorldSet().empty());
}

TEST_F(SpriteTest, PropertiesCanGiveAPlacedObjectAnotherAnimation)
{
    GameObject* object = MakeSpriteObject(RenderResources::GetAnimation("walk.anim"), false);
    PropertiesComponent* properties = new PropertiesComponent();
    properties->AddProperty("sprite-animation", "jump.anim");
    // Added before initialisation, because that is when the property replaces the animation the
    // sprite was given.
    object->AddComponent(properties);
    manager->InitializeObject(object);
    EXPECT_EQ(SpriteOf(object)->GetAnimation(), RenderResources::GetAnimation("jump.anim"));

    GameObject* plain = MakeSpriteObject(RenderResources::GetAnimation("walk.anim"), false);
    PropertiesComponent* empty = new PropertiesComponent();
    empty->AddProperty("sprite-animation", "");
    plain->AddComponent(empty);
    manager->InitializeObject(plain);
    EXPECT_EQ(SpriteOf(plain)->GetAnimation(), RenderResources::GetAnimation("walk.anim"));
}

TEST_F(SpriteTest, AnImageSpriteWritesAndReadsBackTheSameImage)
{
    Sprite sprite;
    sprite.AnimationName = "crate.png";
    // Turns the stored name into an animation. The sprite belongs to no object here, so this step
    // works from the core alone.
    sprite.OnDeserialized(core.get());
    ASSERT_NE(sprite.GetAnimation(), nullptr);
    EXPECT_EQ(sprite.GetProgram(), nullptr);
    {
        // The inner block ends the XmlFile's life before the document is loaded, so whatever it
        // writes on closing is on disk by then.
        XmlFile file(true, "sprite.xml");
        sprite.Serialize(file.CreateWriter("Sprite"));
    }
    TiXmlDocument document("sprite.xml");
    ASSERT_TRUE(document.LoadFile());
    TiXmlElement* root = document.RootElement();
    EXPECT_STREQ(root->FirstChildElement("Animation")->GetText(), "crate.png");
    // A sprite without shaders writes 0 for both names, and reading that back must not be taken as
    // a file to build.
    EXPECT_STREQ(root->FirstChildElement("Vertex_File")->GetText(), "0");
    EXPECT_STREQ(root->FirstChildElement("Fragment_File")->GetText(), "0");

    Sprite read;
    {
        XmlFile file(false, "sprite.xml");
        read.Serialize(file.CreateReader());
    }
    // Clears earlier calls, so the BuildProgram count covers just the sprites loaded from here on.
    device.Reset();
    read.OnDeserialized(core.get());
    // Compares pointers: the same name must lead to the one shared animation, not an equal copy.
    EXPECT_EQ(read.GetAnimation(), sprite.GetAnimation());
    EXPECT_EQ(read.GetProgram(), nullptr);
    EXPECT_EQ(device.Count("BuildProgram"), 0);

    // Empty shader names ask for no program either.
    Write("bare.xml", "<Sprite><Animation>walk.anim</Animation><Vertex_File></Vertex_File></Sprite>");
    Sprite bare;
    {
        XmlFile file(false, "bare.xml");
        bare.Serialize(file.CreateReader());
    }
    bare.OnDeserialized(core.get());
    EXPECT_EQ(bare.GetProgram(), nullptr);
    EXPECT_EQ(bare.GetAnimation(), RenderResources::GetAnimation("walk.anim"));
    EXPECT_EQ(device.Count("BuildProgram"), 0);
}

TEST_F(SpriteTest, DrawsItsFrameThroughTheTransformWithTheOffsetInWorldUnits)
{
    GameObject* object = MakeSpriteObject(RenderResources::GetAnimation("walk.anim"));
    Transform* transform = object->GetComponent<Transform>(Transform::kTypeId);
    transform->SetScale(Vector3(16.0f, 16.0f, 1.0f));
    transform->SetPosition(Vector3(100.0f, 50.0f, 1.0f));
    SpriteOf(object)->Offset = Vector3(2.0f, 3.0f, 1.0f);
    // Draw is called directly, without a pass, and the record is cleared first so that it holds
    // this one quad's four vertices.
    device.Reset();
    SpriteOf(object)->GetRenderable()->Draw();
    const std::vector<RenderTest::Call> vertices = device.Named("Vertex");
    ASSERT_EQ(vertices.size(), 4u);
    // Position corner 3 (the image's top left) is the unit quad's (-0.5, -0.5).
    EXPECT_FLOAT_EQ(vertices[3].args[0], 100.0f - 8.0f + 2.0f);
    EXPECT_FLOAT_EQ(vertices[3].args[1], 50.0f - 8.0f + 3.0f);
    const std::vector<RenderTest::Call> uvs = device.Named("TexCoord");
    EXPECT_FLOAT_EQ(uvs[3].args[0], 0.0f);
    EXPECT_FLOAT_EQ(uvs[3].args[1], 0.0f);
    // Tile 0 covers 16 of the image's 64 pixels across, hence 0.25, and its full height, hence 1.
    EXPECT_FLOAT_EQ(uvs[1].args[0], 0.25f);
    EXPECT_FLOAT_EQ(uvs[1].args[1], 1.0f);
}

} // namespace
} // namespace Tamrik

namespace Tamrik
{
namespace
{

TEST_F(SpriteTest, ZDepthAddsToTheDepthAndItsChangesRefileTheSprite)
{
    GameObject* plain = MakeSpriteObject(RenderResources::GetAnimation("walk.anim"), false);
    SpriteOf(plain)->Z_Depth = 1.0f;
    manager->InitializeObject(plain);
    EXPECT_FLOAT_EQ(SpriteOf(plain)->GetRenderable()->GetDepth(), 1.0f);

    GameObject* deep = MakeSpriteObject(RenderResources::GetAnimation("walk.anim"), false);
    SpriteOf(deep)->Z_Depth = 1.0f;
    ZDepth* depth = new ZDepth();
    depth->SetValue(5.0f); // before initialisation: touches no set
    deep->AddComponent(depth);
    EXPECT_EQ(graphics->GetWorldSet().size(), 1u);
    manager->InitializeObject(deep);
    // The sprite's own 1 plus the component's 5.
    EXPECT_FLOAT_EQ(SpriteOf(deep)->GetRenderable()->GetDepth(), 6.0f);
    ASSERT_EQ(graphics->GetWorldSet().size(), 2u);
    // The set is sorted by rising depth, so the deepest sprite is last.
    EXPECT_EQ(graphics->GetWorldSet().rbegin()->renderable, SpriteOf(deep)->GetRenderable());

    // The depth becomes 1 - 4 = -3, which moves the sprite to the front. A size of 2 shows that
    // the old entry was removed before the new one was filed.
    depth->SetValue(-4.0f);
    ASSERT_EQ(graphics->GetWorldSet().size(), 2u);
    EXPECT_EQ(graphics->GetWorldSet().begin()->renderable, SpriteOf(deep)->GetRenderable());
    EXPECT_FLOAT_EQ(graphics->GetWorldSet().begin()->depth, -3.0f);

    // Destroying the object after a refile checks that the entry is found under its changed depth.
    manager->DestroyObject(deep);
    manager->Update(0.0f);
    ASSERT_EQ(graphics->GetWorldSet().size(), 1u);
    EXPECT_EQ(graphics->GetWorldSet().begin()->renderable, SpriteOf(plain)->GetRenderable());
}

TEST_F(SpriteTest, ALoadedTileMapGetsOneDrawablePerGraphicsAndLightLayer)
{
    Write("res/sets/light.ts", "hero.png 16 16");
    TileSystem* tiles = new TileSystem();
    // Done before the level is loaded, so that loading creates the drawables.
    ConnectTileSystemToDrawing(*tiles);
    core->AddSystem(tiles);
    // light.ts was written after SetUp had initialised the resource manager, so resources are
    // dropped and initialised again to pick it up.
    resources->UnloadAll();
    resources->Initialize(core.get());
    tiles->Initialize(core.get());
    std::istringstream level("BEGIN LightTileset light.ts END\n"
                             "Graphics back hero.ts 2.5 0 0 1 2 1 0 1\n"
                             "Graphics front hero.ts 7 0 0 1 2 1 2 3\n");
    ASSERT_TRUE(tiles->LoadTileMapFrom(level));
    const std::vector<RenderableTileMap*>& maps = graphics->GetTileMapRenderables();
    // Two Graphics layers and one light layer. The graphics drawables come first, in level order,
    // and the light one last.
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(tiles->GetGraphicsLayers()[0]->renderable, maps[0]);
    EXPECT_EQ(tiles->GetLightLayers()[0]->renderable, maps[2]);
    // The number after the tile set name is the layer's depth, here 7 for front.
    EXPECT_FLOAT_EQ(maps[1]->GetDepth(), 7.0f);
    EXPECT_EQ(maps[0]->GetTileSet(), RenderResources::GetTileSet("hero.ts"));
    EXPECT_EQ(graphics->GetWorldSet().size(), 3u);
    // Unloading must clear both places that refer to the drawables: the tile map list and the
    // world set.
    tiles->UnloadTileMap();
    EXPECT_TRUE(graphics->GetTileMapRenderables().empty());
    EXPECT_TRUE(graphics->GetWorldSet().empty());
}

} // namespace
} // namespace Tamrik

#include "engine/world/tiles/TileSystem.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/world/WorldBindings.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/tiles/LightEmitter.h"

#include "tests/support/SmallWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Tamrik;

namespace
{

// Counts the two depth events around a change.
class DepthWatcher : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(DepthWatcher)

public:
    static constexpr TypeId kTypeId = MakeTypeId("zDpW");

    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new DepthWatcher(*this); }

    void OnZDepthChanging()
    {
        events += "changing ";
        before = Depth();
    }
    void OnZDepthChanged() { events += "changed"; }

    float Depth() const
    {
        const ZDepth* depth = owner_->GetComponent<ZDepth>(ZDepth::kTypeId);
        return depth ? depth->Value : -1.0f;
    }

    std::string events;
    float before = -1.0f;
};

TAMRIK_DEFINE_BINDINGS(DepthWatcher)

void DepthWatcher::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<DepthWatcher>(table);
    table.Bind<DepthWatcher>("OnZDepthChanging", &DepthWatcher::OnZDepthChanging);
    table.Bind<DepthWatcher>("OnZDepthChanged", &DepthWatcher::OnZDepthChanged);
}

// Unloads the tile map while its object initialises, as a handler of the level load may.
class MapUnloader : public IComponent
{
public:
    static constexpr TypeId kTypeId = MakeTypeId("zUnl");

    void Initialize(EngineCore*) override
    {
        if (TileSystem* tiles = TileSystem::GetInstance())
        {
            tiles->UnloadTileMap();
        }
    }
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new MapUnloader(*this); }
};

const char* const kLevel =
    "BEGIN name first-level background-music [[ song one ]] END\n"
    "Graphics back tiles16.ts 10 0 0 0 4 3\n"
    "  1 2 3 4\n  5 6 7 8\n  9 10 11 12\n"
    "Weird unknown tiles16.ts 0 0 0 0 2 1 7 7 BEGIN 0 0 k v END\n"
    // A "BEGIN" right after a layer's values opens that layer's property block, so a
    // second header stands after a block.
    "BEGIN name second-level LightTileset light4.ts message [[ line one \\nline two ]] END\n"
    "Graphics front tiles16.ts 20 0 0 0 4 3 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "Collision walls tiles16.ts 0 0 0 0 4 3 0 0 0 0 0 0 0 0 1 1 1 1\n"
    "GameObject objects tiles16.ts 10 0 0 0 2 2\n"
    "  5 6\n  5 0\n"
    "BEGIN\n 0 0 light-radius 40\n 0 0 light-radius 50\n 1 0 note [[ hello world ]]\nEND\n";

// A res tree in a fresh temporary folder with a palette and two prototypes, and a small
// world with tile collision; the level's tile sets are 16-unit level tiles (and 8-unit
// ones) and 4-unit light tiles of 16.
class TileSystemTest : public TestSupport::SmallWorld
{
protected:
    void SetUp() override
    {
        SmallWorldIn::SetUp();
        if (HasFatalFailure())
        {
            return;
        }
        Write("res/scripts/palettes/PrototypePalette.pal",
                  "<Palette><PTypes>"
                  "<pair><key>5</key><value>lamp.gobj</value></pair>"
                  "<pair><key>6</key><value>crate.gobj</value></pair>"
                  "<pair><key>7</key><value>unloader.gobj</value></pair>"
                  "</PTypes></Palette>");
        Write("res/objects/lamp.gobj",
                  "<Object><Name>lamp</Name><Transform/>"
                  "<LightEmitter><Offset><x>7</x></Offset><Radius>10</Radius><Angle>30</Angle>"
                  "<AngleSpread>360</AngleSpread></LightEmitter>"
                  "<ZDepth><Value>0.5</Value></ZDepth><DepthWatcher/></Object>");
        // The crate has a properties component of its own.
        Write("res/objects/crate.gobj",
                  "<Object><Name>crate</Name><Transform/><PropertiesComponent/><TileCollider/></Object>");
        Write("res/objects/unloader.gobj", "<Object><Name>unloader</Name><Transform/><MapUnloader/></Object>");
        Write("res/TileSystem.cfg", "<TileSystem><light-raycast-delta>0</light-raycast-delta>"
                                        "<light-raycast-step>3</light-raycast-step></TileSystem>");
        Write("level.txt", kLevel);

        tileSets_ = {{"tiles16.ts", 16, 16, 64},
                     {"tiles8.ts", 8, 8, 64},
                     {"light4.ts", 4, 4, 16},
                     {"light32.ts", 32, 32, 16},
                     {"whole.ts", -1, -1, 1}};
        TestSupport::WorldSystems systems;
        systems.collision = true;
        StartWorld(std::move(systems));
    }

    void RegisterComponents(GameObjectManager& objects) override
    {
        objects.RegisterComponentCreator("DepthWatcher", new IComponentCreator<DepthWatcher>());
        objects.RegisterComponentCreator("MapUnloader", new IComponentCreator<MapUnloader>());
    }

    // The level's objects in creation order.
    std::vector<GameObject*> Objects() const
    {
        std::vector<GameObject*> found;
        for (unsigned id = 1; id < objects_->GetNextSerial(); ++id)
        {
            for (const char* name : {"lamp", "crate"})
            {
                std::vector<GSlotMapKey> keys;
                objects_->FindObjectsByName(name, keys);
                for (const GSlotMapKey& key : keys)
                {
                    if (key.id == id)
                    {
                        found.push_back(objects_->GetObject(key));
                    }
                }
            }
        }
        return found;
    }
};

} // namespace

TEST_F(TileSystemTest, LoadsLayersAndHeadersOfALevel)
{
    ASSERT_TRUE(TileSystem::LoadTileMap("level.txt"));

    ASSERT_EQ(2u, tiles_->GetGraphicsLayers().size());
    EXPECT_EQ("back", tiles_->GetGraphicsLayers()[0]->name);
    EXPECT_EQ("front", tiles_->GetGraphicsLayers()[1]->name);
    EXPECT_EQ(12, tiles_->GetGraphicsLayers()[0]->GetTile(3, 2));
    ASSERT_EQ(1u, tiles_->GetCollisionLayers().size());
    ASSERT_EQ(1u, tiles_->GetGameObjectLayers().size());
    ASSERT_EQ(1u, tiles_->GetLightLayers().size());
    EXPECT_EQ(nullptr, TileSystem::FindLayerByName("unknown")); // read in full, then dropped
    EXPECT_EQ(tiles_->GetCollisionLayers()[0], TileSystem::FindLayerByName("walls"));
    EXPECT_EQ(nullptr, TileSystem::FindLayerByName("nothing"));

    EXPECT_EQ("second-level", tiles_->GetMapProperty("name")); // the later header wins
    EXPECT_EQ("song one", tiles_->GetMapProperty("background-music"));
    EXPECT_EQ("line one \nline two", tiles_->GetMapProperty("message"));
    EXPECT_EQ("", tiles_->GetMapProperty("not-there"));

    // The light layer: 16-unit tiles over 4-unit light tiles, four times as many cells.
    const TileLayer* light = tiles_->GetLightLayer();
    EXPECT_EQ(16, light->width);
    EXPECT_EQ(12, light->height);
    EXPECT_EQ(14, tiles_->GetAmbient());
    EXPECT_EQ(15, light->tiles[0]); // before the first recast
    EXPECT_EQ("", light->name);

    // Tile collision built its grid from the collision layer.
    ASSERT_EQ(1, collision_->GetGridCount());
    EXPECT_EQ(1, TileCollision::GetTileAt(0, Vector3(-24.0f, 16.0f, 1.0f)));

    // The configuration's bad delta became the default; its step was taken.
    EXPECT_FLOAT_EQ(LightRaycaster::kDefaultDelta, tiles_->GetRaycastDelta());
    EXPECT_FLOAT_EQ(3.0f, tiles_->GetRaycastStep());
}

TEST_F(TileSystemTest, PlacesObjectsColumnByColumnWithTheirProperties)
{
    ASSERT_TRUE(TileSystem::LoadTileMap("level.txt"));
    const std::vector<GameObject*> objects = Objects();
    ASSERT_EQ(3u, objects.size()); // cell (1, 1) holds a value without a palette entry
    // Created (0, 0), (0, 1), (1, 0): placed at the centres of those cells of the first
    // collision grid (4 x 3 at the origin: x = 16 gx - 32, y = 16 gy - 24).
    EXPECT_EQ("lamp", objects[0]->GetName());
    EXPECT_EQ("lamp", objects[1]->GetName());
    EXPECT_EQ("crate", objects[2]->GetName());
    const float expected[3][2] = {{-24.0f, -16.0f}, {-24.0f, 0.0f}, {-8.0f, -16.0f}};
    for (int i = 0; i < 3; ++i)
    {
        const Vector3 p = PositionOf(objects[i]);
        EXPECT_FLOAT_EQ(expected[i][0], p.x) << i;
        EXPECT_FLOAT_EQ(expected[i][1], p.y) << i;
        EXPECT_FLOAT_EQ(1.0f, p.w) << i;
        const Vector3& saved = tiles_->GetSavedPositions().at(objects[i]->GetId());
        EXPECT_FLOAT_EQ(expected[i][0], saved.x) << i;
        EXPECT_FLOAT_EQ(expected[i][1], saved.y) << i;
        EXPECT_FLOAT_EQ(0.0f, saved.w) << i;
    }

    // The cell's first value of a key is kept.
    const PropertiesComponent* properties =
        objects[0]->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId);
    ASSERT_NE(nullptr, properties);
    EXPECT_EQ("40", properties->GetString("light-radius"));
    // The crate keeps its own properties component; the cell's never reach it.
    const PropertiesComponent* own =
        objects[2]->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId);
    ASSERT_NE(nullptr, own);
    EXPECT_FALSE(own->HasProperty("note"));
    EXPECT_EQ(nullptr, objects[1]->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId));

    // A placed light takes its cell's keys; properties without offset keys give offset 0.
    const LightEmitter* placed = objects[0]->GetComponent<LightEmitter>(LightEmitter::kTypeId);
    EXPECT_FLOAT_EQ(40.0f, placed->Radius);
    EXPECT_FLOAT_EQ(30.0f, placed->Angle);
    EXPECT_FLOAT_EQ(0.0f, placed->Offset.x);
    const LightEmitter* plain = objects[1]->GetComponent<LightEmitter>(LightEmitter::kTypeId);
    EXPECT_FLOAT_EQ(10.0f, plain->Radius);
    EXPECT_FLOAT_EQ(7.0f, plain->Offset.x);
    EXPECT_EQ(2u, tiles_->GetLightEmitters().size());
    EXPECT_NE(nullptr, collision_->GetCollider(objects[2]->GetId())); // the crate's

    // Depth: the layer's 10 added to the prototype's 0.5, announced around the change.
    const DepthWatcher* watcher = objects[0]->GetComponent<DepthWatcher>(DepthWatcher::kTypeId);
    EXPECT_FLOAT_EQ(10.5f, watcher->Depth());
    EXPECT_FLOAT_EQ(0.5f, watcher->before);
    EXPECT_EQ("changing changed", watcher->events);
}

// The collision grid counts a layer's origin in 16-unit cells whatever the layer's own
// tiles, so its cells lie elsewhere than the layer's TileToWorld says once the origin is not
// 0 or the tiles not 16 wide. Objects stand on the grid's cells: the cell collision, tile
// look-ups and line of sight read under them is the one they were placed from.
TEST_F(TileSystemTest, ObjectsStandOnTheFirstCollisionGridsCellsWhateverTheLayersOriginAndTileSize)
{
    // A 4 x 3 collision layer of 8-unit tiles at origin (2, 1), each cell a value of its
    // own; a game-object layer of another origin and size, whose own cells are not used.
    std::istringstream text("Collision walls tiles8.ts 0 2 1 0 4 3\n"
                            "  10 11 12 13\n  20 21 22 23\n  30 31 32 33\n"
                            "Collision second tiles16.ts 0 0 0 0 4 3 0 0 0 0 0 0 0 0 0 0 0 0\n"
                            "GameObject objects tiles16.ts 10 9 -7 0 3 2\n"
                            "  0 6 0\n  6 0 6\n");
    ASSERT_TRUE(tiles_->LoadTileMapFrom(text));
    ASSERT_EQ(2, collision_->GetGridCount());
    struct Case
    {
        int column, row;
        float x, y; // 16 (column + 0.5 + 2 - 4 / 2), 16 (row + 0.5 + 1 - 3 / 2)
        int tile;
    };
    // Created column by column: (0, 1), (1, 0), (2, 1).
    const Case cases[] = {{0, 1, 8.0f, 16.0f, 20}, {1, 0, 24.0f, 0.0f, 11}, {2, 1, 40.0f, 16.0f, 22}};
    std::vector<GSlotMapKey> crates;
    objects_->FindObjectsByName("crate", crates);
    ASSERT_EQ(3u, crates.size());
    for (size_t i = 0; i < crates.size(); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE("cell (" + std::to_string(c.column) + ", " + std::to_string(c.row) + ")");
        const GameObject* crate = objects_->GetObject(crates[i]);
        const Vector3 p = PositionOf(crate);
        EXPECT_FLOAT_EQ(c.x, p.x);
        EXPECT_FLOAT_EQ(c.y, p.y);
        EXPECT_FLOAT_EQ(1.0f, p.w);
        EXPECT_EQ(c.tile, TileCollision::GetTileAt(0, p)) << "it stands on another cell than it came from";
        const Vector3& saved = tiles_->GetSavedPositions().at(crate->GetId());
        EXPECT_FLOAT_EQ(c.x, saved.x);
        EXPECT_FLOAT_EQ(c.y, saved.y);
        EXPECT_FLOAT_EQ(1.0f, saved.z);
        EXPECT_FLOAT_EQ(0.0f, saved.w);
    }
    tiles_->Update(0.016f);
    objects_->DestroyAll();
}

TEST_F(TileSystemTest, RestoresSavedPositionsOfObjectsThatRemain)
{
    ASSERT_TRUE(TileSystem::LoadTileMap("level.txt"));
    std::vector<GameObject*> objects = Objects();
    ASSERT_EQ(3u, objects.size());
    Transform* moved = objects[1]->GetComponent<Transform>(Transform::kTypeId);
    moved->SetPosition(Vector3(100.0f, 200.0f, 1.0f, 0.0f));
    TileSystem::SetSavedPosition(objects[2]->GetId(), Vector3(5.0f, 6.0f, 1.0f, 0.0f));
    const GSlotMapKey gone = objects[0]->GetId();
    objects_->DestroyObject(gone);
    objects_->Update(0.0f);

    TileSystem::RestoreSavedPositions();
    EXPECT_FLOAT_EQ(-24.0f, moved->GetPosition().x);
    EXPECT_FLOAT_EQ(0.0f, moved->GetPosition().y);
    EXPECT_FLOAT_EQ(100.0f, moved->GetPreviousPosition().x);
    EXPECT_FLOAT_EQ(5.0f, PositionOf(objects[2]).x);
    EXPECT_EQ(1u, tiles_->GetSavedPositions().count(gone)); // kept, skipped
    EXPECT_EQ(1u, tiles_->GetLightEmitters().size());       // the destroyed lamp's light left
}

TEST_F(TileSystemTest, RecastLightsTheLayerAndFollowsSwitches)
{
    ASSERT_TRUE(TileSystem::LoadTileMap("level.txt"));
    tiles_->Update(0.016f); // no camera: every enabled emitter is cast
    const TileLayer* light = tiles_->GetLightLayer();
    const int lamp = light->TileAtSized(Vector3(-24.0f, 0.0f, 1.0f), 4, 4);
    EXPECT_LT(lamp, tiles_->GetAmbient());
    EXPECT_EQ(tiles_->GetAmbient(), light->TileAtSized(Vector3(30.0f, 20.0f, 1.0f), 4, 4));

    for (GameObject* object : Objects())
    {
        if (LightEmitter* emitter = object->GetComponent<LightEmitter>(LightEmitter::kTypeId))
        {
            object->Invoke("OnSwitchFlipped", ArgList{Variant(GSlotMapKey(1, 0)), Variant(true)});
            EXPECT_FALSE(emitter->IsEnabled());
        }
    }
    tiles_->Update(0.016f);
    for (int value : light->tiles)
    {
        ASSERT_EQ(tiles_->GetAmbient(), value);
    }
    // Paused, the layer keeps its values.
    tiles_->OnPause(true);
    for (GameObject* object : Objects())
    {
        object->Invoke("OnSwitchFlipped", ArgList{Variant(GSlotMapKey(1, 0)), Variant(false)});
    }
    tiles_->Update(0.016f);
    EXPECT_EQ(tiles_->GetAmbient(), light->TileAtSized(Vector3(-24.0f, 0.0f, 1.0f), 4, 4));
    tiles_->OnPause(false);
    tiles_->Update(0.016f);
    EXPECT_EQ(lamp, light->TileAtSized(Vector3(-24.0f, 0.0f, 1.0f), 4, 4));
}

TEST_F(TileSystemTest, OnlyLightsWithinAViewOfTheCameraAreCast)
{
    EXPECT_NO_THROW(BuildWorldBindingTables());
    ASSERT_TRUE(TileSystem::LoadTileMap("level.txt"));
    // Both lamps stand at x -24; a camera showing 40 units across stands 40 to the right.
    Graphics graphics;
    tiles_->SetViewLookup(&Graphics::LookUpCameraView);
    GameObject viewer;
    Transform* at = new Transform();
    Camera* camera = new Camera();
    camera->Width = 40;
    camera->Height = 100;
    viewer.AddComponent(at);
    viewer.AddComponent(camera);
    graphics.SetCamera(camera);
    const TileLayer* light = tiles_->GetLightLayer();
    auto lit = [&]
    {
        int count = 0;
        for (int value : light->tiles)
        {
            count += value < tiles_->GetAmbient() ? 1 : 0;
        }
        return count;
    };
    at->SetPosition(Vector3(16.0f, 0.0f, 1.0f, 0.0f));
    tiles_->Update(0.016f);
    EXPECT_GT(lit(), 0);
    at->SetPosition(Vector3(17.0f, 0.0f, 1.0f, 0.0f));
    tiles_->Update(0.016f);
    EXPECT_EQ(0, lit());
    at->SetPosition(Vector3(-24.0f, 101.0f, 1.0f, 0.0f)); // one unit over a view's height away
    tiles_->Update(0.016f);
    EXPECT_EQ(0, lit());
    graphics.SetCamera(nullptr);
    viewer.RemoveAllComponents();
}

TEST_F(TileSystemTest, AnObjectThatUnloadsTheMapWhileItInitialisesLeavesTheRestUnplaced)
{
    // Column 0: the unloader at row 0, then a lamp at row 1; both come after the grids went.
    std::istringstream text("Collision walls tiles16.ts 0 0 0 0 2 2 0 0 0 0\n"
                            "GameObject objects tiles16.ts 0 0 0 0 1 2 7 5\n");
    ASSERT_TRUE(tiles_->LoadTileMapFrom(text));
    EXPECT_EQ(0, collision_->GetGridCount());
    EXPECT_TRUE(tiles_->GetCollisionLayers().empty());
    std::vector<GSlotMapKey> unloaders;
    std::vector<GSlotMapKey> lamps;
    objects_->FindObjectsByName("unloader", unloaders);
    objects_->FindObjectsByName("lamp", lamps);
    ASSERT_EQ(1u, unloaders.size());
    ASSERT_EQ(1u, lamps.size());
    for (const GSlotMapKey& key : {unloaders[0], lamps[0]})
    {
        const Vector3 p = PositionOf(objects_->GetObject(key));
        EXPECT_FLOAT_EQ(0.0f, p.x);
        EXPECT_FLOAT_EQ(0.0f, p.y);
    }
    EXPECT_TRUE(tiles_->GetSavedPositions().empty());
    tiles_->Update(0.016f);
    objects_->DestroyAll();
}

TEST_F(TileSystemTest, UnloadAndReloadStartsFromAFreshHeader)
{
    ASSERT_TRUE(TileSystem::LoadTileMap("level.txt"));
    tiles_->UnloadTileMap();
    EXPECT_TRUE(tiles_->GetGraphicsLayers().empty());
    EXPECT_TRUE(tiles_->GetLightLayers().empty());
    EXPECT_EQ(0, collision_->GetGridCount());
    EXPECT_EQ("second-level", tiles_->GetMapProperty("name")); // unloading keeps the header

    // A plain level: no music, no light tile set, and a light tile wider than the tiles.
    std::istringstream plain(
        "BEGIN LightTileset light32.ts END Graphics g tiles16.ts 0 0 0 0 3 2 0 0 0 0 0 0");
    ASSERT_TRUE(tiles_->LoadTileMapFrom(plain));
    EXPECT_EQ("", tiles_->GetMapProperty("background-music"));
    EXPECT_EQ("", tiles_->GetMapProperty("name"));
    ASSERT_NE(nullptr, tiles_->GetLightLayer());
    EXPECT_EQ(3, tiles_->GetLightLayer()->width); // scale at least 1
    EXPECT_EQ(2, tiles_->GetLightLayer()->height);
    tiles_->Update(0.016f);
    tiles_->UnloadTileMap();

    std::istringstream whole("BEGIN LightTileset whole.ts END Graphics g tiles16.ts 0 0 0 0 3 2 0 0 0 0 0 0");
    ASSERT_TRUE(tiles_->LoadTileMapFrom(whole));
    EXPECT_EQ(3, tiles_->GetLightLayer()->width);
    EXPECT_EQ(0, tiles_->GetAmbient()); // one tile: never a negative light value
    tiles_->Update(0.016f);
    tiles_->UnloadTileMap();

    // No graphics layer, or a light tile set that is not loaded: no light layer at all.
    std::istringstream bare("Collision c tiles16.ts 0 0 0 0 1 1 0");
    ASSERT_TRUE(tiles_->LoadTileMapFrom(bare));
    EXPECT_EQ(nullptr, tiles_->GetLightLayer());
    tiles_->Update(0.016f);
    tiles_->UnloadTileMap();

    EXPECT_FALSE(TileSystem::LoadTileMap("no-such-level.txt"));
    EXPECT_TRUE(tiles_->GetGraphicsLayers().empty());
}

TEST_F(TileSystemTest, TruncatedAndUnclosedFilesLoadWhatTheyHave)
{
    struct Case
    {
        const char* text;
        size_t graphics;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"BEGIN a b c", 0, "a", "b"},                         // header never closed, key without value
        {"BEGIN a [[ one two", 0, "a", "one two"},            // "[[" never closed
        {"Graphics g tiles16.ts 0 0 0 0 4 4 1 2", 1, "", ""}, // values cut short
        {"Graphics g tiles16.ts 0 0 0 0 1 1 3 BEGIN 0 0 k [[ v", 1, "", ""}, // block never closed
        {"Graphics g tiles16.ts 0 0 0 0 1 1 x BEGIN a b END", 1, "", ""},    // a bad number stops it
        {"Graphics", 0, "", ""}, // the word that reaches the end is not processed
        {"BEGIN", 0, "", ""},
        {"", 0, "", ""},
    };
    for (const Case& c : cases)
    {
        tiles_->UnloadTileMap();
        std::istringstream text(c.text);
        ASSERT_TRUE(tiles_->LoadTileMapFrom(text)) << c.text;
        EXPECT_EQ(c.graphics, tiles_->GetGraphicsLayers().size()) << c.text;
        if (*c.key)
        {
            EXPECT_EQ(c.value, tiles_->GetMapProperty(c.key)) << c.text;
        }
        tiles_->Update(0.016f);
    }
    tiles_->UnloadTileMap();
    // The truncated level file itself.
    const std::string level(kLevel);
    for (size_t cut = 0; cut < level.size(); cut += 7)
    {
        std::istringstream text(level.substr(0, cut));
        tiles_->LoadTileMapFrom(text);
        tiles_->Update(0.016f);
        tiles_->UnloadTileMap();
    }
    objects_->DestroyAll();
}

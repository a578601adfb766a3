/*
 * Checks how RenderableTileMap turns a TileLayer and a TileSet into vertex arrays and draw calls.
 * Positions are set out around the layer's origin, while texture coordinates are filled in when a
 * tile is drawn, from the frame that its value or its animation selects. Most tests call Draw
 * directly and get the whole layer in one call; the view test goes through Graphics and a Camera
 * and gets one range per visible row. The map keeps pointers to the layer and tile set, so a
 * changed tile value shows up at the next draw.
 */
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/RenderableTileMap.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/tiles/TileLayer.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tamrik
{
namespace
{

using RenderTest::Call;
using RenderTest::RecordingDevice;

// Builds a layer of 16 x 16 tiles around the point x, y. The number of tiles is not compared with
// width * height, which lets BadLayersDrawNothing make a layer that is too short.
TileLayer MakeLayer(int width, int height, float x, float y, std::vector<int> tiles)
{
    TileLayer layer;
    layer.width = width;
    layer.height = height;
    layer.origin = Vector3(x, y, 1.0f);
    layer.tileWidth = 16;
    layer.tileHeight = 16;
    layer.tiles = std::move(tiles);
    layer.tileSetName = "tiles.ts";
    return layer;
}

class TileMapTest : public ::testing::Test
{
protected:
    RecordingDevice device;
    Graphics graphics;
    TileSet tiles{16, 16, 4, 2}; // 8 frames over a unit texture
};

TEST_F(TileMapTest, QuadsAreCentredOnTheLayerOrigin)
{
    // The layer is 48 x 32 units, so around (100, 50) it covers x 76 to 124 and y 34 to 66. The
    // values grow with the row, which makes the larger y the lower edge.
    TileLayer layer = MakeLayer(3, 2, 100.0f, 50.0f, {0, 1, 2, 3, 4, 5});
    RenderableTileMap map(&layer, &tiles);
    const std::vector<float>& p = map.GetPositions();
    // Each tile takes 8 floats, two for each of its four corners.
    ASSERT_EQ(p.size(), 6u * 8u);
    // Tile 0: lower left, lower right, upper right, upper left.
    EXPECT_EQ(std::vector<float>(p.begin(), p.begin() + 8),
              (std::vector<float>{76, 50, 92, 50, 92, 34, 76, 34}));
    // The last tile ends at the far corner.
    EXPECT_FLOAT_EQ(p[5 * 8 + 2], 124.0f);
    // Tile 5 is column 2 of row 1. Floats 2 and 3 of its block are the lower right corner, which
    // is also the corner of the layer: (124, 66).
    EXPECT_FLOAT_EQ(p[5 * 8 + 3], 66.0f);
    EXPECT_EQ(map.GetOrder(), 0);
    // Four corners with four colour values each make 16 floats per tile.
    EXPECT_EQ(map.GetColors().size(), 6u * 16u);
}

TEST_F(TileMapTest, DrawsEveryTileInOneCallWithItsFrame)
{
    TileLayer layer = MakeLayer(3, 2, 0.0f, 0.0f, {0, 1, 2, 3, 4, 5});
    RenderableTileMap map(&layer, &tiles);
    map.Draw();
    const std::vector<Call> draws = device.Named("DrawQuadArrays");
    ASSERT_EQ(draws.size(), 1u);
    // The arguments are the first vertex and the vertex count: 6 tiles of 4 corners make 24.
    EXPECT_EQ(draws[0].args, (std::vector<float>{0, 24}));
    // Tile 5 shows frame 5 (column 1 of row 1): texture corners 3, 2, 1, 0.
    const std::vector<float>& t = map.GetTexCoords();
    // Tile 5 starts at float 5 * 8 = 40. The order matches the positions, lower left first, so the
    // larger v comes before the smaller one and the image stands upright.
    EXPECT_EQ(std::vector<float>(t.begin() + 40, t.begin() + 48),
              (std::vector<float>{0.25f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.25f, 0.5f}));
    // A new value is picked up at the next draw.
    layer.tiles[5] = 0;
    map.Draw();
    // The reference taken before the second draw is read again here, so the map must update its
    // array in place and not replace it with another object.
    EXPECT_EQ(std::vector<float>(t.begin() + 40, t.begin() + 48),
              (std::vector<float>{0.0f, 0.5f, 0.25f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(TileMapTest, ValuesPastTheFrameCountCoverNothing)
{
    // The set has frames 0 to 7, so 8 is the first value past the end and -3 lies before the
    // start. Both must be harmless in a layer.
    TileLayer layer = MakeLayer(2, 1, 0.0f, 0.0f, {8, -3});
    RenderableTileMap map(&layer, &tiles);
    map.Draw();
    const std::vector<float>& p = map.GetPositions();
    for (int k = 0; k < 4; ++k)
    {
        // The four corners of tile 0 have fallen onto one point, so the quad has no area. It keeps
        // its place in the array, and the offsets of later tiles do not shift.
        EXPECT_FLOAT_EQ(p[2 * k], p[0]);
        EXPECT_FLOAT_EQ(p[2 * k + 1], p[1]);
    }
    layer.tiles[0] = 1;
    map.Draw();
    // With a valid value the quad gets its size back. The 2 x 1 layer covers x -16 to 16 and y -8
    // to 8, so the lower right corner of tile 0 is at x 0 and its upper edge at y -8.
    EXPECT_FLOAT_EQ(p[2], -16.0f + 16.0f);
    EXPECT_FLOAT_EQ(p[5], -8.0f);
}

class TileMapFileTest : public RenderTest::InTempDir
{
protected:
    RecordingDevice device;
};

TEST_F(TileMapFileTest, AnimatedTilesFollowTheClock)
{
    // An image of 64 x 32 gives 8 frames, so the animation's frames 6 and 7 exist.
    ASSERT_TRUE(RenderTest::WriteSolidPng("tiles.png", 64, 32, 0, 0, 0));
    Write("tiles.ts", "tiles.png 16 16 2 flicker.anim");
    Write("flicker.anim", "tiles.ts 2 6 100 7 100");
    Texture texture("tiles.png");
    Animation flicker;
    ASSERT_TRUE(flicker.Load("flicker.anim"));
    TileSet tiles("tiles.ts");
    tiles.Resolve(&texture,
                  [&](const std::string& name) { return name == "flicker.anim" ? &flicker : nullptr; });
    TileLayer layer = MakeLayer(2, 1, 0.0f, 0.0f, {2, 3});
    RenderableTileMap map(&layer, &tiles);
    EXPECT_EQ(map.ShownTile(0), 6);
    EXPECT_EQ(map.ShownTile(1), 3);
    // The two frames last 100 ms each. After 0.15 s the second one shows; after 0.25 s in all, the
    // 0.2 s cycle has wrapped and frame 6 is back. Tile 3 has no animation and shows its own
    // value.
    map.Update(0.15f);
    EXPECT_EQ(map.ShownTile(0), 7);
    map.Update(0.1f);
    EXPECT_EQ(map.ShownTile(0), 6);
}

TEST_F(TileMapFileTest, OnlyTheTilesInViewAreTouchedAndDrawn)
{
    EngineCore core;
    GameObjectManager* manager = new GameObjectManager();
    Graphics* graphics = new Graphics();
    core.AddSystem(manager);
    core.AddSystem(graphics);
    manager->Initialize(&core);
    graphics->Initialize(&core);
    TileSet tiles(16, 16, 4, 2);
    TileLayer layer = MakeLayer(100, 10, 800.0f, 80.0f, std::vector<int>(1000, 1)); // x 0..1600, y 0..160
    RenderableTileMap map(&layer, &tiles);
    graphics->AddRenderable(&map, true);

    GameObject* viewer = new GameObject();
    Transform* transform = new Transform();
    transform->SetPosition(Vector3(400.0f, 80.0f, 1.0f));
    viewer->AddComponent(transform);
    Camera* camera = new Camera();
    camera->Right = 256;
    camera->Top = 224;
    camera->Width = 256;
    camera->Height = 224;
    viewer->AddComponent(camera);
    manager->InitializeObject(viewer);

    // Forgets the calls made during set-up, so that the ranges below come from a single frame.
    device.Reset();
    graphics->Update(0.0f);
    // View x 272..528: columns 17 to 33, every row (the layer is lower than the view).
    const std::vector<Call> ranges = device.Named("DrawQuadArrayRanges");
    ASSERT_EQ(ranges.size(), 1u);
    // Ten rows with a first vertex and a count each make 20 numbers.
    ASSERT_EQ(ranges[0].args.size(), 20u);
    // 272 / 16 is column 17, and 528 / 16 is column 33, which is included: 17 columns of 4
    // vertices. The next row starts 100 tiles further on, at (100 + 17) * 4 = 468.
    EXPECT_EQ(ranges[0].args[0], 17.0f * 4.0f);
    EXPECT_EQ(ranges[0].args[1], 17.0f * 4.0f);
    EXPECT_EQ(ranges[0].args[2], (100.0f + 17.0f) * 4.0f);
    // Tiles out of view were never given coordinates.
    EXPECT_FLOAT_EQ(map.GetTexCoords()[0], 0.0f);
    // Tile 17 of the first row is the first one in view. Its value 1 selects frame 1, whose left
    // edge is at 0.25.
    EXPECT_FLOAT_EQ(map.GetTexCoords()[17 * 8], 0.25f);

    // Out of view altogether: no draw at all.
    transform->SetPosition(Vector3(5000.0f, 80.0f, 1.0f));
    device.Reset();
    graphics->Update(0.0f);
    EXPECT_EQ(device.Count("DrawQuadArrayRanges") + device.Count("DrawQuadArrays"), 0);
    // The map is a local declared after the core and so is destroyed first. It must leave the
    // graphics system before that, or the system would be left with a dangling pointer.
    graphics->RemoveRenderable(&map, true);
    manager->DestroyAll();
}

// A direct Draw has no view to cut against, so the same large layer goes out whole: 1000 tiles of
// 4 vertices.
TEST_F(TileMapTest, OutsideTheWorldPassEverythingIsDrawn)
{
    TileLayer layer = MakeLayer(100, 10, 800.0f, 80.0f, std::vector<int>(1000, 1));
    RenderableTileMap map(&layer, &tiles);
    map.Draw();
    EXPECT_EQ(device.Named("DrawQuadArrays")[0].args, (std::vector<float>{0, 4000}));
}

TEST_F(TileMapTest, AnotherTileSetKeepsThePositionsAndNoneKeepsTheOld)
{
    TileLayer layer = MakeLayer(2, 1, 0.0f, 0.0f, {1, 1});
    RenderableTileMap map(&layer, &tiles);
    map.Draw();
    TileSet alarm(16, 16, 2, 1);
    // A copy, not a reference: it has to keep the old values for the comparison after the next
    // draw.
    const std::vector<float> before = map.GetPositions();
    map.SetTileSet(&alarm);
    // A null tile set is ignored, and the map stays with the one it had.
    map.SetTileSet(nullptr);
    EXPECT_EQ(map.GetTileSet(), &alarm);
    map.Draw();
    EXPECT_EQ(map.GetPositions(), before);
    EXPECT_FLOAT_EQ(map.GetTexCoords()[0], 0.5f); // frame 1 of a two-frame set
}

TEST_F(TileMapTest, BadLayersDrawNothing)
{
    TileLayer empty = MakeLayer(0, 0, 0.0f, 0.0f, {});
    RenderableTileMap none(&empty, &tiles);
    // 4 x 4 needs 16 values but gets 2. Such a layer is refused as a whole; its two tiles are not
    // drawn either.
    TileLayer short_ = MakeLayer(4, 4, 0.0f, 0.0f, {1, 2});
    RenderableTileMap cut(&short_, &tiles);
    TileLayer fine = MakeLayer(1, 1, 0.0f, 0.0f, {1});
    RenderableTileMap noTiles(&fine, nullptr);
    RenderableTileMap noLayer(nullptr, &tiles);
    none.Draw();
    cut.Draw();
    noTiles.Draw();
    noLayer.Draw();
    EXPECT_EQ(device.Count("DrawQuadArrays") + device.Count("DrawQuadArrayRanges"), 0);
}

} // namespace
} // namespace Tamrik

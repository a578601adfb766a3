#include "engine/world/tiles/LightRaycaster.h"

#include "engine/world/tiles/TileLayer.h"
#include "tests/engine/world/tiles/LightMarch.h"
#include "tests/engine/world/tiles/LightScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Tamrik;

namespace
{

const int kAmbient = 14;

struct LightFixture
{
    TileLayer light;
    TileLayer collision;

    // A 16 x 8 light layer of tileWidth-unit cells over a 4 x 2 collision layer of
    // 16-unit cells, both centred on the world origin.
    explicit LightFixture(int lightTileWidth, int lightColumns = 16, int lightRows = 8)
    {
        TileSetMetrics lightTiles;
        lightTiles.tileWidth = lightTileWidth;
        lightTiles.tileHeight = lightTileWidth;
        lightTiles.tileCount = kAmbient + 2;
        light.Init("light.ts", lightColumns, lightRows, lightTiles);
        light.origin = Vector3(0.0f, 0.0f, 1.0f, 0.0f);
        TileSetMetrics collisionTiles;
        collisionTiles.tileWidth = 16;
        collisionTiles.tileHeight = 16;
        collisionTiles.tileCount = 4;
        collision.Init("collision.ts", lightColumns * lightTileWidth / 16, lightRows * lightTileWidth / 16,
                       collisionTiles);
        std::fill(collision.tiles.begin(), collision.tiles.end(), 0);
        LightRaycaster::Reset(light, kAmbient);
    }

    int Cell(int x, int y) const { return light.tiles[x + y * light.width]; }
    int LitCount() const
    {
        return static_cast<int>(
            std::count_if(light.tiles.begin(), light.tiles.end(), [](int v) { return v < kAmbient; }));
    }
};

// One ray along +x from the lower corner of light cell (column, row), sampled every 2 units.
LightCast RayAlongX(const TileLayer& light, int column, int row, float radius, float brightness)
{
    LightCast cast;
    Vector3 corner = light.TileToWorldSized(column, row, light.tileWidth, light.tileWidth);
    cast.position = Vector3(corner.x, corner.y, 1.0f, 0.0f); // the origin lands 0.5 further in
    cast.angle = 0.0f;
    cast.angleSpread = 0.001f; // a single ray
    cast.radius = radius;
    cast.brightness = brightness;
    return cast;
}

} // namespace

TEST(LightRaycasterTest, BrightnessSetsTheFloorOfTheFalloff)
{
    // Cells of 8 units along the ray: samples at d = 0..6, 8..14, 16..22, 24..30.
    // trunc(14 (d/32)^2): 0, 0, 3 (d 16), 7 (d 24); the cell keeps the smallest of its samples.
    LightFixture bright(8);
    LightRaycaster caster;
    caster.Cast(bright.light, nullptr, RayAlongX(bright.light, 4, 3, 32.0f, 0.0f), kAmbient, 0.02f, 2.0f);
    EXPECT_EQ(0, bright.Cell(4, 3));
    EXPECT_EQ(0, bright.Cell(5, 3));
    EXPECT_EQ(3, bright.Cell(6, 3));
    EXPECT_EQ(7, bright.Cell(7, 3));
    EXPECT_EQ(kAmbient, bright.Cell(8, 3)); // d stops below the radius
    EXPECT_EQ(4, bright.LitCount());

    LightFixture half(8);
    caster.Cast(half.light, nullptr, RayAlongX(half.light, 4, 3, 32.0f, 0.5f), kAmbient, 0.02f, 2.0f);
    for (int x = 4; x <= 7; ++x)
    {
        EXPECT_EQ(7, half.Cell(x, 3)) << x; // never below trunc(14 * 0.5)
    }

    LightFixture negative(8);
    caster.Cast(negative.light, nullptr, RayAlongX(negative.light, 4, 3, 32.0f, -3.0f), kAmbient, 0.02f,
                2.0f);
    EXPECT_EQ(*std::min_element(negative.light.tiles.begin(), negative.light.tiles.end()), 0);
    EXPECT_EQ(3, negative.Cell(6, 3));

    LightFixture overbright(8); // a brightness above 1 lights nothing
    caster.Cast(overbright.light, nullptr, RayAlongX(overbright.light, 4, 3, 32.0f, 2.0f), kAmbient, 0.02f,
                2.0f);
    EXPECT_EQ(0, overbright.LitCount());
}

TEST(LightRaycasterTest, EverySampleInAWallWeakensTheRestOfTheRay)
{
    // 8-unit light cells over 16-unit collision cells; the ray runs along row 3 of the light
    // layer, which is collision row 1. Collision column 2 covers light columns 4 and 5.
    LightFixture f(8);
    f.collision.tiles[2 + 1 * f.collision.width] = 1;
    LightCast cast = RayAlongX(f.light, 2, 3, 48.0f, 0.0f); // samples d = 0, 2, ..., 46 from x = -47.5
    cast.raycast = true;
    LightRaycaster caster;
    caster.Cast(f.light, &f.collision, cast, kAmbient, 0.02f, 2.0f);
    // Column 2 (d 0..6): 0. Column 3 (d 8..14): trunc(14 (8/48)^2) = 0.
    EXPECT_EQ(0, f.Cell(2, 3));
    EXPECT_EQ(0, f.Cell(3, 3));
    // Column 4 starts the wall at d 16: the first wall sample adds trunc(0.4 * 14) = 5 to
    // trunc(14 (16/48)^2) = 1, so 6; d 18 adds trunc(0.6 * 14) = 8. From the fourth wall
    // sample on (d 22) the additions reach ambient, so column 5 stays dark.
    EXPECT_EQ(1 + 5, f.Cell(4, 3));
    EXPECT_EQ(kAmbient, f.Cell(5, 3));
    EXPECT_EQ(kAmbient, f.Cell(6, 3)); // behind the wall nothing gets through any more

    // Without ray casting the wall is ignored.
    LightFixture open(8);
    open.collision.tiles[2 + 1 * open.collision.width] = 1;
    cast.raycast = false;
    caster.Cast(open.light, &open.collision, cast, kAmbient, 0.02f, 2.0f);
    EXPECT_EQ(1, open.Cell(4, 3));
    EXPECT_EQ(3, open.Cell(5, 3)); // trunc(14 (24/48)^2)
    EXPECT_EQ(6, open.Cell(6, 3)); // trunc(14 (32/48)^2) = 6.2
}

TEST(LightRaycasterTest, WallCountGrowsPerSampleNotPerCell)
{
    // A thin wall one collision cell wide, struck by a ray with 4-unit samples of 16-unit
    // light cells: samples in the wall add 0.4, 0.6 and 0.8 of ambient in turn.
    TileSetMetrics lightTiles;
    lightTiles.tileWidth = 16;
    lightTiles.tileHeight = 16;
    lightTiles.tileCount = 52; // ambient 50
    TileLayer light;
    light.Init("light.ts", 8, 2, lightTiles);
    TileLayer collision;
    collision.Init("c.ts", 8, 2, lightTiles);
    std::fill(collision.tiles.begin(), collision.tiles.end(), 0);
    collision.tiles[4 + 1 * 8] = 1; // x 0..16, row 1
    LightRaycaster::Reset(light, 50);
    LightCast cast;
    cast.position = Vector3(-0.5f, 0.0f, 1.0f, 0.0f); // origin at (0, 0.5)
    cast.angleSpread = 0.001f;
    cast.radius = 100.0f;
    std::vector<int> levels;
    for (float d = 0.0f; d < 16.0f; d += 4.0f)
    {
        int walls = 2 + static_cast<int>(d / 4.0f);
        float ratio = d / 100.0f;
        levels.push_back(static_cast<int>(50 * (ratio * ratio)) +
                         static_cast<int>(std::min(walls, 5) / 5.0f * 50));
    }
    LightRaycaster caster;
    caster.Cast(light, &collision, cast, 50, 0.02f, 4.0f);
    EXPECT_EQ(20, levels[0]); // first sample in the wall: + trunc(0.4 * 50)
    EXPECT_EQ(30, levels[1]); // second: + trunc(0.6 * 50)
    EXPECT_EQ(std::min({levels[0], levels[1], levels[2], levels[3]}), light.tiles[4 + 1 * 8]);
    EXPECT_EQ(50, light.tiles[5 + 1 * 8]);
}

TEST(LightRaycasterTest, NarrowLightTilesStampSevenCells)
{
    // One sample (radius 1) at the centre of a cell: seven cells at width 4, one at 8.
    for (int width : {4, 8})
    {
        LightFixture f(width);
        LightCast cast = RayAlongX(f.light, 6, 4, 1.0f, 0.0f);
        LightRaycaster caster;
        caster.Cast(f.light, nullptr, cast, kAmbient, 0.02f, 2.0f);
        if (width == 8)
        {
            EXPECT_EQ(1, f.LitCount());
            EXPECT_EQ(0, f.Cell(6, 4));
            continue;
        }
        EXPECT_EQ(7, f.LitCount());
        for (int dx : {-1, 0, 1})
        {
            for (int dy : {-1, 0, 1})
            {
                const bool lit = !(dx == 0 && dy != 0);
                EXPECT_EQ(lit ? 0 : kAmbient, f.Cell(6 + dx, 4 + dy)) << dx << "," << dy;
            }
        }
    }
    // At the layer's corner the stamp is clamped onto the cells that exist.
    LightFixture corner(4);
    LightRaycaster caster;
    caster.Cast(corner.light, nullptr, RayAlongX(corner.light, 0, 0, 1.0f, 0.0f), kAmbient, 0.02f, 2.0f);
    EXPECT_EQ(4, corner.LitCount()); // column -1 and row -1 fold onto column 0 and row 0
    EXPECT_EQ(0, corner.Cell(1, 1));
    EXPECT_EQ(0, corner.Cell(0, 1));
    EXPECT_EQ(kAmbient, corner.Cell(2, 0));
}

TEST(LightRaycasterTest, TwoEmittersLeaveTheSmallerValue)
{
    LightFixture a(4, 40, 20);
    LightFixture b(4, 40, 20);
    LightFixture both(4, 40, 20);
    LightCast first;
    first.position = Vector3(-10.0f, 0.0f, 1.0f, 0.0f);
    first.angleSpread = 360.0f;
    first.radius = 30.0f;
    first.brightness = 0.0f;
    LightCast second = first;
    second.position = Vector3(12.0f, 5.0f, 1.0f, 0.0f);
    second.angle = 45.0f;
    second.angleSpread = 90.0f;
    second.brightness = 0.3f;
    LightRaycaster caster;
    caster.Cast(a.light, nullptr, first, kAmbient, 0.02f, 2.0f);
    caster.Cast(b.light, nullptr, second, kAmbient, 0.02f, 2.0f);
    caster.Cast(both.light, nullptr, second, kAmbient, 0.02f, 2.0f);
    caster.Cast(both.light, nullptr, first, kAmbient, 0.02f, 2.0f);
    int overlap = 0;
    for (size_t i = 0; i < both.light.tiles.size(); ++i)
    {
        ASSERT_EQ(std::min(a.light.tiles[i], b.light.tiles[i]), both.light.tiles[i]) << i;
        overlap += (a.light.tiles[i] < kAmbient && b.light.tiles[i] < kAmbient) ? 1 : 0;
    }
    EXPECT_GT(overlap, 10);
}

TEST(LightRaycasterTest, ViewCullIncludesExactlyOneViewAway)
{
    const Vector3 camera(100.0f, 50.0f, 1.0f, 0.0f);
    EXPECT_TRUE(LightRaycaster::IsInView(Vector3(356.0f, 50.0f, 1.0f), camera, 256.0f, 224.0f));
    EXPECT_FALSE(LightRaycaster::IsInView(Vector3(357.0f, 50.0f, 1.0f), camera, 256.0f, 224.0f));
    EXPECT_TRUE(LightRaycaster::IsInView(Vector3(-156.0f, 274.0f, 1.0f), camera, 256.0f, 224.0f));
    EXPECT_FALSE(LightRaycaster::IsInView(Vector3(100.0f, -175.0f, 1.0f), camera, 256.0f, 224.0f));
}

TEST(LightRaycasterTest, BadStepsAndRadiiEndAndWriteNothingNegative)
{
    LightFixture f(4);
    LightCast cast = RayAlongX(f.light, 6, 4, 10.0f, 0.0f);
    cast.angleSpread = 360.0f;
    LightRaycaster caster;
    for (float bad : {0.0f, -1.0f, std::nanf("")})
    {
        caster.Cast(f.light, nullptr, cast, kAmbient, bad, bad); // replaced by the defaults
    }
    EXPECT_GT(f.LitCount(), 7);
    EXPECT_GE(*std::min_element(f.light.tiles.begin(), f.light.tiles.end()), 0);

    LightFixture none(4);
    cast.radius = -5.0f;
    caster.Cast(none.light, nullptr, cast, kAmbient, 0.02f, 2.0f);
    cast.radius = std::nanf("");
    caster.Cast(none.light, nullptr, cast, kAmbient, 0.02f, 2.0f);
    EXPECT_EQ(0, none.LitCount());

    TileLayer empty; // no cells at all
    caster.Cast(empty, nullptr, cast, kAmbient, 0.02f, 2.0f);
    EXPECT_EQ(LightRaycaster::kDefaultDelta, LightRaycaster::SaneDelta(0.0f));
    EXPECT_EQ(LightRaycaster::kDefaultStep, LightRaycaster::SaneStep(-2.0f));
    EXPECT_EQ(0.5f, LightRaycaster::SaneStep(0.5f));
}

TEST(LightRaycasterTest, MatchesTheSampleBySampleRules)
{
    TileLayer light;
    TileLayer collision;
    std::vector<LightCast> casts;
    LightScenario::Build(light, collision, casts);
    TileLayer reference = light;
    LightRaycaster caster;
    for (size_t i = 0; i < casts.size(); ++i)
    {
        LightRaycaster::Reset(light, LightScenario::kAmbient);
        LightRaycaster::Reset(reference, LightScenario::kAmbient);
        caster.Cast(light, &collision, casts[i], LightScenario::kAmbient, LightScenario::kDelta,
                    LightScenario::kStep);
        LightMarch::Cast(reference, &collision, casts[i], LightScenario::kAmbient, LightScenario::kDelta,
                         LightScenario::kStep);
        ASSERT_EQ(reference.tiles, light.tiles) << "emitter " << i;
    }
    // Wider light tiles (one cell per sample) too.
    TileLayer wide;
    TileSetMetrics eight;
    eight.tileWidth = 8;
    eight.tileHeight = 8;
    eight.tileCount = 16;
    wide.Init("light8.ts", 400, 100, eight);
    LightRaycaster::Reset(wide, LightScenario::kAmbient); // casting expects a reset layer
    TileLayer wideReference = wide;
    for (const LightCast& cast : casts)
    {
        caster.Cast(wide, &collision, cast, LightScenario::kAmbient, 0.05f, 3.0f);
        LightMarch::Cast(wideReference, &collision, cast, LightScenario::kAmbient, 0.05f, 3.0f);
    }
    EXPECT_EQ(wideReference.tiles, wide.tiles);
}

// The caster takes shortcuts by the layers' shapes: four rays at a time when the light
// tiles are a power of two wide and the walls line up with them, one at a time otherwise,
// per sample without gathering when the emitter's reach is too large, one cell per sample
// on wide light tiles. Each shape, with emitters at the layer's edges and corners and
// outside it, must light the layer as the plain march does.
TEST(LightRaycasterTest, EveryLayerShapeAndPlaceMatchesThePlainMarch)
{
    struct Shape
    {
        const char* name;
        int lightTile;
        int columns; // light cells
        int rows;
        int wallTile;
        float wallShiftX; // the wall layer's origin against the light layer's
        int wallColumns;  // 0: covering the light layer exactly
        int wallRows;
    };
    const Shape shapes[] = {
        {"lined-up 4 over 16", 4, 48, 24, 16, 0.0f, 0, 0},
        {"lined-up 2 over 16", 2, 96, 48, 16, 0.0f, 0, 0},
        {"lined-up 4 over 4", 4, 48, 24, 4, 0.0f, 0, 0},
        {"walls moved by half a cell", 4, 48, 24, 16, 8.0f, 0, 0},
        {"walls narrower than the light", 4, 48, 24, 16, 0.0f, 10, 6},
        {"light tiles 3 wide", 3, 64, 32, 16, 0.0f, 12, 6},
        {"light tiles 8 wide", 8, 24, 12, 16, 0.0f, 0, 0},
        {"one column", 4, 1, 24, 16, 0.0f, 1, 6},
        {"two rows", 4, 48, 2, 16, 0.0f, 12, 1},
    };
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        TileSetMetrics lightTiles;
        lightTiles.tileWidth = shape.lightTile;
        lightTiles.tileHeight = shape.lightTile;
        lightTiles.tileCount = kAmbient + 2;
        TileLayer light;
        light.Init("light.ts", shape.columns, shape.rows, lightTiles);
        TileSetMetrics wallTiles;
        wallTiles.tileWidth = shape.wallTile;
        wallTiles.tileHeight = shape.wallTile;
        wallTiles.tileCount = 4;
        const int ratio = shape.wallTile / shape.lightTile;
        TileLayer walls;
        walls.Init("collision.ts", shape.wallColumns > 0 ? shape.wallColumns : shape.columns / ratio,
                   shape.wallRows > 0 ? shape.wallRows : shape.rows / ratio, wallTiles);
        walls.origin = Vector3(light.origin.x + shape.wallShiftX, light.origin.y, 0.0f, 0.0f);
        unsigned state = 99u;
        for (int& cell : walls.tiles)
        {
            cell = LightScenario::Next(state) % 5 == 0 ? 1 : 0;
        }
        const float halfWidth = 0.5f * static_cast<float>(shape.columns * shape.lightTile);
        const float halfHeight = 0.5f * static_cast<float>(shape.rows * shape.lightTile);
        // The centre, the four corners, the middle of each edge and a place outside the layer.
        const float places[][2] = {{0.0f, 0.0f},
                                   {-halfWidth, -halfHeight},
                                   {halfWidth, -halfHeight},
                                   {-halfWidth, halfHeight},
                                   {halfWidth, halfHeight},
                                   {-halfWidth, 0.0f},
                                   {halfWidth, 0.0f},
                                   {0.0f, -halfHeight},
                                   {0.0f, halfHeight},
                                   {halfWidth + 30.0f, 5.0f}};
        LightRaycaster caster;
        int index = 0;
        for (const auto& place : places)
        {
            for (bool raycast : {true, false})
            {
                LightCast cast;
                cast.position = Vector3(place[0], place[1], 1.0f, 0.0f);
                cast.offsetX = 3.0f;
                cast.offsetY = -2.0f;
                cast.angle = static_cast<float>(37 * index);
                // Full circles and cones of one to five rays (four are cast together).
                cast.angleSpread = index % 3 == 0 ? 360.0f : 1.15f * static_cast<float>(index % 6);
                cast.radius = 40.0f + static_cast<float>(index % 4) * 7.0f;
                cast.brightness = 0.1f * static_cast<float>(index % 3);
                cast.raycast = raycast;
                ++index;
                TileLayer lit = light;
                TileLayer marched = light;
                LightRaycaster::Reset(lit, kAmbient);
                LightRaycaster::Reset(marched, kAmbient);
                caster.Cast(lit, &walls, cast, kAmbient, 0.02f, 2.0f);
                LightMarch::Cast(marched, &walls, cast, kAmbient, 0.02f, 2.0f);
                ASSERT_EQ(marched.tiles, lit.tiles) << "at " << place[0] << ", " << place[1] << ", walls "
                                                    << raycast << ", spread " << cast.angleSpread;
            }
        }
    }
}

// An emitter whose reach covers more cells than are gathered at once lights cell by cell.
TEST(LightRaycasterTest, AFarReachingEmitterMatchesThePlainMarch)
{
    TileSetMetrics lightTiles;
    lightTiles.tileWidth = 4;
    lightTiles.tileHeight = 4;
    lightTiles.tileCount = kAmbient + 2;
    TileLayer light;
    light.Init("light.ts", 640, 480, lightTiles);
    LightRaycaster::Reset(light, kAmbient);
    TileLayer marched = light;
    LightCast cast;
    cast.position = Vector3(10.0f, -20.0f, 1.0f, 0.0f);
    cast.angle = 20.0f;
    cast.angleSpread = 6.0f;
    cast.radius = 1200.0f;
    LightRaycaster caster;
    caster.Cast(light, nullptr, cast, kAmbient, 0.02f, 2.0f);
    LightMarch::Cast(marched, nullptr, cast, kAmbient, 0.02f, 2.0f);
    EXPECT_EQ(marched.tiles, light.tiles);
}

TEST(LightRaycasterTest, GoldenHashOfAFullRecast)
{
    TileLayer light;
    TileLayer collision;
    std::vector<LightCast> casts;
    LightScenario::Build(light, collision, casts);
    LightRaycaster caster;
    LightRaycaster::Reset(light, LightScenario::kAmbient);
    for (const LightCast& cast : casts)
    {
        caster.Cast(light, &collision, cast, LightScenario::kAmbient, LightScenario::kDelta,
                    LightScenario::kStep);
    }
    EXPECT_EQ(0x37e282d234af7be9ull, LightScenario::Hash(light));
}

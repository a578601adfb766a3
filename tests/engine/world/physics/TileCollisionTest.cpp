#include "engine/world/physics/TileCollision.h"

#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollisionGrid.h"
#include "tests/engine/world/physics/CollisionTestSupport.h"

#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace Tamrik;
using CollisionTest::ContactRecorder;
using CollisionTest::MakeLayer;
using CollisionTest::TestObject;

namespace
{

struct Actor
{
    TestObject body;
    TileCollider* collider = nullptr;
    ContactRecorder* recorder = nullptr;
    GSlotMapKey key;

    const Vector3& Position() const { return body.transform->GetPosition(); }
};

class TileCollisionTest : public ::testing::Test
{
protected:
    // A 3 x 3 grid centred on the world origin: cell (c, r) spans x from 16c - 24 and y from 16r - 24.
    void Grid(const std::vector<int>& values, int width = 3, int height = 3)
    {
        layer = MakeLayer(width, height, values);
        system.BuildGrids({&layer});
    }

    Actor& Add(float x, float y, float halfWidth = 8.0f, float halfHeight = 8.0f)
    {
        actors.emplace_back(new Actor());
        Actor& actor = *actors.back();
        actor.collider = actor.body.Add(new TileCollider());
        actor.collider->extents = Vector3(halfWidth, halfHeight, 0.0f, 0.0f);
        actor.recorder = actor.body.Add(new ContactRecorder());
        actor.body.Place(x, y);
        const unsigned n = static_cast<unsigned>(actors.size());
        actor.key = GSlotMapKey(n, n - 1);
        system.RegisterCollider(actor.key, actor.collider);
        return actor;
    }

    // Forgets every actor (and its registration).
    void Reset()
    {
        for (const auto& actor : actors)
        {
            system.UnregisterCollider(actor->key);
        }
        actors.clear();
    }

    TileLayer layer;
    TileCollision system;
    std::vector<std::unique_ptr<Actor>> actors;
};

} // namespace

TEST(TileCollisionBoxTest, BoxTestTable)
{
    struct Case
    {
        Vector3 qMin, qMax;
        bool hit;
        float nx, ny, penetration;
    };
    // P is the box from (0, 0) to (16, 16).
    const Case cases[] = {
        {{16, 0}, {32, 16}, false, 0, 0, 0},                                        // shares an edge exactly
        {{0, 16}, {16, 32}, false, 0, 0, 0},  {{20, 20}, {30, 30}, false, 0, 0, 0}, // apart
        {{12, 2}, {28, 14}, true, 1, 0, 4},                                         // to the right
        {{2, 13}, {14, 29}, true, 0, 1, 3},                                         // below (larger y)
        {{-10, 2}, {5, 14}, true, -1, 0, 5},                                        // to the left
        {{2, -12}, {14, 1}, true, 0, -1, 1},                                        // above
        {{12, 12}, {28, 28}, true, 1, 0, 4},  // equal overlaps: +x first
        {{-12, 12}, {4, 28}, true, 0, 1, 4},  // equal -x and +y: +y before -x
        {{-12, -12}, {4, 4}, true, -1, 0, 4}, // equal -x and -y: -x first
    };
    for (const Case& c : cases)
    {
        Vector3 normal(9, 9, 9, 9);
        float penetration = -1.0f;
        const bool hit = TileCollision::TestBoxes(Vector3(0, 0, 1), Vector3(16, 16, 1), c.qMin, c.qMax,
                                                  normal, penetration);
        ASSERT_EQ(c.hit, hit) << c.qMin.x << "," << c.qMin.y;
        if (hit)
        {
            EXPECT_FLOAT_EQ(c.nx, normal.x) << c.qMin.x << "," << c.qMin.y;
            EXPECT_FLOAT_EQ(c.ny, normal.y) << c.qMin.x << "," << c.qMin.y;
            EXPECT_EQ(0.0f, normal.z);
            EXPECT_EQ(0.0f, normal.w);
            EXPECT_FLOAT_EQ(c.penetration, penetration);
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vector3 normal;
    float penetration = 0.0f;
    EXPECT_FALSE(TileCollision::TestBoxes(Vector3(0, 0), Vector3(16, 16), Vector3(nan, nan),
                                          Vector3(nan, nan), normal, penetration));
}

TEST_F(TileCollisionTest, SolidTilePushesTowardAFreeNeighbour)
{
    Grid({0, 0, 0, 0, 1, 0, 0, 0, 0}); // solid centre, x and y from -8 to 8
    Actor& a = Add(12.0f, 0.0f);       // box from 4 to 20: 4 into the tile from the right
    system.Update(0.016f);
    EXPECT_FLOAT_EQ(16.0f, a.Position().x); // its left side now on the tile's right side
    EXPECT_FLOAT_EQ(0.0f, a.Position().y);
    EXPECT_FLOAT_EQ(12.0f, a.body.transform->GetPreviousPosition().x);
    ASSERT_EQ(1u, a.recorder->received.size());
    const Manifold& m = a.recorder->received[0];
    EXPECT_TRUE(m.colliding);
    EXPECT_FLOAT_EQ(1.0f, m.normal.x);
    EXPECT_FLOAT_EQ(0.0f, m.normal.y);
    EXPECT_FLOAT_EQ(4.0f, m.penetration);
    EXPECT_EQ(1, m.tileValue);
    EXPECT_EQ(a.collider, m.self);
    EXPECT_EQ(nullptr, m.other);

    // Next frame it touches the tile only along an edge: no contact.
    system.Update(0.016f);
    EXPECT_EQ(1u, a.recorder->received.size());
}

// A face a solid cell shares with another lies inside the wall: the collider leaves by
// the face it overlaps least among those open to free space, and out to that face of the
// cell, however far in it came. Two or three physics steps a frame take a body that deep.
TEST_F(TileCollisionTest, SolidTilesPushOutThroughTheNearestOpenFaceOfTheCell)
{
    struct Case
    {
        const char* name;
        std::vector<int> grid; // 3 x 3: cell (c, r) spans x from 16c - 24 and y from 16r - 24
        float x, y, halfWidth;
        float expectX, expectY;
        bool colliding;
        float nx, ny;
    };
    const Case cases[] = {
        // A 10-wide box landing across the seam of two floor cells, 7 into them: each it
        // overlaps by 5 sideways, where the floor goes on; it stands on the floor.
        {"landing across a seam", {0, 0, 0, 0, 0, 0, 1, 1, 1}, -8.0f, 7.0f, 5.0f, -8.0f, 0.0f, true, 0, -1},
        // Into two cells side by side, the near side shut by the second: out by the floor
        // side (+y before -y on a tie).
        {"into two cells side by side", {0, 0, 0, 0, 1, 1, 0, 0, 0}, 12.0f, 0.0f, 8.0f, 12.0f, 16.0f, true, 0, 1},
        // Past half-way into a block from the left: back out to the left, not on through it.
        {"deep in from the side", {0, 0, 0, 0, 1, 0, 0, 0, 0}, -4.0f, 0.0f, 5.0f, -13.0f, 0.0f, true, -1, 0},
        // A jump 9 into a ceiling: back down below it, not up into it.
        {"deep into a ceiling", {1, 1, 1, 0, 0, 0, 0, 0, 0}, 0.0f, -9.0f, 5.0f, 0.0f, 0.0f, true, 0, 1},
        // Walled in on every side: held, not moved, one contact.
        {"walled in", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0.0f, 0.0f, 8.0f, 0.0f, 0.0f, false, 1, 0},
        // In the map's last row under a cell that lets no push in (4): the only face left
        // leads out of the map, where it would fall for ever. Held, as walled in.
        {"in the edge of the map", {0, 0, 0, 1, 4, 1, 1, 1, 1}, 0.0f, 6.0f, 5.0f, 0.0f, 6.0f, false, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        Grid(c.grid);
        Actor& a = Add(c.x, c.y, c.halfWidth, 8.0f);
        system.Update(0.016f);
        EXPECT_NEAR(c.expectX, a.Position().x, 1e-4f);
        EXPECT_NEAR(c.expectY, a.Position().y, 1e-4f);
        // One tile contact per grid and frame.
        ASSERT_EQ(1u, a.recorder->received.size());
        EXPECT_EQ(c.colliding, a.recorder->received[0].colliding);
        EXPECT_FLOAT_EQ(c.nx, a.recorder->received[0].normal.x);
        EXPECT_FLOAT_EQ(c.ny, a.recorder->received[0].normal.y);
    }
}

// A floor one cell thick with room under it: a landing at a slow frame takes a body more
// than half-way in, where the lower face is the nearer one. The collider goes back out on
// the side it came from in the last frame; placed there with no such frame, out by the
// nearer face as before. At the foot of a wall the floor cell under the wall, whose only
// open face is the lower one, holds the collider rather than sending it down.
TEST_F(TileCollisionTest, ACollidingBodyLeavesBackTheWayItCame)
{
    struct Case
    {
        const char* name;
        std::vector<int> grid;
        float fromX, fromY, toX, toY;
        bool cameFromAFrame;
        float expectX, expectY;
    };
    const Case cases[] = {
        {"landing 13 into a thin floor",
         {0, 0, 0, 1, 1, 1, 0, 0, 0},
         0.0f,
         -16.0f,
         0.0f,
         -3.0f,
         true,
         0.0f,
         -16.0f},
        {"rising 13 into a thin ceiling",
         {0, 0, 0, 1, 1, 1, 0, 0, 0},
         0.0f,
         16.0f,
         0.0f,
         3.0f,
         true,
         0.0f,
         16.0f},
        {"put 19 into it", {0, 0, 0, 1, 1, 1, 0, 0, 0}, 0.0f, -16.0f, 0.0f, 3.0f, false, 0.0f, 16.0f},
        // The wall stands on the left of the floor; the body lands against it.
        {"landing against a wall on a thin floor",
         {1, 0, 0, 1, 1, 1, 0, 0, 0},
         -3.0f,
         -16.0f,
         -8.0f,
         -3.0f,
         true,
         -3.0f,
         -16.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        Grid(c.grid);
        Actor& a = Add(c.fromX, c.fromY, 5.0f, 8.0f);
        if (c.cameFromAFrame)
        {
            system.Update(0.016f);
        }
        a.body.Place(c.toX, c.toY);
        system.Update(0.016f);
        // The wall's own push and the floor's may take two frames between them.
        system.Update(0.016f);
        EXPECT_NEAR(c.expectX, a.Position().x, 1e-3f);
        EXPECT_NEAR(c.expectY, a.Position().y, 1e-3f);
    }
}

TEST_F(TileCollisionTest, PushesInEveryDirection)
{
    struct Case
    {
        float x, y, expectX, expectY;
    };
    const Case cases[] = {
        {-12.0f, 0.0f, -16.0f, 0.0f}, // from the left
        {0.0f, 13.0f, 0.0f, 16.0f},   // from below (larger y)
        {0.0f, -11.0f, 0.0f, -16.0f}, // from above
    };
    for (const Case& c : cases)
    {
        Reset();
        Grid({0, 0, 0, 0, 1, 0, 0, 0, 0});
        Actor& a = Add(c.x, c.y);
        system.Update(0.016f);
        EXPECT_FLOAT_EQ(c.expectX, a.Position().x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(c.expectY, a.Position().y) << c.x << "," << c.y;
        EXPECT_EQ(1u, a.recorder->received.size());
    }
}

TEST_F(TileCollisionTest, SlopesLiftByTheVerticalDistance)
{
    // Slope 2 in the centre cell (x, y from -8 to 8), floor rising toward +x: the surface
    // runs from (-8, 8) to (8, -8). An 8 x 8 box at (0, -6) has its lower right corner
    // (4, -2) 2 below the surface: d = -2 / sqrt 2, lifted by 2.
    Grid({0, 0, 0, 0, 2, 0, 0, 0, 0});
    Actor& a = Add(0.0f, -6.0f, 4.0f, 4.0f);
    system.Update(0.016f);
    EXPECT_NEAR(-8.0f, a.Position().y, 1e-4f);
    ASSERT_EQ(1u, a.recorder->received.size());
    const Manifold& m = a.recorder->received[0];
    EXPECT_TRUE(m.colliding);
    EXPECT_EQ(2, m.tileValue);
    EXPECT_NEAR(-2.0f, m.normal.y, 1e-4f); // its length is the lift, not 1
    EXPECT_EQ(0.0f, m.normal.x);
    EXPECT_NEAR(-2.0f, m.penetration, 1e-4f);
}

TEST_F(TileCollisionTest, SlopeThreeUsesTheRealBottomEdge)
{
    // Slope 3, floor rising toward -x: surface from (-8, -8) to (8, 8). An 8-unit high box
    // at (0, -6) has its lower left corner (-4, -2) 2 below the surface (at x -4 it is -4).
    Grid({0, 0, 0, 0, 3, 0, 0, 0, 0});
    Actor& a = Add(0.0f, -6.0f, 4.0f, 4.0f);
    system.Update(0.016f);
    EXPECT_NEAR(-8.0f, a.Position().y, 1e-4f);
    ASSERT_EQ(1u, a.recorder->received.size());
    EXPECT_EQ(3, a.recorder->received[0].tileValue);
    EXPECT_NEAR(-2.0f, a.recorder->received[0].normal.y, 1e-4f);

    // Just above the surface nothing happens; a corner reckoned 16 below the top would
    // have been lifted by 7.
    Reset();
    Actor& b = Add(0.0f, -9.0f, 4.0f, 4.0f); // corner (-4, -5), surface at -4
    system.Update(0.016f);
    EXPECT_FLOAT_EQ(-9.0f, b.Position().y);
    EXPECT_TRUE(b.recorder->received.empty());
}

TEST_F(TileCollisionTest, PastASlopesHighSideTheColliderStandsOnTheTileTop)
{
    for (int slope : {2, 3})
    {
        Reset();
        Grid({0, 0, 0, 0, slope, 0, 0, 0, 0});
        const float x = slope == 2 ? 6.0f : -6.0f; // sticks out past the high side
        Actor& a = Add(x, -6.0f, 4.0f, 4.0f);      // bottom at -2, tile top at -8
        system.Update(0.016f);
        EXPECT_FLOAT_EQ(-12.0f, a.Position().y) << slope;
        EXPECT_TRUE(a.recorder->received.empty()) << slope;

        Actor& shallow = Add(x, -11.0f, 4.0f, 4.0f); // only 1 in: left alone
        system.Update(0.016f);
        EXPECT_FLOAT_EQ(-11.0f, shallow.Position().y) << slope;
    }
}

TEST_F(TileCollisionTest, StaticGhostPassesTilesButMeetsColliders)
{
    Grid({0, 0, 0, 0, 1, 0, 0, 0, 2});
    Actor& ghost = Add(4.0f, 0.0f);
    ghost.collider->StaticGhost = true;
    Actor& other = Add(18.0f, 14.0f, 8.0f, 8.0f); // overlaps the ghost and the slope at (2, 2)
    other.collider->StaticGhost = true;
    system.Update(0.016f);
    EXPECT_FLOAT_EQ(4.0f, ghost.Position().x);
    EXPECT_FLOAT_EQ(14.0f, other.Position().y);
    ASSERT_EQ(1u, ghost.recorder->received.size());
    EXPECT_EQ(other.collider, ghost.recorder->received[0].other);
    ASSERT_EQ(1u, other.recorder->received.size());
    EXPECT_EQ(ghost.collider, other.recorder->received[0].other);
}

TEST_F(TileCollisionTest, CollidersSharingCellsGetOneManifoldEach)
{
    Grid({});
    Actor& a = Add(0.0f, 0.0f); // boxes share four cells
    Actor& b = Add(4.0f, 0.0f);
    system.Update(0.016f);
    ASSERT_EQ(1u, a.recorder->received.size());
    ASSERT_EQ(1u, b.recorder->received.size());
    const Manifold& toA = a.recorder->received[0];
    const Manifold& toB = b.recorder->received[0];
    EXPECT_TRUE(toA.colliding);
    EXPECT_FLOAT_EQ(-1.0f, toA.normal.x); // from b toward a
    EXPECT_FLOAT_EQ(1.0f, toB.normal.x);
    EXPECT_FLOAT_EQ(12.0f, toA.penetration);
    EXPECT_EQ(b.collider, toA.other);
    EXPECT_EQ(a.collider, toB.other);
    EXPECT_EQ(0, toA.tileValue);
}

// Two 16-unit boxes in the cells they share: touching is apart, the least overlap gives
// the normal (the first face on a tie), and each receives it pointing toward itself.
TEST_F(TileCollisionTest, PairsMeetByTheirLeastOverlap)
{
    struct Case
    {
        float dx;
        float dy;
        bool contact;
        float normalX; // as the first receives it
        float normalY;
        float penetration;
    };
    const Case cases[] = {
        {16.0f, 0.0f, false, 0.0f, 0.0f, 0.0f},  {16.0f, 16.0f, false, 0.0f, 0.0f, 0.0f},
        {15.5f, 0.0f, true, -1.0f, 0.0f, 0.5f},  {-15.5f, 3.0f, true, 1.0f, 0.0f, 0.5f},
        {0.0f, -15.0f, true, 0.0f, 1.0f, 1.0f},  {2.0f, 14.0f, true, 0.0f, -1.0f, 2.0f},
        {15.0f, 15.0f, true, -1.0f, 0.0f, 1.0f}, {-15.0f, -15.0f, true, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
        Reset();
        Grid({}, 8, 8);
        Actor& a = Add(-4.0f, -4.0f);
        Actor& b = Add(-4.0f + c.dx, -4.0f + c.dy);
        system.Update(0.016f);
        ASSERT_EQ(c.contact ? 1u : 0u, a.recorder->received.size());
        ASSERT_EQ(c.contact ? 1u : 0u, b.recorder->received.size());
        if (c.contact)
        {
            const Manifold& toA = a.recorder->received[0];
            const Manifold& toB = b.recorder->received[0];
            EXPECT_EQ(c.normalX, toA.normal.x);
            EXPECT_EQ(c.normalY, toA.normal.y);
            EXPECT_EQ(-c.normalX, toB.normal.x);
            EXPECT_EQ(-c.normalY, toB.normal.y);
            EXPECT_EQ(c.penetration, toA.penetration);
            EXPECT_EQ(c.penetration, toB.penetration);
        }
    }
}

// A pair's contact goes out once a frame each way from the first cell the two share,
// whether they share one cell, a few or the whole grid (sizes past the grid included).
TEST_F(TileCollisionTest, APairGetsOneManifoldEachWayHoweverManyCellsItShares)
{
    struct Case
    {
        float halfA;
        float halfB;
        float dx;
        float dy;
    };
    const Case cases[] = {
        {4.0f, 4.0f, 2.0f, 0.0f},   {8.0f, 8.0f, 4.0f, 4.0f},    {12.0f, 8.0f, 6.0f, -3.0f},
        {20.0f, 20.0f, 9.0f, 5.0f}, {40.0f, 30.0f, -7.0f, 11.0f}, {1e30f, 8.0f, 3.0f, 0.0f},
        {1e30f, 1e30f, 0.0f, 0.0f}, {64.0f, 64.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.halfA << " " << c.halfB << " " << c.dx << " " << c.dy);
        Reset();
        Grid({}, 8, 8);
        Actor& a = Add(-3.0f, -5.0f, c.halfA, c.halfA);
        Actor& b = Add(-3.0f + c.dx, -5.0f + c.dy, c.halfB, c.halfB);
        for (int frame = 1; frame <= 3; ++frame)
        {
            system.Update(0.016f);
            ASSERT_EQ(static_cast<size_t>(frame), a.recorder->received.size());
            ASSERT_EQ(static_cast<size_t>(frame), b.recorder->received.size());
            EXPECT_EQ(b.collider, a.recorder->received.back().other);
            EXPECT_EQ(a.collider, b.recorder->received.back().other);
            EXPECT_EQ(static_cast<size_t>(2), system.GetManifoldsLastUpdate());
        }
    }
}

// A crowd in one place, of sizes on both sides of what a cell reads into its local list:
// every collider meets every other once, with the box test's normal and penetration.
TEST_F(TileCollisionTest, EveryPairOfACrowdMeetsOnceWithTheBoxTestsNormal)
{
    for (int count : {2, 63, 64, 65, 130})
    {
        SCOPED_TRACE(count);
        Reset();
        Grid({}, 8, 8);
        for (int i = 0; i < count; ++i)
        {
            // Apart by less than a cell, and further apart in y than in x whenever at all in
            // y, so that no pair's least overlap is a tie.
            Add(-4.0f + 0.01f * static_cast<float>(i % 17), -4.0f + 0.3f * static_cast<float>(i % 11));
        }
        system.Update(0.016f);
        EXPECT_EQ(static_cast<size_t>(count) * (count - 1), system.GetManifoldsLastUpdate());
        for (const auto& actor : actors)
        {
            const TileCollider* self = actor->collider;
            std::set<const TileCollider*> others;
            for (const Manifold& m : actor->recorder->received)
            {
                ASSERT_NE(self, m.other);
                EXPECT_TRUE(others.insert(m.other).second) << "a pair met twice";
                Vector3 normal;
                float penetration = 0.0f;
                ASSERT_TRUE(TileCollision::TestBoxes(m.other->boxMin, m.other->boxMax, self->boxMin, self->boxMax,
                                                     normal, penetration));
                EXPECT_EQ(normal.x, m.normal.x);
                EXPECT_EQ(normal.y, m.normal.y);
                EXPECT_EQ(penetration, m.penetration);
            }
            EXPECT_EQ(static_cast<size_t>(count - 1), others.size());
        }
    }
}

// Covered cells are stamped in the order they came to be covered, and a pair's contact goes
// out from the first cell the two share by those stamps. When the stamps run out (after
// billions of newly covered cells) the covered cells are stamped again by their places:
// every contact still goes out once, from the same cell, in the same order.
TEST(TileCollisionStampsTest, RunningOutOfStampsChangesNoContact)
{
    struct World
    {
        TileLayer layer = MakeLayer(12, 6, {});
        TileCollision system;
        std::vector<std::unique_ptr<Actor>> actors;
        std::vector<std::string> log;

        World()
        {
            system.BuildGrids({&layer});
            for (int i = 0; i < 24; ++i)
            {
                actors.emplace_back(new Actor());
                Actor& actor = *actors.back();
                actor.collider = actor.body.Add(new TileCollider());
                actor.collider->extents = Vector3(6.0f + static_cast<float>(i % 3), 6.0f, 0.0f, 0.0f);
                actor.recorder = actor.body.Add(new ContactRecorder());
                actor.body.Place(-80.0f + 7.0f * static_cast<float>(i), -30.0f + 5.0f * static_cast<float>(i % 7));
                actor.key = GSlotMapKey(static_cast<unsigned>(i) + 1, static_cast<unsigned>(i));
                system.RegisterCollider(actor.key, actor.collider);
            }
        }

        void Frame(int frame)
        {
            // Back and forth across the cells, some faster than others.
            for (size_t i = 0; i < actors.size(); ++i)
            {
                const float step = ((frame / 9 + static_cast<int>(i)) % 2 ? 1.0f : -1.0f) * (1.5f + (i % 4));
                actors[i]->body.transform->Translate(Vector3(step, 0.5f * step, 0.0f, 0.0f));
            }
            system.Update(0.016f);
            for (size_t i = 0; i < actors.size(); ++i)
            {
                for (const Manifold& m : actors[i]->recorder->received)
                {
                    int other = -1;
                    for (size_t j = 0; j < actors.size(); ++j)
                    {
                        other = actors[j]->collider == m.other ? static_cast<int>(j) : other;
                    }
                    log.push_back(std::to_string(frame) + ": " + std::to_string(i) + " from " + std::to_string(other) +
                                  " along " + std::to_string(m.normal.x) + "," + std::to_string(m.normal.y) + " by " +
                                  std::to_string(m.penetration));
                }
                actors[i]->recorder->received.clear();
            }
        }
    };
    World plain;
    World spent;
    TileCollisionGrid& grid = *spent.system.GetGrid(0);
    bool restamped = false;
    for (int frame = 1; frame <= 60; ++frame)
    {
        if (frame == 20)
        {
            // A few stamps short of running out.
            grid.SetNextOrder(~0u - static_cast<unsigned>(grid.GetCellCount()) - 8u);
        }
        plain.Frame(frame);
        spent.Frame(frame);
        restamped = restamped || (frame >= 20 && grid.GetNextOrder() < 1000u);
        ASSERT_EQ(plain.log, spent.log) << "frame " << frame;
    }
    EXPECT_TRUE(restamped) << "the stamps never ran out";
    EXPECT_FALSE(plain.log.empty());
}

// A collider registered under a second handle is still one collider: pushed by each cell
// once and in each of its pairs once.
TEST_F(TileCollisionTest, OneColliderUnderTwoHandlesIsWalkedOnce)
{
    Grid({0, 0, 0, 0, 1, 0, 0, 0, 0});
    Actor& a = Add(12.0f, 0.0f);
    Actor& b = Add(14.0f, 2.0f);
    system.RegisterCollider(GSlotMapKey(9, 8), a.collider);
    system.Update(0.016f);
    EXPECT_EQ(2u, a.recorder->received.size()); // the tile's and b's
    EXPECT_EQ(2u, b.recorder->received.size());
    EXPECT_EQ(4u, system.GetManifoldsLastUpdate());
}

TEST_F(TileCollisionTest, LeavingACellEndsItsContacts)
{
    Grid({}, 8, 3);
    Actor& a = Add(-40.0f, 0.0f);
    Actor& b = Add(-36.0f, 0.0f);
    system.Update(0.016f);
    EXPECT_EQ(1u, a.recorder->received.size());

    a.body.Place(40.0f, 0.0f); // far cells now
    system.Update(0.016f);
    EXPECT_EQ(1u, a.recorder->received.size());
    EXPECT_EQ(1u, b.recorder->received.size());
    system.Update(0.016f); // the emptied cells leave the active list
    EXPECT_EQ(1u, a.recorder->received.size());

    a.body.Place(-38.0f, 0.0f); // and back
    system.Update(0.016f);
    EXPECT_EQ(2u, a.recorder->received.size());
    EXPECT_EQ(2u, b.recorder->received.size());

    // A collider that leaves the system gets nothing, nor does anyone from it.
    system.UnregisterCollider(a.key);
    system.Update(0.016f);
    system.Update(0.016f);
    EXPECT_EQ(2u, a.recorder->received.size());
    EXPECT_EQ(2u, b.recorder->received.size());
}

TEST_F(TileCollisionTest, ColliderWithoutItsGridAndPausedSystemDoNothing)
{
    Grid({0, 0, 0, 0, 1, 0, 0, 0, 0});
    Actor& a = Add(12.0f, 0.0f);
    a.collider->layerIndex = 1; // no second grid
    system.Update(0.016f);
    EXPECT_FLOAT_EQ(12.0f, a.Position().x);
    EXPECT_TRUE(a.recorder->received.empty());

    a.collider->layerIndex = 0;
    system.OnPause(true);
    system.Update(0.016f);
    EXPECT_TRUE(a.recorder->received.empty());
    system.OnPause(false);
    system.Update(0.016f);
    EXPECT_EQ(1u, a.recorder->received.size());

    // A position that is no number registers nowhere.
    Actor& lost = Add(std::nanf(""), 0.0f);
    Actor& far = Add(1e30f, -1e30f);
    system.Update(0.016f);
    EXPECT_TRUE(lost.recorder->received.empty());
    EXPECT_TRUE(far.recorder->received.empty());

    system.OnTileMapUnloaded();
    EXPECT_EQ(0, system.GetGridCount());
    system.Update(0.016f);
}

TEST_F(TileCollisionTest, GetTileAtReadsRowMajorWithTheRowWrap)
{
    Grid({1, 2, 3, 4, 5, 6, 7, 8, 9});
    struct Case
    {
        float x, y;
        int grid;
        int value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {-20.0f, -20.0f, 0, 1}, // cell (0, 0)
        {20.0f, 4.0f, 0, 6},    // cell (2, 1)
        {25.0f, -8.0f, 0, 7},   // just past row 1's end: the first cell of row 2
        {-40.0f, -16.0f, 0, 0}, // before the first cell
        {0.0f, 40.0f, 0, 0},    // past the last row
        {0.0f, 0.0f, 1, 0},     // no such grid
        {0.0f, 0.0f, -1, 0},    {nan, 0.0f, 0, 0}, {1e30f, 1e30f, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.value, TileCollision::GetTileAt(c.grid, Vector3(c.x, c.y, 1.0f))) << c.x << "," << c.y;
    }
}

TEST_F(TileCollisionTest, LineOfSightTable)
{
    // Columns 0..4, rows 0..2 of a 5 x 3 grid; cell (c, r) spans x from 16c - 40, y from 16r - 24.
    Grid({0, 0, 0, 0, 0, //
          0, 2, 0, 1, 0, //
          0, 0, 0, 0, 0},
         5, 3);
    auto centre = [](int c, int r) { return Vector3(16.0f * c - 32.0f, 16.0f * r - 16.0f, 1.0f); };
    struct Case
    {
        int tc, tr, vc, vr;
        bool sight;
        const char* what;
    };
    const Case cases[] = {
        {0, 1, 2, 1, true, "through a slope"},
        {2, 1, 4, 1, false, "a wall between"},
        {3, 1, 2, 1, false, "ending in a solid cell"},
        {4, 1, 3, 1, true, "starting in a solid cell"},
        {2, 1, 2, 1, true, "the same cell"},
        {0, 0, 4, 0, true, "along a free row"},
        {4, 2, 0, 2, true, "back along the other free row"},
        {4, 0, 2, 2, false, "through cell corners, ties stepping in y, into the wall"},
        {0, 0, 3, 2, true, "a long diagonal past the wall"},
        {4, 0, 4, 2, true, "down the free column"},
        {3, 0, 3, 2, false, "down the walled column"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.sight, TileCollision::HasLineOfSight(centre(c.tc, c.tr), centre(c.vc, c.vr))) << c.what;
    }
    EXPECT_FALSE(TileCollision::HasLineOfSight(Vector3(-100.0f, 0.0f, 1.0f), centre(0, 0))); // outside
    EXPECT_FALSE(TileCollision::HasLineOfSight(centre(0, 0), Vector3(std::nanf(""), 0.0f, 1.0f)));

    system.OnTileMapUnloaded();
    EXPECT_FALSE(TileCollision::HasLineOfSight(centre(0, 0), centre(1, 0))); // no grid at all
}

TEST_F(TileCollisionTest, QueryCollidersFindsBoxesInTheSpannedRectangle)
{
    Grid({});
    Actor& seeker = Add(0.0f, 0.0f, 2.0f, 2.0f);
    Actor& onPath = Add(10.0f, 5.0f, 2.0f, 2.0f);
    Actor& touching = Add(22.0f, 0.0f, 2.0f, 2.0f); // its left side at x 20: edges count
    Add(30.0f, 0.0f, 2.0f, 2.0f);                   // beyond
    Add(10.0f, -10.0f, 2.0f, 2.0f);                 // off to the side
    system.Update(0.016f);
    std::vector<TileCollider*> found;
    TileCollision::QueryColliders(seeker.collider, Vector3(20.0f, 5.0f, 1.0f), found);
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ(onPath.collider, found[0]);
    EXPECT_EQ(touching.collider, found[1]);
    TileCollision::QueryColliders(nullptr, Vector3(), found);
    EXPECT_EQ(2u, found.size());
}

TEST_F(TileCollisionTest, CollidersThatJoinOrLeaveBetweenFramesCountFromTheNextFrame)
{
    Grid({}, 8, 3);
    Actor& a = Add(-40.0f, 0.0f);
    system.Update(0.016f);
    EXPECT_TRUE(a.recorder->received.empty());

    Actor& b = Add(-36.0f, 0.0f);
    system.Update(0.016f);
    EXPECT_EQ(1u, a.recorder->received.size());
    EXPECT_EQ(1u, b.recorder->received.size());

    // Gone with its object: nothing of it is read again.
    system.UnregisterCollider(b.key);
    actors.pop_back();
    system.Update(0.016f);
    system.Update(0.016f);
    EXPECT_EQ(1u, a.recorder->received.size());

    // A new collider under a key seen before is the one met.
    Actor& c = Add(-44.0f, 0.0f);
    system.Update(0.016f);
    ASSERT_EQ(2u, a.recorder->received.size());
    EXPECT_EQ(c.collider, a.recorder->received[1].other);
}

namespace
{

// On its first contact gives another object a recorder of its own.
class RecorderGiver : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(RecorderGiver)

public:
    static constexpr TypeId kTypeId = MakeTypeId("zGiv");

    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new RecorderGiver(*this); }

    void OnCollision(const Manifold*)
    {
        if (target && !given)
        {
            given = new ContactRecorder();
            target->AddComponent(given);
        }
    }

    GameObject* target = nullptr;
    ContactRecorder* given = nullptr;
};

TAMRIK_DEFINE_BINDINGS(RecorderGiver)

void RecorderGiver::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<RecorderGiver>(table);
    table.Bind<RecorderGiver>("OnCollision", &RecorderGiver::OnCollision);
}

} // namespace

// Contacts of an owner without handlers are passed by, but a handler it gains later is
// reached: between frames, and within the frame's sending from the next of its contacts on.
TEST_F(TileCollisionTest, HandlersAddedAfterRegistrationGetTheContacts)
{
    Grid({}, 8, 3);
    TestObject quiet;
    TileCollider* quietCollider = quiet.Add(new TileCollider());
    quiet.Place(-40.0f, 0.0f);
    system.RegisterCollider(GSlotMapKey(50, 49), quietCollider);
    Actor& a = Add(-36.0f, 0.0f);
    system.Update(0.016f);
    EXPECT_EQ(1u, a.recorder->received.size());

    ContactRecorder* late = quiet.Add(new ContactRecorder());
    system.Update(0.016f);
    ASSERT_EQ(1u, late->received.size());
    EXPECT_EQ(a.collider, late->received[0].other);

    // The giver's contact goes out first (its handle comes first); the one it gives its
    // partner receives that partner's contact of the same frame.
    TestObject giver;
    TileCollider* giverCollider = giver.Add(new TileCollider());
    RecorderGiver* gives = giver.Add(new RecorderGiver());
    giver.Place(40.0f, 0.0f);
    TestObject partner;
    TileCollider* partnerCollider = partner.Add(new TileCollider());
    partner.Place(44.0f, 0.0f);
    gives->target = partner.object.get();
    system.RegisterCollider(GSlotMapKey(60, 60), giverCollider);
    system.RegisterCollider(GSlotMapKey(70, 61), partnerCollider);
    system.Update(0.016f);
    ASSERT_NE(nullptr, gives->given);
    ASSERT_EQ(1u, gives->given->received.size());
    EXPECT_EQ(giverCollider, gives->given->received[0].other);
    EXPECT_FLOAT_EQ(1.0f, gives->given->received[0].normal.x);
    system.UnregisterCollider(GSlotMapKey(50, 49));
    system.UnregisterCollider(GSlotMapKey(60, 60));
    system.UnregisterCollider(GSlotMapKey(70, 61));
}

TEST(TileColliderTest, FindsATransformAddedLaterAndAClonesOwn)
{
    GameObject first;
    TileCollider* collider = new TileCollider();
    first.AddComponent(collider);
    EXPECT_EQ(nullptr, collider->GetTransform());
    Transform* transform = new Transform();
    first.AddComponent(transform);
    EXPECT_EQ(transform, collider->GetTransform());

    GameObject second;
    Transform* secondTransform = new Transform();
    second.AddComponent(secondTransform);
    TileCollider* copy = static_cast<TileCollider*>(collider->Clone());
    second.AddComponent(copy);
    EXPECT_EQ(secondTransform, copy->GetTransform());
    EXPECT_EQ(transform, collider->GetTransform());
    first.RemoveAllComponents();
    second.RemoveAllComponents();
}

TEST(TileColliderTest, WidthIsTheWholeBox)
{
    char pattern[] = "/tmp/tile-collider-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(nullptr, dir);
    const std::string path = std::string(dir) + "/collider.xml";
    std::ofstream(path.c_str()) << "<Object><A><Width><x>10</x><y>20</y></Width><Ghost>true</Ghost></A>"
                                   "<B><StaticGhost>1</StaticGhost></B></Object>";
    TileCollider sized;
    TileCollider plain;
    {
        XmlFile file(false, path);
        SerializerBase* reader = file.CreateReader();
        ASSERT_TRUE(reader->Enter("A"));
        sized.Serialize(reader);
        reader->Leave();
        ASSERT_TRUE(reader->Enter("B"));
        plain.Serialize(reader);
        reader->Leave();
    }
    EXPECT_FLOAT_EQ(5.0f, sized.extents.x);
    EXPECT_FLOAT_EQ(10.0f, sized.extents.y);
    EXPECT_TRUE(sized.Ghost);
    EXPECT_FALSE(sized.StaticGhost);
    EXPECT_FLOAT_EQ(4.0f, plain.extents.x); // without a width the default 8 is halved too
    EXPECT_FLOAT_EQ(4.0f, plain.extents.y);
    EXPECT_TRUE(plain.StaticGhost);
    EXPECT_EQ(0, plain.layerIndex);

    const std::string out = std::string(dir) + "/out.xml";
    {
        XmlFile file(true, out);
        sized.Serialize(file.CreateWriter("TileCollider"));
    }
    EXPECT_FLOAT_EQ(5.0f, sized.extents.x); // writing keeps the extents
    TileCollider again;
    {
        XmlFile file(false, out);
        again.Serialize(file.CreateReader());
    }
    EXPECT_FLOAT_EQ(5.0f, again.extents.x);
    EXPECT_FLOAT_EQ(10.0f, again.extents.y);
    EXPECT_TRUE(again.Ghost);
    std::unique_ptr<IComponent> copy(again.Clone());
    EXPECT_FLOAT_EQ(10.0f, static_cast<TileCollider*>(copy.get())->extents.y);
    std::remove(path.c_str());
    std::remove(out.c_str());
    rmdir(dir);
}

TEST(TileCollisionGridTest, KeepsTheFirstContactOfEachPairUntilTheListIsTaken)
{
    const TileLayer layer = MakeLayer(2, 2, {0, 0, 0, 0});
    TileCollisionGrid grid(layer);
    auto contact = [&](int self, int other, float penetration)
    {
        TileContact c;
        c.self = static_cast<unsigned>(self);
        c.other = other < 0 ? TileContact::kNone : static_cast<unsigned>(other);
        c.penetration = penetration;
        return c;
    };
    // Far more pairs than the table first has room for, each offered twice; the two
    // directions of a pair are the same pair (among those offered, 8 * 7 / 2 pairs come
    // both ways round), and a tile contact (no other) counts once for each receiver.
    int added = 0;
    for (int round = 0; round < 2; ++round)
    {
        for (int a = 0; a < 60; ++a)
        {
            for (int b = -1; b < 60; b += 7)
            {
                added += grid.AddContact(contact(a, b, static_cast<float>(round))) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(60 * 9 - 8 * 7 / 2, added);
    ASSERT_EQ(static_cast<size_t>(added), grid.GetContacts().size());
    for (const TileContact& held : grid.GetContacts())
    {
        EXPECT_EQ(0.0f, held.penetration); // the first offer of each pair
    }

    std::vector<TileContact> taken(3, contact(1, 2, 9.0f));
    grid.TakeContacts(taken);
    EXPECT_EQ(static_cast<size_t>(added), taken.size());
    EXPECT_TRUE(grid.GetContacts().empty());
    EXPECT_FALSE(grid.HoldsPair(0, TileContact::kNone));
    EXPECT_TRUE(grid.AddContact(contact(0, -1, 5.0f)));
    EXPECT_FALSE(grid.AddContact(contact(0, -1, 6.0f)));
    EXPECT_TRUE(grid.AddContact(contact(6, 0, 5.0f)));
    EXPECT_FALSE(grid.AddContact(contact(0, 6, 5.0f)));
    EXPECT_TRUE(grid.HoldsPair(0, 6));
    EXPECT_FALSE(grid.HoldsPair(0, 7));
    EXPECT_EQ(2u, grid.GetContacts().size());
}

// The box test of a cell's pairs, in whichever form this build compiled: four differences
// at once with SSE2, or one by one as other compilers (and BRELLOMAR_SCALAR_COLLISION) have
// it. Both must answer as the tile test does, and the scalar test programs must really
// run the scalar form.
#include "engine/world/physics/CollisionSimd.h"
#include "engine/world/physics/TileBroadPhase.h"
#include "engine/world/physics/TileCollision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace Tamrik;

namespace
{

TEST(CollisionSimdTest, TheLibraryRunsTheBoxTestThisBuildAskedFor)
{
#if defined(BRELLOMAR_SCALAR_COLLISION) || !(defined(__SSE2__) || defined(_M_X64))
    const std::string expected = "scalar";
#else
    const std::string expected = "sse2";
#endif
    EXPECT_EQ(expected, CollisionSimd::BoxTestKind());
    // Compiled in the library, not here: a test program that linked the other form of the
    // collision code would say so.
    EXPECT_EQ(expected, TileBroadPhase::PairTestKind());
}

TEST(CollisionSimdTest, PairTestAnswersAsTheTileBoxTest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float a[4]; // min x, min y, max x, max y
        float b[4];
    };
    const Case cases[] = {
        {"apart", {0, 0, 16, 16}, {20, 0, 36, 16}},
        {"edges touching", {0, 0, 16, 16}, {16, 0, 32, 16}},
        {"corners touching", {0, 0, 16, 16}, {16, 16, 32, 32}},
        {"overlapping in x", {0, 0, 16, 16}, {12, 2, 28, 18}},
        {"overlapping in y", {0, 0, 16, 16}, {1, 13, 17, 29}},
        {"equal overlaps", {0, 0, 16, 16}, {12, 12, 28, 28}},
        {"one inside the other", {0, 0, 16, 16}, {4, 4, 8, 8}},
        {"the same box", {-3, -3, 5, 5}, {-3, -3, 5, 5}},
        {"negative zero edges", {-0.0f, 0, 8, 8}, {-8, 0, 0.0f, 8}},
        {"a box that is no number", {nan, nan, nan, nan}, {0, 0, 16, 16}},
        {"one coordinate no number", {0, 0, 16, nan}, {0, 0, 16, 16}},
        {"an endless box", {-inf, -inf, inf, inf}, {0, 0, 16, 16}},
        {"far from the origin", {1e6f, 1e6f, 1e6f + 16, 1e6f + 16}, {1e6f + 15.5f, 1e6f, 1e6f + 31.5f, 1e6f + 16}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The tile test with b as the cell and a as the collider gives a's normal.
        Vector3 normal;
        float penetration = 0.0f;
        const bool expected = TileCollision::TestBoxes(Vector3(c.b[0], c.b[1]), Vector3(c.b[2], c.b[3]),
                                                       Vector3(c.a[0], c.a[1]), Vector3(c.a[2], c.a[3]), normal,
                                                       penetration);
        const CollisionSimd::PairTest test(c.a);
        float d[4] = {0, 0, 0, 0};
        ASSERT_EQ(expected, test.Overlaps(c.b, d));
        if (!expected)
        {
            continue;
        }
        // The differences, exactly, as the contact's face is taken from them.
        const float exact[4] = {c.a[0] - c.b[2], c.a[1] - c.b[3], c.b[0] - c.a[2], c.b[1] - c.a[3]};
        EXPECT_EQ(0, std::memcmp(exact, d, sizeof d));
        int best = 0;
        for (int f = 1; f < 4; ++f)
        {
            best = d[f] > d[best] ? f : best;
        }
        EXPECT_FLOAT_EQ(penetration, -d[best]);
        const float faces[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        EXPECT_FLOAT_EQ(normal.x, faces[best][0]);
        EXPECT_FLOAT_EQ(normal.y, faces[best][1]);
    }
}

} // namespace

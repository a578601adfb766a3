// A pile of bodies keeps its energy: crowds of boxes dropped into a walled level stay in
// it, and no contact throws a body faster than a fall across the level would make it.
#include "tests/engine/world/physics/CrowdScene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{

struct CrowdCase
{
    unsigned bodies;
    bool wanderers; // three colliders without bodies a body, wandering among them
};

std::string CrowdName(const ::testing::TestParamInfo<CrowdCase>& info)
{
    return std::to_string(info.param.bodies) + (info.param.wanderers ? "_bodies_and_wanderers" : "_bodies");
}

void PrintTo(const CrowdCase& c, std::ostream* out)
{
    *out << c.bodies << " bodies" << (c.wanderers ? " and wanderers" : "");
}

class CrowdTest : public ::testing::TestWithParam<CrowdCase>
{
};

// Free fall over the level's whole height gives about 1,000 units/s (and the fall cap
// holds bodies to 150); nothing in a pile may go faster than half as much again.
const float kFastestAllowed = 1500.0f;
// Six seconds of play from the drop.
const int kFrames = 375;

TEST_P(CrowdTest, StaysInTheMapAndNoBodyOutrunsAFall)
{
    const CrowdCase& c = GetParam();
    Crowd::Scene scene(c.bodies, c.wanderers ? 3 * c.bodies : 0);
    ASSERT_EQ(c.bodies, scene.BodiesInside()) << "the crowd starts in the map";
    float fastest = 0.0f;
    int fastestFrame = 0;
    unsigned fastestBody = 0;
    int firstOut = 0;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        scene.Frame();
        unsigned body = 0;
        const float speed = scene.FastestSpeed(&body);
        if (!(speed <= fastest))
        {
            fastest = speed;
            fastestFrame = frame;
            fastestBody = body;
        }
        if (firstOut == 0 && scene.BodiesInside() != c.bodies)
        {
            firstOut = frame;
        }
    }
    EXPECT_EQ(c.bodies, scene.BodiesInside()) << "bodies left the map, the first in frame " << firstOut;
    EXPECT_LE(fastest, kFastestAllowed) << "body " << fastestBody << " in frame " << fastestFrame;
}

// The biggest crowd takes half a minute in the sanitizer build; the others meet the same
// contacts there.
const CrowdCase kCrowds[] = {
    {50, false},  {50, true},  {200, false}, {200, true}, {800, false}, {800, true},
#if !defined(__SANITIZE_ADDRESS__)
    {1600, false}, {1600, true},
#endif
};

INSTANTIATE_TEST_SUITE_P(Piles, CrowdTest, ::testing::ValuesIn(kCrowds), CrowdName);

} // namespace


#include "engine/core/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using Tamrik::kFarCoordinate;
using Tamrik::TruncateCoordinate;

// Positions from data become whole numbers toward zero, and broken or far-off ones stay
// defined: NaN reads 0, infinities and values past a billion hold at a billion.
TEST(NumbersTest, ACoordinateTruncatesTowardZeroAndHoldsWithinABillion)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        double value;
        int expected;
    } cases[] = {
        {0.0, 0},
        {12.7, 12},
        {-12.7, -12},
        {-0.5, 0},
        {999999999.9, 999999999},
        {1.0e9, kFarCoordinate},
        {3.0e9, kFarCoordinate},
        {-3.0e9, -kFarCoordinate},
        {static_cast<double>(std::numeric_limits<float>::max()), kFarCoordinate},
        {inf, kFarCoordinate},
        {-inf, -kFarCoordinate},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncateCoordinate(c.value), c.expected);
    }
}

} // namespace

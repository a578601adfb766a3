#pragma once

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace Tamrik
{

// Whole numbers held within a range, for sizes, indices and positions that come from data.
constexpr int ClampToInt(long long value, int low = INT_MIN, int high = INT_MAX)
{
    return value < low ? low : value > high ? high : static_cast<int>(value);
}

// A floating value truncated toward zero and held within [low, high]. The comparisons are
// made before the cast, so NaN (read as 0, then held) and values beyond the integer's range
// never reach it.
template <typename Int = int>
Int TruncateWithin(double value, Int low = std::numeric_limits<Int>::min(),
                   Int high = std::numeric_limits<Int>::max())
{
    if (std::isnan(value))
    {
        value = 0.0;
    }
    if (value <= static_cast<double>(low))
    {
        return low;
    }
    if (value >= static_cast<double>(high))
    {
        return high;
    }
    return static_cast<Int>(value);
}

// Far beyond any map, picture or view: a position from data is held within it before it
// becomes a whole number, so its integer form is defined and sums of a few stay in range.
constexpr int kFarCoordinate = 1000000000;

// A position truncated toward zero to a whole number within +-kFarCoordinate; NaN reads 0.
inline int TruncateCoordinate(double value)
{
    return TruncateWithin(value, -kFarCoordinate, kFarCoordinate);
}

// atoi's reading (the leading number, 0 for none), held at the ends of int instead of
// overflowing.
int ParseIntClamped(const std::string& text);

} // namespace Tamrik

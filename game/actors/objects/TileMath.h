#pragma once

namespace Morv
{

// Tile coordinates from level data may be NaN, infinite or huge: they become whole numbers
// through Tamrik::TruncateCoordinate (engine/core/Numbers.h), within +-1e9, and this keeps
// their sums from overflowing.

// a + b held within +-2e9 instead of overflowing.
inline int AddTiles(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    const long long limit = 2000000000LL;
    return static_cast<int>(sum > limit ? limit : (sum < -limit ? -limit : sum));
}

} // namespace Morv

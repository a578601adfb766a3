#pragma once

namespace Morv
{

// Tile coordinates from level data may be NaN, infinite or huge; these keep the integer
// forms defined and far from overflow.

// Truncates toward zero, NaN reads as 0, and the result stays within +-1e9.
inline int TruncateTile(float value)
{
    const float limit = 1.0e9f;
    if (!(value == value))
    {
        return 0;
    }
    if (value > limit)
    {
        return static_cast<int>(limit);
    }
    if (value < -limit)
    {
        return -static_cast<int>(limit);
    }
    return static_cast<int>(value);
}

// a + b held within +-2e9 instead of overflowing.
inline int AddTiles(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    const long long limit = 2000000000LL;
    return static_cast<int>(sum > limit ? limit : (sum < -limit ? -limit : sum));
}

} // namespace Morv

#pragma once

#include <cstdint>

namespace Tools
{

// A small xorshift generator with a fixed seed per use, so generated data
// comes out the same on every run and every machine.
class Random
{
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Whole number from lo to hi inclusive.
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
    // From 0 up to (not including) 1.
    double Unit() { return (Next() >> 8) / 16777216.0; }
    // From -1 up to (not including) 1.
    double Signed() { return Unit() * 2.0 - 1.0; }

private:
    uint32_t state_;
};

} // namespace Tools

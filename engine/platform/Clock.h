#pragma once

#include <cstdint>

namespace Tamrik
{
namespace Platform
{

// The high-resolution counter the frame timer reads: a count that only grows, and the
// number of counts per second. Backed by the monotonic clock, so wall-clock changes
// never make a frame run backwards.
uint64_t QueryCounter();
uint64_t QueryFrequency();

} // namespace Platform
} // namespace Tamrik

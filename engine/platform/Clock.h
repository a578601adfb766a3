#pragma once

#include <cstdint>
#include <functional>

namespace Tamrik
{
namespace Platform
{

// The high-resolution counter the frame timer reads: a count that only grows, and the
// number of counts per second. Backed by the monotonic clock, so wall-clock changes
// never make a frame run backwards.
uint64_t QueryCounter();
uint64_t QueryFrequency();

// Puts counter, running at frequency counts a second, in place of the monotonic clock for
// every reader in the process, so that a replay runs on game time alone; an empty counter
// or a frequency of 0 brings the monotonic clock back. Timers read the frequency when they
// are made, so this is set before the program is built.
void SetCounterSource(std::function<uint64_t()> counter, uint64_t frequency);

} // namespace Platform
} // namespace Tamrik

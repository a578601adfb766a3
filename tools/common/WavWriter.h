#pragma once

#include <cstdint>
#include <vector>

namespace Tools
{

// A mono 16-bit PCM RIFF/WAVE file.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate);

} // namespace Tools

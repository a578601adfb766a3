#pragma once

// Turns sound files into 16-bit PCM at the mixer's rate, entirely in memory.

#include "engine/platform/sound/SoundTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tamrik::Snd
{

struct PcmData
{
    std::vector<std::int16_t> samples; // interleaved when stereo
    unsigned channels = 0;             // 1 or 2
    std::uint32_t frames = 0;
    std::uint32_t loopStart = 0; // where a looping play jumps back to
    // Silent frames at the end of a rendered module: part of a loop's rhythm, but dropped by a
    // sound that plays once, so it ends when it falls silent.
    std::uint32_t trailingSilence = 0;
};

// Ten minutes: long enough for any track, small enough (about 100 MB) to never exhaust memory.
constexpr std::uint32_t MaxDecodedFrames = 10u * 60u * SampleRate;
constexpr std::size_t MaxSoundFileBytes = 128u * 1024u * 1024u;

// Reads the file and decodes it by its content: RIFF/WAVE with our own reader, XM modules
// through libxmp; anything else is refused. A file that is there but refused is named on
// stderr once with the reason (see RefusedFile.h).
Result decodeSoundFile(const std::string& path, std::uint32_t maxFrames, PcmData* out);

Result decodeWav(const std::uint8_t* data, std::size_t size, std::uint32_t maxFrames, PcmData* out);

// Renders the module once. Rendering stops at the module's end or at its first jump backwards
// (the point where it would repeat), which becomes loopStart, or at maxFrames. Only well-formed
// XM files reach libxmp. A module that stays silent for MaxSilentSeconds stops there, its
// silent tail cut off; one that renders nothing audible at all is refused.
constexpr std::uint32_t MaxSilentSeconds = 4;
// When refused, reason (if given) says why.
Result decodeModule(const std::uint8_t* data, std::size_t size, std::uint32_t maxFrames, PcmData* out,
                    std::string* reason = nullptr);

} // namespace Tamrik::Snd

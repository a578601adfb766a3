// The module path on arbitrary bytes: the format checks, then libxmp's loader and player.

#include "engine/platform/sound/Decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{

// Two seconds keep every run short; longer renders only repeat the same player code.
constexpr std::uint32_t FuzzFrames = 2u * Tamrik::Snd::SampleRate;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Tamrik::Snd::PcmData pcm;
    const Tamrik::Snd::Result result = Tamrik::Snd::decodeModule(data, size, FuzzFrames, &pcm);
    if (result == Tamrik::Snd::Result::Ok &&
        (pcm.frames == 0 || pcm.frames > FuzzFrames || pcm.channels != 2 ||
         pcm.samples.size() != static_cast<std::size_t>(pcm.frames) * 2 || pcm.loopStart >= pcm.frames ||
         pcm.trailingSilence >= pcm.frames))
    {
        std::abort(); // a decoded module must be whole and audible
    }
    return 0;
}

// The WAV decoder on arbitrary bytes.

#include "engine/platform/sound/Decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Tamrik::Snd::PcmData pcm;
    const Tamrik::Snd::Result result = Tamrik::Snd::decodeWav(data, size, Tamrik::Snd::MaxDecodedFrames, &pcm);
    if (result == Tamrik::Snd::Result::Ok &&
        (pcm.frames == 0 || pcm.samples.size() != static_cast<std::size_t>(pcm.frames) * pcm.channels))
    {
        std::abort(); // a decoded sound must be whole
    }
    return 0;
}

/*
 * Writes a fixed 44-byte header followed by the samples as 16-bit values, with the sizes worked
 * out up front from the sample count.
 */
#include "tools/common/WavWriter.h"

#include "tools/common/ByteWriter.h"

namespace Tools
{

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    ByteWriter out;
    out.Fixed("RIFF", 4);
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data chunk's
    // header.
    out.U32(36 + dataBytes);
    out.Fixed("WAVE", 4);
    out.Fixed("fmt ", 4);
    out.U32(16);
    out.U16(1); // PCM
    out.U16(1); // mono
    out.U32(static_cast<uint32_t>(rate));
    out.U32(static_cast<uint32_t>(rate) * 2);
    out.U16(2);
    out.U16(16);
    out.Fixed("data", 4);
    out.U32(dataBytes);
    for (int16_t s : samples)
    {
        out.U16(static_cast<uint16_t>(s));
    }
    return out.Bytes();
}

} // namespace Tools

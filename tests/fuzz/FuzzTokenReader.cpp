// The token reader on arbitrary text, mixing the reads the level files make.

#include "engine/core/TokenReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    // The first byte picks the order of reads; the rest is the text.
    const unsigned pattern = data[0];
    std::istringstream text(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    Tamrik::TokenReader reader(text);
    // Every read takes at least one character or fails the stream for good.
    for (std::size_t step = 0; step <= size; ++step)
    {
        bool read = false;
        switch ((pattern >> (2 * (step % 4))) & 3u)
        {
        case 0:
        {
            std::string token;
            read = reader.NextToken(token);
            if (read && token.empty())
            {
                std::abort(); // a token read is never empty
            }
            break;
        }
        case 1:
        {
            int value = 0;
            read = reader.ReadInt(value);
            break;
        }
        case 2:
        {
            float value = 0.0f;
            read = reader.ReadFloat(value);
            break;
        }
        default:
        {
            // A token put back comes back unchanged.
            std::string token;
            read = reader.NextToken(token);
            if (read)
            {
                reader.PushBack(token);
                std::string again;
                if (!reader.NextToken(again) || again != token)
                {
                    std::abort();
                }
            }
            break;
        }
        }
        if (!read && !text.good())
        {
            break;
        }
    }
    return 0;
}

#include "engine/platform/sound/Decoder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace Tamrik::Snd
{

namespace
{

bool isWav(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

} // namespace

Result decodeSoundFile(const std::string& path, std::uint32_t maxFrames, PcmData* out)
{
    if (out == nullptr)
    {
        return Result::InvalidParam;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
    {
        return Result::FileNotFound;
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
    {
        return Result::FileNotFound;
    }
    const std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > MaxSoundFileBytes)
    {
        return Result::BadFile;
    }
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes.resize(static_cast<std::size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        return Result::OutOfMemory;
    }
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
    {
        return Result::BadFile;
    }

    try
    {
        if (isWav(bytes))
        {
            return decodeWav(bytes.data(), bytes.size(), maxFrames, out);
        }
        return decodeModule(bytes.data(), bytes.size(), maxFrames, out);
    }
    catch (const std::bad_alloc&)
    {
        *out = PcmData{};
        return Result::OutOfMemory;
    }
}

} // namespace Tamrik::Snd

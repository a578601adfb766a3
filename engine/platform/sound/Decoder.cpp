/*
 * Loads a whole sound file into memory and hands it to the WAV or module decoder according to its
 * first bytes, not its extension. A path that cannot be opened yields a quiet FileNotFound, while
 * a file that is there but unusable goes through refused, which reports the reason and passes the
 * result on.
 */
#include "engine/platform/sound/Decoder.h"

#include "engine/platform/RefusedFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace Tamrik::Snd
{

namespace
{

// The size test comes first so that both compares stay inside the buffer. Bytes 4 to 7 are not
// checked.
bool isWav(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

Result refused(const std::string& path, Result result, const std::string& reason)
{
    Platform::ReportRefusedFile(path, "sound not loaded: " + reason);
    return result;
}

} // namespace

Result decodeSoundFile(const std::string& path, std::uint32_t maxFrames, PcmData* out)
{
    if (out == nullptr)
    {
        return Result::InvalidParam;
    }
    // With an error_code the check returns false on a filesystem error instead of throwing.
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
    // The stream was opened at its end, so this position is the file size; reading needs the seek
    // back to 0 below.
    const std::streamoff size = file.tellg();
    if (size <= 0 || static_cast<std::uint64_t>(size) > MaxSoundFileBytes)
    {
        return refused(path, Result::BadFile, size <= 0 ? "empty file" : "larger than 128 MB");
    }
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes.resize(static_cast<std::size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        return refused(path, Result::OutOfMemory, "no memory to read it");
    }
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
    {
        return refused(path, Result::BadFile, "cannot be read");
    }

    try
    {
        if (isWav(bytes))
        {
            const Result result = decodeWav(bytes.data(), bytes.size(), maxFrames, out);
            return result == Result::Ok ? result
                                        : refused(path, result, "damaged WAV, or a kind of WAV the game does not read");
        }
        std::string reason;
        const Result result = decodeModule(bytes.data(), bytes.size(), maxFrames, out, &reason);
        return result == Result::Ok ? result : refused(path, result, reason);
    }
    catch (const std::bad_alloc&)
    {
        *out = PcmData{};
        return refused(path, Result::OutOfMemory, "no memory to decode it");
    }
}

} // namespace Tamrik::Snd

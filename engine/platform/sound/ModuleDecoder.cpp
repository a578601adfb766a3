/*
 * Turns a tracker module held in memory into one finished block of 16-bit stereo samples, with a
 * frame to loop back to. The bytes first pass through prepareXm, and only its result is given to
 * libxmp, which XmpPlayer wraps so that each way out cleans up. The render loop then appends one
 * player frame after another and remembers where each row began. It ends when the song jumps back,
 * the player stops, the frame limit is reached or the sound stays silent too long. The recorded
 * row starts then turn a backward jump into a loop point.
 */
#include "engine/platform/sound/Decoder.h"
#include "engine/platform/sound/XmCheck.h"

#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Tamrik::Snd
{

namespace
{

// A broken module could render empty frames forever; give up after this many in a row.
constexpr int MaxEmptyFrames = 1000;

class XmpPlayer
{
public:
    XmpPlayer() : context_(xmp_create_context()) {}
    ~XmpPlayer()
    {
        // Undoes the steps of start in reverse, and only those that succeeded: libxmp wants the
        // player ended before its module is released, and the context freed last.
        if (context_ == nullptr)
        {
            return;
        }
        if (playing_)
        {
            xmp_end_player(context_);
        }
        if (loaded_)
        {
            xmp_release_module(context_);
        }
        xmp_free_context(context_);
    }
    XmpPlayer(const XmpPlayer&) = delete;
    XmpPlayer& operator=(const XmpPlayer&) = delete;

    // Has to return true before the context is used for rendering. A failure halfway needs no
    // cleanup by the caller, because the flags tell the destructor how far it got.
    bool start(const std::uint8_t* data, std::size_t size)
    {
        if (context_ == nullptr)
        {
            return false;
        }
        loaded_ = xmp_load_module_from_memory(context_, data, static_cast<long>(size)) == 0;
        if (!loaded_)
        {
            return false;
        }
        playing_ = xmp_start_player(context_, SampleRate, 0) == 0;
        return playing_;
    }

    xmp_context context() const { return context_; }

private:
    xmp_context context_;
    bool loaded_ = false;
    bool playing_ = false;
};

std::uint64_t rowKey(int position, int row)
{
    // Position 2, row 5 gives 0x0000000200000005. The casts through 32 bits keep a negative row
    // from spilling its sign into the position half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(position)) << 32) |
           static_cast<std::uint32_t>(row);
}

} // namespace

Result decodeModule(const std::uint8_t* data, std::size_t size, std::uint32_t maxFrames, PcmData* out,
                    std::string* reason)
{
    std::string ignored;
    std::string& why = reason != nullptr ? *reason : ignored;
    if (out == nullptr || data == nullptr || size == 0 || size > MaxSoundFileBytes)
    {
        why = "no data";
        return Result::InvalidParam;
    }
    *out = PcmData{};
    std::vector<std::uint8_t> playable;
    // A null answer means playable is ready to load; otherwise the answer is a text for the
    // caller. Wrapping one side in std::string below makes the comparison one of text, not of
    // pointers.
    if (const char* problem = prepareXm(data, size, &playable))
    {
        why = std::string(problem == std::string("not an XM module") ? "not a WAV file or an XM module"
                                                                         : problem);
        return Result::BadFile;
    }

    XmpPlayer player;
    if (!player.start(playable.data(), playable.size()))
    {
        why = "the module player refuses it";
        return Result::BadFile;
    }

    std::vector<std::int16_t> samples;
    std::unordered_map<std::uint64_t, std::uint32_t> rowStarts; // first frame of each row played
    std::uint32_t frames = 0;
    std::uint32_t loopStart = 0;
    int lastPosition = -1;
    int emptyFrames = 0;
    bool reserved = false;
    std::uint32_t audibleEnd = 0; // frames up to the last one that is not silent
    constexpr std::uint32_t MaxSilentFrames = MaxSilentSeconds * SampleRate;

    while (frames < maxFrames)
    {
        if (xmp_play_frame(player.context()) != 0)
        {
            break;
        }
        xmp_frame_info info;
        xmp_get_frame_info(player.context(), &info);
        if (!reserved && info.total_time > 0)
        {
            // total_time is in milliseconds, so 2000 gives 88200 frames plus one spare second,
            // 132300 in all. The reservation doubles this because a frame holds two samples.
            const std::uint64_t estimate =
                static_cast<std::uint64_t>(info.total_time) * SampleRate / 1000 + SampleRate;
            // A broken module may claim hours of silence; past a few seconds the buffer grows
            // only as it fills.
            const std::uint64_t cap = std::min<std::uint64_t>(maxFrames, MaxSilentFrames);
            samples.reserve(static_cast<std::size_t>(std::min(estimate, cap)) * 2);
            reserved = true;
        }

        // The frame that follows a jump back belongs to a part already rendered.
        if (info.loop_count > 0 || info.pos < lastPosition)
        {
            // If the song jumps to a row first heard at frame 88200, that becomes the loop start.
            // A row never recorded, or a landing in the middle of a row, falls back to 0. The
            // frame just rendered is dropped, as the loop will play it.
            const auto start = rowStarts.find(rowKey(info.pos, info.row));
            loopStart = start != rowStarts.end() && info.frame == 0 ? start->second : 0;
            break;
        }
        lastPosition = info.pos;

        if (info.buffer == nullptr || info.buffer_size <= 0)
        {
            // Empty frames add nothing to frames, so the loop condition alone would never end a
            // run of them.
            if (++emptyFrames > MaxEmptyFrames)
            {
                break;
            }
            continue;
        }
        emptyFrames = 0;
        if (info.frame == 0)
        {
            // emplace leaves an existing entry alone, so a row played repeatedly keeps its first
            // start.
            rowStarts.emplace(rowKey(info.pos, info.row), frames);
        }

        // Four bytes make one frame: two channels of 16 bits. The clamp on the next line keeps
        // frames from passing maxFrames.
        std::uint32_t count = static_cast<std::uint32_t>(info.buffer_size) / 4u;
        count = std::min(count, maxFrames - frames);
        const auto* source = static_cast<const std::int16_t*>(info.buffer);
        samples.insert(samples.end(), source, source + static_cast<std::size_t>(count) * 2);
        // Searches backwards for the last frame with sound on either side. With 1000 frames
        // already stored and i stopping at 300, audibleEnd becomes 1300; a wholly silent buffer
        // leaves it unchanged.
        for (std::uint32_t i = count; i > 0; --i)
        {
            if (source[2 * (i - 1)] != 0 || source[2 * (i - 1) + 1] != 0)
            {
                audibleEnd = frames + i;
                break;
            }
        }
        frames += count;
        if (frames - audibleEnd >= MaxSilentFrames)
        {
            // A module gone quiet for this long has ended, or never plays at all.
            frames = audibleEnd;
            samples.resize(static_cast<std::size_t>(frames) * 2);
            loopStart = 0;
            break;
        }
    }

    // Also catches a module that ended before the silence limit without a single audible frame.
    if (frames == 0 || audibleEnd == 0)
    {
        why = "the module plays nothing audible";
        return Result::BadFile;
    }
    samples.shrink_to_fit();
    out->samples = std::move(samples);
    out->channels = 2;
    out->frames = frames;
    out->loopStart = loopStart < frames ? loopStart : 0;
    // Kept in the samples and only reported, so that System::createSound can cut it for sounds
    // that do not loop.
    out->trailingSilence = frames - audibleEnd;
    return Result::Ok;
}

} // namespace Tamrik::Snd

#pragma once

// Shared types of the sound layer: results, mode bits, vectors and output modes.

#include <cstdint>

namespace Tamrik::Snd
{

// Every call answers one of these; nothing in the layer throws.
enum class Result
{
    Ok,
    InvalidHandle,  // the sound, channel or group is gone (released, stopped, finished or reused)
    InvalidParam,   // a null out-pointer, a value out of range, an unknown mode bit
    NotInitialized, // the system is not initialised or was released
    AlreadyInitialized,
    FileNotFound,
    BadFile, // unreadable, truncated or of a format we do not decode
    NoFreeChannel,
    OutOfMemory,
};

// Mode bits of sounds and channels. LoopOff, Mode2D, WorldRelative3D and CreateSample are the
// defaults and carry no bit, so "getMode() | HeadRelative3D" never holds two opposites.
using Mode = std::uint32_t;
constexpr Mode ModeDefault = 0;
constexpr Mode LoopOff = 0;
constexpr Mode LoopNormal = 1u << 0;
constexpr Mode Mode2D = 0;
constexpr Mode Mode3D = 1u << 1;
constexpr Mode WorldRelative3D = 0;
constexpr Mode HeadRelative3D = 1u << 2;
constexpr Mode LinearRolloff3D = 1u << 3; // roll-off is always linear; kept so modes read back as set
constexpr Mode Software = 1u << 4;        // all mixing is ours; accepted for the caller's sake
constexpr Mode CreateSample = 0;
constexpr Mode CreateStream = 1u << 5; // decoded whole at creation like a sample
constexpr Mode AccurateTime = 1u << 6; // lengths are always exact once decoded
constexpr Mode KnownModeBits =
    LoopNormal | Mode3D | HeadRelative3D | LinearRolloff3D | Software | CreateStream | AccurateTime;

using InitFlags = std::uint32_t;
constexpr InitFlags InitNormal = 0;

enum class OutputMode
{
    Device, // SDL audio callback; falls back to Silent when no device opens
    Silent, // no device: update() moves playback on by the wall clock
    Manual, // no device: playback moves only by setManualTime + update, or mixFrames
};

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Names one slot of a sound, group or channel; stale once the slot's generation moves on.
// Generation 0 is never handed out, so a default SlotRef names nothing.
struct SlotRef
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool operator==(const SlotRef& other) const
    {
        return index == other.index && generation == other.generation;
    }
};

constexpr int SampleRate = 44100;
constexpr int OutputChannels = 2;
constexpr int MaxChannelCount = 4096;

constexpr float DefaultMinDistance = 1.0f;
constexpr float DefaultMaxDistance = 10000.0f;
constexpr int DefaultPriority = 128;
constexpr int LowestPriority = 256;

} // namespace Tamrik::Snd

#pragma once

// The state behind every handle and the software mixer that turns it into output.
// Not thread-safe by itself: with a device open, callers hold the audio lock.

#include "engine/platform/sound/Decoder.h"
#include "engine/platform/sound/SoundTypes.h"

#include <cstdint>
#include <vector>

namespace Tamrik::Snd
{

// Output gains of one channel for the left and right side.
struct Gains
{
    float left = 0.0f;
    float right = 0.0f;
};

class Mixer
{
public:
    explicit Mixer(int channelCount);

    Result addSound(PcmData&& pcm, Mode mode, SlotRef* out);
    // Ends the sound's channels and hands its samples out so they can be freed unlocked.
    Result releaseSound(SlotRef sound, PcmData* freed);
    Result soundMode(SlotRef sound, Mode* mode) const;
    Result soundDefaults(SlotRef sound, float* frequency, float* volume, float* pan, int* priority) const;
    Result setSoundDefaults(SlotRef sound, float frequency, float volume, float pan, int priority);
    Result soundDistances(SlotRef sound, float* minDistance, float* maxDistance) const;
    Result setSoundDistances(SlotRef sound, float minDistance, float maxDistance);
    Result soundLength(SlotRef sound, std::uint32_t* frames) const;

    SlotRef masterGroup() const { return SlotRef{0, groups_[0].generation}; }
    Result addGroup(SlotRef* out);
    Result releaseGroup(SlotRef group);
    Result setGroupVolume(SlotRef group, float volume);
    Result groupVolume(SlotRef group, float* volume) const;
    Result setGroupMute(SlotRef group, bool mute);
    Result groupMute(SlotRef group, bool* mute) const;
    Result setGroupPaused(SlotRef group, bool paused);
    Result groupPaused(SlotRef group, bool* paused) const;
    Result stopGroup(SlotRef group);
    Result attachGroup(SlotRef parent, SlotRef child);

    Result play(SlotRef sound, bool paused, SlotRef* out);
    Result channelMode(SlotRef channel, Mode* mode) const;
    Result setChannelMode(SlotRef channel, Mode mode);
    Result setChannel3D(SlotRef channel, const Vec3* position, const Vec3* velocity);
    Result setChannelGroup(SlotRef channel, SlotRef group);
    Result setChannelPaused(SlotRef channel, bool paused);
    Result channelPaused(SlotRef channel, bool* paused) const;
    Result channelPlaying(SlotRef channel, bool* playing) const;
    Result stopChannel(SlotRef channel);

    Result setListener(const Vec3* position, const Vec3* velocity, const Vec3* forward, const Vec3* up);
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    void get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const;

    // Mixes interleaved stereo into out and moves every unpaused channel on.
    void mix(std::int16_t* out, std::uint32_t frames);
    // Moves every unpaused channel on as mix would, without producing output.
    void advance(std::uint64_t frames);

private:
    struct SoundSlot
    {
        std::uint32_t generation = 0;
        bool alive = false;
        Mode mode = ModeDefault;
        float frequency = static_cast<float>(SampleRate);
        float volume = 1.0f;
        float pan = 0.0f;
        int priority = DefaultPriority;
        float minDistance = DefaultMinDistance;
        float maxDistance = DefaultMaxDistance;
        PcmData pcm;
    };

    struct GroupSlot
    {
        std::uint32_t generation = 0;
        bool alive = false;
        float volume = 1.0f;
        bool mute = false;
        bool paused = false;
        int parent = -1; // only the master group has none
    };

    struct ChannelSlot
    {
        std::uint32_t generation = 0;
        bool active = false;
        std::uint32_t sound = 0;
        std::uint32_t group = 0;
        Mode mode = ModeDefault;
        bool ownPaused = false;   // set on the channel itself
        bool groupPaused = false; // set by pausing a group it was in at that moment
        Vec3 position;
        Vec3 velocity;
        float volume = 1.0f;
        float pan = 0.0f;
        std::uint32_t frame = 0; // play position
        bool fresh = true;       // no gains applied yet, so no ramp
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
    };

    struct Listener
    {
        Vec3 position;
        Vec3 velocity;
        Vec3 forward{0.0f, 0.0f, 1.0f};
        Vec3 up{0.0f, 1.0f, 0.0f};
    };

    SoundSlot* sound(SlotRef ref);
    const SoundSlot* sound(SlotRef ref) const;
    GroupSlot* group(SlotRef ref);
    const GroupSlot* group(SlotRef ref) const;
    ChannelSlot* channel(SlotRef ref);
    const ChannelSlot* channel(SlotRef ref) const;

    // True when group lies at or below ancestor.
    bool isWithin(std::uint32_t group, std::uint32_t ancestor) const;
    Gains gainsOf(const ChannelSlot& channel, const Vec3& right) const;
    void mixChannel(ChannelSlot& channel, float* accumulator, std::uint32_t frames, Gains target);

    static std::uint32_t nextGeneration(std::uint32_t generation);

    std::vector<SoundSlot> sounds_;
    std::vector<GroupSlot> groups_;
    std::vector<ChannelSlot> channels_;
    std::vector<float> accumulator_;
    Listener listener_;
    float dopplerScale_ = 1.0f;
    float distanceFactor_ = 1.0f;
    float rolloffScale_ = 1.0f;
};

} // namespace Tamrik::Snd

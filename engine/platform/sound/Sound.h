#pragma once

// A decoded sound. A handle: copies name the same sound, and every call on a released sound (or
// one whose system is gone) answers InvalidHandle and does nothing.

#include "engine/platform/sound/SoundTypes.h"

#include <cstdint>
#include <memory>

namespace Tamrik::Snd
{

class Core;

class Sound
{
public:
    Sound() = default;

    // True once the handle was filled by createSound, whether or not the sound still exists.
    explicit operator bool() const { return ref_.generation != 0; }
    bool operator==(const Sound& other) const;
    bool operator!=(const Sound& other) const { return !(*this == other); }

    Result getMode(Mode* mode) const;
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority) const;
    // The frequency is kept and reported; sounds play at the rate they were decoded to.
    Result setDefaults(float frequency, float volume, float pan, int priority) const;
    Result get3DMinMaxDistance(float* minDistance, float* maxDistance) const;
    Result set3DMinMaxDistance(float minDistance, float maxDistance) const;
    Result getLength(std::uint32_t* frames) const;
    // Stops the channels playing it and frees its samples.
    Result release() const;

private:
    friend class System;
    Sound(std::weak_ptr<Core> core, SlotRef ref) : core_(std::move(core)), ref_(ref) {}

    std::weak_ptr<Core> core_;
    SlotRef ref_;
};

} // namespace Tamrik::Snd

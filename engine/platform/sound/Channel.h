#pragma once

// One playing voice. A handle checked by generation: once the channel has finished, been stopped
// or been reused for another sound, or its system is gone, calls answer InvalidHandle, report
// "not playing" and change nothing.

#include "engine/platform/sound/SoundTypes.h"

#include <memory>

namespace Tamrik::Snd
{

class ChannelGroup;
class Core;

class Channel
{
public:
    Channel() = default;

    // True once the handle was filled by playSound, whether or not the channel still plays.
    explicit operator bool() const { return ref_.generation != 0; }
    bool operator==(const Channel& other) const;
    bool operator!=(const Channel& other) const { return !(*this == other); }

    Result getMode(Mode* mode) const;
    // Replaces the channel's mode: LoopNormal, Mode3D and HeadRelative3D take effect at once.
    Result setMode(Mode mode) const;
    // Either pointer may be null to leave that value as it is. Head-relative positions are in
    // the listener's frame (+x right, +y up, +z forward).
    Result set3DAttributes(const Vec3* position, const Vec3* velocity) const;
    Result setChannelGroup(const ChannelGroup& group) const;
    Result setPaused(bool paused) const;
    Result getPaused(bool* paused) const;
    // A paused channel is still playing.
    Result isPlaying(bool* playing) const;
    Result stop() const;

private:
    friend class System;
    Channel(std::weak_ptr<Core> core, SlotRef ref) : core_(std::move(core)), ref_(ref) {}

    std::weak_ptr<Core> core_;
    SlotRef ref_;
};

} // namespace Tamrik::Snd

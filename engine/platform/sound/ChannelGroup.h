#pragma once

// A group of channels and groups. Volumes multiply from the master group down; mute, stop and
// pause reach every channel below. A handle: after release, or once its system is gone, calls
// answer InvalidHandle and do nothing.

#include "engine/platform/sound/SoundTypes.h"

#include <memory>

namespace Tamrik::Snd
{

class Core;

class ChannelGroup
{
public:
    ChannelGroup() = default;

    explicit operator bool() const { return ref_.generation != 0; }
    bool operator==(const ChannelGroup& other) const;
    bool operator!=(const ChannelGroup& other) const { return !(*this == other); }

    Result setVolume(float volume) const; // clamped to [0, 1]
    Result getVolume(float* volume) const;
    Result setMute(bool mute) const;
    Result getMute(bool* mute) const;
    // Pauses or resumes the channels below the group now; channels started into it later play.
    Result setPaused(bool paused) const;
    Result getPaused(bool* paused) const; // the last value set on this group
    Result stop() const;
    // Moves child (with what hangs below it) under this group.
    Result addGroup(const ChannelGroup& child) const;
    // Its channels and groups move to the master group, which itself cannot be released.
    Result release() const;

private:
    friend class System;
    friend class Channel;
    ChannelGroup(std::weak_ptr<Core> core, SlotRef ref) : core_(std::move(core)), ref_(ref) {}

    std::weak_ptr<Core> core_;
    SlotRef ref_;
};

} // namespace Tamrik::Snd

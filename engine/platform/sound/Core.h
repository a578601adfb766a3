#pragma once

// What a live System owns: the mixer state, the device, and the clocks of the deviceless modes.
// Handles reach it through weak pointers, so they go quiet once the system is released.

#include "engine/platform/sound/AudioDevice.h"
#include "engine/platform/sound/Mixer.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace Tamrik::Snd
{

class Core
{
public:
    explicit Core(int channelCount) : mixer(channelCount) {}

    Mixer mixer;
    OutputMode output = OutputMode::Manual;
    std::uint64_t framesPlayed = 0; // deviceless modes only
    std::uint64_t manualTarget = 0;
    std::chrono::steady_clock::time_point silentStart;
    // Last, so it closes (and the callback stops) before the mixer goes.
    AudioDevice device;
};

class CoreLock
{
public:
    explicit CoreLock(Core& core) : core_(core) { core_.device.lock(); }
    ~CoreLock() { core_.device.unlock(); }
    CoreLock(const CoreLock&) = delete;
    CoreLock& operator=(const CoreLock&) = delete;

private:
    Core& core_;
};

// Runs body on the mixer under the audio lock; a handle whose system is gone answers InvalidHandle.
template <class Body> Result withMixer(const std::weak_ptr<Core>& weak, Body&& body)
{
    const std::shared_ptr<Core> core = weak.lock();
    if (!core)
    {
        return Result::InvalidHandle;
    }
    CoreLock lock(*core);
    return body(core->mixer);
}

inline bool sameCore(const std::weak_ptr<Core>& a, const std::weak_ptr<Core>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace Tamrik::Snd

#pragma once

// The sound layer's root: owns the mixer and its output, creates sounds and groups, starts
// channels. Calls come from one thread; with a device open the mixer runs on SDL's audio thread
// and every change is made under the audio lock.

#include "engine/platform/sound/Channel.h"
#include "engine/platform/sound/ChannelGroup.h"
#include "engine/platform/sound/Sound.h"
#include "engine/platform/sound/SoundTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tamrik::Snd
{

class Core;

class System
{
public:
    System() = default;
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Before init: which output to use (Device by default).
    Result setOutput(OutputMode mode);
    // The output in use; Silent when a Device was asked for but none could be opened.
    Result getOutput(OutputMode* mode) const;

    // maxChannels: 1 to MaxChannelCount voices. Never fails for want of a device.
    Result init(int maxChannels, InitFlags flags = InitNormal);
    // Stops the output and frees everything; every handle goes quiet. init may be called again.
    Result release();
    // Once a frame. Without a device this is what moves playback on.
    Result update();

    // Kept and reported; roll-off is linear, which these do not change, and there is no Doppler.
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const;
    // Listener 0 only. Null pointers leave that value as it is.
    Result set3DListenerAttributes(int listener, const Vec3* position, const Vec3* velocity,
                                   const Vec3* forward, const Vec3* up);

    // Decodes the whole file now (WAV, or a tracker module rendered once).
    Result createSound(const std::string& path, Mode mode, Sound* sound);
    // New groups hang below the master group.
    Result createChannelGroup(ChannelGroup* group);
    Result getMasterChannelGroup(ChannelGroup* group);
    // Starts sound on a free channel in the master group; NoFreeChannel when all are busy.
    Result playSound(const Sound& sound, bool paused, Channel* channel);

    // Manual output only: update() then plays up to this time since init.
    Result setManualTime(double seconds);
    // Manual output only: mixes the next frames (interleaved stereo) into out.
    Result mixFrames(std::int16_t* out, std::uint32_t frames);

private:
    std::shared_ptr<Core> core_;
    OutputMode wanted_ = OutputMode::Device;
};

} // namespace Tamrik::Snd

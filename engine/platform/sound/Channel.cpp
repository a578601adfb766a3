/*
 * Passes each call on a playing channel to the mixer of the system that owns it. withMixer turns
 * the weak pointer into a live Core, takes the audio lock and runs the matching Mixer method with
 * ref_. A dead system or a stale ref_ both come back as InvalidHandle.
 */
#include "engine/platform/sound/Channel.h"

#include "engine/platform/sound/ChannelGroup.h"
#include "engine/platform/sound/Core.h"

namespace Tamrik::Snd
{

bool Channel::operator==(const Channel& other) const
{
    return ref_ == other.ref_ && sameCore(core_, other.core_);
}

Result Channel::getMode(Mode* mode) const
{
    if (mode == nullptr)
    {
        return Result::InvalidParam;
    }
    *mode = ModeDefault;
    // The default was stored first, so a caller who ignores InvalidHandle still reads a defined
    // mode.
    return withMixer(core_, [&](Mixer& m) { return m.channelMode(ref_, mode); });
}

Result Channel::setMode(Mode mode) const
{
    return withMixer(core_, [&](Mixer& m) { return m.setChannelMode(ref_, mode); });
}

Result Channel::set3DAttributes(const Vec3* position, const Vec3* velocity) const
{
    return withMixer(core_, [&](Mixer& m) { return m.setChannel3D(ref_, position, velocity); });
}

Result Channel::setChannelGroup(const ChannelGroup& group) const
{
    // A SlotRef holds only numbers, so a group of another system could match a live group here by
    // chance. Comparing the cores first rules that out.
    if (!sameCore(core_, group.core_))
    {
        return Result::InvalidHandle;
    }
    return withMixer(core_, [&](Mixer& m) { return m.setChannelGroup(ref_, group.ref_); });
}

Result Channel::setPaused(bool paused) const
{
    return withMixer(core_, [&](Mixer& m) { return m.setChannelPaused(ref_, paused); });
}

Result Channel::getPaused(bool* paused) const
{
    if (paused == nullptr)
    {
        return Result::InvalidParam;
    }
    *paused = false;
    return withMixer(core_, [&](Mixer& m) { return m.channelPaused(ref_, paused); });
}

Result Channel::isPlaying(bool* playing) const
{
    if (playing == nullptr)
    {
        return Result::InvalidParam;
    }
    *playing = false;
    return withMixer(core_, [&](Mixer& m) { return m.channelPlaying(ref_, playing); });
}

Result Channel::stop() const
{
    return withMixer(core_, [&](Mixer& m) { return m.stopChannel(ref_); });
}

} // namespace Tamrik::Snd

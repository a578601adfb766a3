/*
 * Gives callers a group handle whose calls run on the owning system's mixer through withMixer,
 * under the audio lock. The handle holds only a weak pointer and a SlotRef; volume, mute, pause
 * and parent links live in the mixer, so copies of a handle all see the same state.
 */
#include "engine/platform/sound/ChannelGroup.h"

#include "engine/platform/sound/Core.h"

namespace Tamrik::Snd
{

bool ChannelGroup::operator==(const ChannelGroup& other) const
{
    return ref_ == other.ref_ && sameCore(core_, other.core_);
}

Result ChannelGroup::setVolume(float volume) const
{
    return withMixer(core_, [&](Mixer& m) { return m.setGroupVolume(ref_, volume); });
}

Result ChannelGroup::getVolume(float* volume) const
{
    if (volume == nullptr)
    {
        return Result::InvalidParam;
    }
    *volume = 0.0f;
    // Gives the group's own volume, not the product with its parents. On a dead handle the 0
    // stored above remains.
    return withMixer(core_, [&](Mixer& m) { return m.groupVolume(ref_, volume); });
}

Result ChannelGroup::setMute(bool mute) const
{
    return withMixer(core_, [&](Mixer& m) { return m.setGroupMute(ref_, mute); });
}

Result ChannelGroup::getMute(bool* mute) const
{
    if (mute == nullptr)
    {
        return Result::InvalidParam;
    }
    *mute = false;
    return withMixer(core_, [&](Mixer& m) { return m.groupMute(ref_, mute); });
}

Result ChannelGroup::setPaused(bool paused) const
{
    return withMixer(core_, [&](Mixer& m) { return m.setGroupPaused(ref_, paused); });
}

Result ChannelGroup::getPaused(bool* paused) const
{
    if (paused == nullptr)
    {
        return Result::InvalidParam;
    }
    *paused = false;
    return withMixer(core_, [&](Mixer& m) { return m.groupPaused(ref_, paused); });
}

Result ChannelGroup::stop() const
{
    return withMixer(core_, [&](Mixer& m) { return m.stopGroup(ref_); });
}

Result ChannelGroup::addGroup(const ChannelGroup& child) const
{
    // Both references are looked up in one mixer, where a number from another system could name an
    // unrelated group.
    if (!sameCore(core_, child.core_))
    {
        return Result::InvalidHandle;
    }
    return withMixer(core_, [&](Mixer& m) { return m.attachGroup(ref_, child.ref_); });
}

Result ChannelGroup::release() const
{
    return withMixer(core_, [&](Mixer& m) { return m.releaseGroup(ref_); });
}

} // namespace Tamrik::Snd

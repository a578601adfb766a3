/*
 * Forwards each call on a sound handle to the mixer that holds the sound. The handle carries only
 * a weak reference to the core and a slot reference; withMixer reaches the mixer through the
 * first, and the mixer looks up the second.
 */
#include "engine/platform/sound/Sound.h"

#include "engine/platform/sound/Core.h"

namespace Tamrik::Snd
{

bool Sound::operator==(const Sound& other) const
{
    // Each mixer numbers its own slots, so equal refs mean the same sound only within one core.
    return ref_ == other.ref_ && sameCore(core_, other.core_);
}

Result Sound::getMode(Mode* mode) const
{
    if (mode == nullptr)
    {
        return Result::InvalidParam;
    }
    *mode = ModeDefault;
    return withMixer(core_, [&](Mixer& m) { return m.soundMode(ref_, mode); });
}

Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority) const
{
    return withMixer(core_,
                     [&](Mixer& m) { return m.soundDefaults(ref_, frequency, volume, pan, priority); });
}

Result Sound::setDefaults(float frequency, float volume, float pan, int priority) const
{
    return withMixer(core_,
                     [&](Mixer& m) { return m.setSoundDefaults(ref_, frequency, volume, pan, priority); });
}

Result Sound::get3DMinMaxDistance(float* minDistance, float* maxDistance) const
{
    return withMixer(core_, [&](Mixer& m) { return m.soundDistances(ref_, minDistance, maxDistance); });
}

Result Sound::set3DMinMaxDistance(float minDistance, float maxDistance) const
{
    return withMixer(core_, [&](Mixer& m) { return m.setSoundDistances(ref_, minDistance, maxDistance); });
}

Result Sound::getLength(std::uint32_t* frames) const
{
    // Checked before the write of 0 below, which gives the caller a defined value even if the
    // handle is stale.
    if (frames == nullptr)
    {
        return Result::InvalidParam;
    }
    *frames = 0;
    return withMixer(core_, [&](Mixer& m) { return m.soundLength(ref_, frames); });
}

Result Sound::release() const
{
    PcmData freed; // destroyed after the lock is dropped: freeing megabytes should not stall the callback
    // ref_ is not cleared, so the handle still tests true afterwards.
    return withMixer(core_, [&](Mixer& m) { return m.releaseSound(ref_, &freed); });
}

} // namespace Tamrik::Snd

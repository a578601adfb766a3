/*
 * Runs the life of the sound core and decides what moves playback on. init builds the core and
 * picks the output; release takes both down again, and calls that need the core answer
 * NotInitialized outside that span. With a device, SDL's callback pulls samples from the mixer,
 * while the other outputs advance it from update or mixFrames, with framesPlayed as the shared
 * count of what has been played. Sounds are decoded here before the mixer takes them over, and the
 * handles given out refer to the core without keeping it alive.
 */
#include "engine/platform/sound/System.h"

#include "engine/platform/sound/Core.h"
#include "engine/platform/sound/Decoder.h"

#include <cmath>
#include <new>

namespace Tamrik::Snd
{

namespace
{

// Far beyond any session, small enough that the frame count stays exact in a double.
constexpr double MaxManualSeconds = 1.0e9;

// user is the raw Core pointer that init passes to the device. It stays valid because release
// closes the device before it lets go of the core.
void fillFromCore(void* user, std::int16_t* out, std::uint32_t frames)
{
    static_cast<Core*>(user)->mixer.mix(out, frames);
}

} // namespace

System::~System()
{
    release();
}

Result System::setOutput(OutputMode mode)
{
    if (core_)
    {
        return Result::AlreadyInitialized;
    }
    if (mode != OutputMode::Device && mode != OutputMode::Silent && mode != OutputMode::Manual)
    {
        return Result::InvalidParam;
    }
    wanted_ = mode;
    return Result::Ok;
}

Result System::getOutput(OutputMode* mode) const
{
    if (mode == nullptr)
    {
        return Result::InvalidParam;
    }
    // Before init the caller still gets the wanted mode, along with NotInitialized as the result.
    if (!core_)
    {
        *mode = wanted_;
        return Result::NotInitialized;
    }
    *mode = core_->output;
    return Result::Ok;
}

Result System::init(int maxChannels, InitFlags flags)
{
    if (core_)
    {
        return Result::AlreadyInitialized;
    }
    if (maxChannels < 1 || maxChannels > MaxChannelCount || flags != InitNormal)
    {
        return Result::InvalidParam;
    }
    try
    {
        core_ = std::make_shared<Core>(maxChannels);
    }
    catch (const std::bad_alloc&)
    {
        return Result::OutOfMemory;
    }
    core_->output = wanted_;
    if (wanted_ == OutputMode::Device && !core_->device.open(&fillFromCore, core_.get()))
    {
        // No sound card, no driver, or the device is taken: play on silently.
        core_->output = OutputMode::Silent;
    }
    // Taken last, so the time spent trying to open a device does not count as silent playback.
    core_->silentStart = std::chrono::steady_clock::now();
    return Result::Ok;
}

Result System::release()
{
    if (!core_)
    {
        return Result::NotInitialized;
    }
    // The order matters: the callback uses the core through a raw pointer, so it must have stopped
    // before the core is destroyed.
    core_->device.close();
    core_.reset();
    return Result::Ok;
}

Result System::update()
{
    if (!core_)
    {
        return Result::NotInitialized;
    }
    // With a device the target stays equal to framesPlayed, so nothing is advanced here; the
    // callback does that.
    std::uint64_t target = core_->framesPlayed;
    if (core_->output == OutputMode::Manual)
    {
        target = core_->manualTarget;
    }
    else if (core_->output == OutputMode::Silent)
    {
        // Measured from init and not from the last update, so rounding does not add up. At 0.5
        // seconds the target is 22050; with 21315 frames already played, the mixer advances by
        // 735.
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - core_->silentStart;
        target = static_cast<std::uint64_t>(elapsed.count() * SampleRate);
    }
    // Playback never runs backwards: a manual time earlier than what was played changes nothing,
    // and the unsigned subtraction below cannot wrap.
    if (target > core_->framesPlayed)
    {
        core_->mixer.advance(target - core_->framesPlayed);
        core_->framesPlayed = target;
    }
    return Result::Ok;
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    if (!core_)
    {
        return Result::NotInitialized;
    }
    CoreLock lock(*core_);
    return core_->mixer.set3DSettings(dopplerScale, distanceFactor, rolloffScale);
}

Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const
{
    if (!core_)
    {
        return Result::NotInitialized;
    }
    CoreLock lock(*core_);
    core_->mixer.get3DSettings(dopplerScale, distanceFactor, rolloffScale);
    return Result::Ok;
}

Result System::set3DListenerAttributes(int listener, const Vec3* position, const Vec3* velocity,
                                       const Vec3* forward, const Vec3* up)
{
    if (!core_)
    {
        return Result::NotInitialized;
    }
    if (listener != 0)
    {
        return Result::InvalidParam;
    }
    CoreLock lock(*core_);
    return core_->mixer.setListener(position, velocity, forward, up);
}

Result System::createSound(const std::string& path, Mode mode, Sound* sound)
{
    if (sound == nullptr)
    {
        return Result::InvalidParam;
    }
    *sound = Sound{};
    if (!core_)
    {
        return Result::NotInitialized;
    }
    if ((mode & ~KnownModeBits) != 0)
    {
        return Result::InvalidParam;
    }
    // Decoding takes a while; the callback keeps playing meanwhile.
    PcmData pcm;
    const Result decoded = decodeSoundFile(path, MaxDecodedFrames, &pcm);
    if (decoded != Result::Ok)
    {
        return decoded;
    }
    // A sound that plays once can drop its silent tail, which would only keep a channel busy. A
    // looping one keeps it, since the silence is part of the loop's timing. Of 100000 stereo
    // frames with 20000 silent, 80000 frames or 160000 samples remain.
    if ((mode & LoopNormal) == 0 && pcm.trailingSilence > 0 && pcm.trailingSilence < pcm.frames)
    {
        pcm.frames -= pcm.trailingSilence;
        pcm.samples.resize(static_cast<std::size_t>(pcm.frames) * pcm.channels);
        pcm.samples.shrink_to_fit();
        pcm.trailingSilence = 0;
    }
    SlotRef ref;
    Result added = Result::Ok;
    try
    {
        // The lock covers only the hand-over to the mixer. If that throws, the lock is dropped
        // before the catch block runs.
        CoreLock lock(*core_);
        added = core_->mixer.addSound(std::move(pcm), mode, &ref);
    }
    catch (const std::bad_alloc&)
    {
        return Result::OutOfMemory;
    }
    if (added == Result::Ok)
    {
        *sound = Sound(core_, ref);
    }
    return added;
}

Result System::createChannelGroup(ChannelGroup* group)
{
    if (group == nullptr)
    {
        return Result::InvalidParam;
    }
    *group = ChannelGroup{};
    if (!core_)
    {
        return Result::NotInitialized;
    }
    SlotRef ref;
    try
    {
        CoreLock lock(*core_);
        core_->mixer.addGroup(&ref);
    }
    catch (const std::bad_alloc&)
    {
        return Result::OutOfMemory;
    }
    *group = ChannelGroup(core_, ref);
    return Result::Ok;
}

Result System::getMasterChannelGroup(ChannelGroup* group)
{
    if (group == nullptr)
    {
        return Result::InvalidParam;
    }
    *group = ChannelGroup{};
    if (!core_)
    {
        return Result::NotInitialized;
    }
    CoreLock lock(*core_);
    *group = ChannelGroup(core_, core_->mixer.masterGroup());
    return Result::Ok;
}

Result System::playSound(const Sound& sound, bool paused, Channel* channel)
{
    if (channel == nullptr)
    {
        return Result::InvalidParam;
    }
    *channel = Channel{};
    if (!core_)
    {
        return Result::NotInitialized;
    }
    // A sound from another system could carry an index and generation that also exist here, and
    // would then start the wrong sound.
    if (!sameCore(sound.core_, core_))
    {
        return Result::InvalidHandle;
    }
    SlotRef ref;
    Result started = Result::Ok;
    {
        CoreLock lock(*core_);
        // paused goes in with the start, under one lock, so the callback cannot mix a few frames
        // before the pause takes effect.
        started = core_->mixer.play(sound.ref_, paused, &ref);
    }
    if (started == Result::Ok)
    {
        *channel = Channel(core_, ref);
    }
    return started;
}

Result System::setManualTime(double seconds)
{
    if (!core_)
    {
        return Result::NotInitialized;
    }
    // NaN would pass both range comparisons, hence the separate finite check.
    if (core_->output != OutputMode::Manual || !std::isfinite(seconds) || seconds < 0.0 ||
        seconds > MaxManualSeconds)
    {
        return Result::InvalidParam;
    }
    // Only stores the goal; the next update plays up to it. Rounding matters: a product landing
    // just below 735 would otherwise be cut to 734.
    core_->manualTarget = static_cast<std::uint64_t>(std::llround(seconds * SampleRate));
    return Result::Ok;
}

Result System::mixFrames(std::int16_t* out, std::uint32_t frames)
{
    if (!core_)
    {
        return Result::NotInitialized;
    }
    if (core_->output != OutputMode::Manual || out == nullptr)
    {
        return Result::InvalidParam;
    }
    // No lock is taken, as manual output opens no device and so has no callback. Counting the
    // frames keeps update from playing them again: with a target of 22050 and 4410 frames mixed
    // here from the start, update advances 17640.
    core_->mixer.mix(out, frames);
    core_->framesPlayed += frames;
    return Result::Ok;
}

} // namespace Tamrik::Snd

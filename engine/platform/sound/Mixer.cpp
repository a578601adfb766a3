/*
 * Keeps sounds, groups and channels in slot tables and turns the active channels into 16-bit
 * stereo. A caller's SlotRef is first resolved by sound, group or channel, and one that no longer
 * matches its slot gets InvalidHandle. play copies a sound's defaults into a free channel; mix
 * then sums the channels block by block with the gains from gainsOf, while advance moves the same
 * positions without producing audio. Nothing here locks, so callers must keep mix and the setters
 * apart, as withMixer does with CoreLock.
 */
#include "engine/platform/sound/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Tamrik::Snd
{

namespace
{

// The constructor sizes accumulator_ by this, so mix can serve a request of any length without
// allocating: 2500 frames run as blocks of 1024, 1024 and 452.
constexpr std::uint32_t BlockFrames = 1024;
// Gain changes are spread over this many frames so volume steps do not click.
constexpr std::uint32_t RampFrames = 128;
// A vector no longer than this has no usable direction, so the code falls back to a centred pan
// instead of dividing by almost zero.
constexpr float NearZero = 1e-6f;

// Setters ask this before they clamp, because std::clamp hands a NaN back unchanged and it would
// then spoil the gains computed from it.
bool finite(float value)
{
    return std::isfinite(value);
}

bool finite(const Vec3& v)
{
    return finite(v.x) && finite(v.y) && finite(v.z);
}

Vec3 minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float length(const Vec3& v)
{
    return std::sqrt(dot(v, v));
}

// Balance law: the centre keeps both sides at full gain, a hard pan silences the far side.
Gains balance(float volume, float pan)
{
    // With volume 1 and pan 0.5 the left gain is min(1, 0.5) = 0.5 and the right is min(1, 1.5) =
    // 1. A pan beyond 1 would make the far gain negative, which the clamp prevents.
    pan = std::clamp(pan, -1.0f, 1.0f);
    return {volume * std::min(1.0f, 1.0f - pan), volume * std::min(1.0f, 1.0f + pan)};
}

// Adds to out instead of overwriting it, so the channels sum up; mix must zero the block first.
// The sums stay at 16-bit scale and may exceed it until mix clamps them.
void accumulate(float* out, const std::int16_t* in, unsigned channels, std::uint32_t frames, float left,
                float right)
{
    if (channels == 1)
    {
        for (std::uint32_t i = 0; i < frames; ++i)
        {
            const float s = in[i];
            out[2 * i] += s * left;
            out[2 * i + 1] += s * right;
        }
    }
    else
    {
        for (std::uint32_t i = 0; i < frames; ++i)
        {
            out[2 * i] += in[2 * i] * left;
            out[2 * i + 1] += in[2 * i + 1] * right;
        }
    }
}

void accumulateRamp(float* out, const std::int16_t* in, unsigned channels, std::uint32_t frames,
                    std::uint32_t rampDone, std::uint32_t rampLength, float fromLeft, float fromRight,
                    float toLeft, float toRight)
{
    for (std::uint32_t i = 0; i < frames; ++i)
    {
        // The + 1 makes the last ramp frame land exactly on the target: with a length of 128 the
        // first frame uses 1/128 and frame 127 uses 128/128. rampDone carries the position over
        // when a loop jump splits the ramp.
        const float t = static_cast<float>(rampDone + i + 1) / static_cast<float>(rampLength);
        const float left = fromLeft + (toLeft - fromLeft) * t;
        const float right = fromRight + (toRight - fromRight) * t;
        const float l = in[i * channels];
        // For mono this is the same sample as l; for stereo it is in[2 * i + 1]. One loop thus
        // serves both layouts.
        const float r = in[i * channels + channels - 1];
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
    }
}

} // namespace

// The channel table gets its final size here, at least 1 and at most MaxChannelCount. It does not
// grow later, which is why play can run out of channels.
Mixer::Mixer(int channelCount)
    : groups_(1), channels_(static_cast<std::size_t>(std::clamp(channelCount, 1, MaxChannelCount))),
      accumulator_(BlockFrames * OutputChannels, 0.0f)
{
    // Slot 0 is the master group, alive from the start. addGroup and releaseGroup both leave it
    // alone, so group index 0 is valid as a fallback parent at any time.
    groups_[0].generation = 1;
    groups_[0].alive = true;
}

// Generation 0 marks an empty handle, so the count skips it when it wraps: 0xFFFFFFFF is followed
// by 1.
std::uint32_t Mixer::nextGeneration(std::uint32_t generation)
{
    ++generation;
    return generation == 0 ? 1 : generation;
}

Mixer::SoundSlot* Mixer::sound(SlotRef ref)
{
    return const_cast<SoundSlot*>(static_cast<const Mixer*>(this)->sound(ref));
}

// A reference is good only while its slot is alive and carries the same generation. If slot 3 was
// freed at generation 5 and filled again at 6, the old reference {3, 5} yields null instead of the
// new sound. The pointer is for use within the current call, since adding a sound can move the
// table.
const Mixer::SoundSlot* Mixer::sound(SlotRef ref) const
{
    if (ref.generation == 0 || ref.index >= sounds_.size())
    {
        return nullptr;
    }
    const SoundSlot& slot = sounds_[ref.index];
    return slot.alive && slot.generation == ref.generation ? &slot : nullptr;
}

Mixer::GroupSlot* Mixer::group(SlotRef ref)
{
    return const_cast<GroupSlot*>(static_cast<const Mixer*>(this)->group(ref));
}

const Mixer::GroupSlot* Mixer::group(SlotRef ref) const
{
    if (ref.generation == 0 || ref.index >= groups_.size())
    {
        return nullptr;
    }
    const GroupSlot& slot = groups_[ref.index];
    return slot.alive && slot.generation == ref.generation ? &slot : nullptr;
}

Mixer::ChannelSlot* Mixer::channel(SlotRef ref)
{
    return const_cast<ChannelSlot*>(static_cast<const Mixer*>(this)->channel(ref));
}

// Tests active instead of alive, so a channel that plays to its end invalidates its own handles
// without any call from outside.
const Mixer::ChannelSlot* Mixer::channel(SlotRef ref) const
{
    if (ref.generation == 0 || ref.index >= channels_.size())
    {
        return nullptr;
    }
    const ChannelSlot& slot = channels_[ref.index];
    return slot.active && slot.generation == ref.generation ? &slot : nullptr;
}

// ---- sounds

Result Mixer::addSound(PcmData&& pcm, Mode mode, SlotRef* out)
{
    // All checks come before any slot is touched, and pcm is moved from only after they pass, so a
    // refused call leaves the caller's data intact. The sample count check is what lets the mixing
    // loops read frames * channels samples without bounds tests.
    if (out == nullptr || (mode & ~KnownModeBits) != 0 || pcm.frames == 0 || pcm.channels < 1 ||
        pcm.channels > 2 || pcm.samples.size() < static_cast<std::size_t>(pcm.frames) * pcm.channels)
    {
        return Result::InvalidParam;
    }
    std::size_t index = 0;
    while (index < sounds_.size() && sounds_[index].alive)
    {
        ++index;
    }
    if (index == sounds_.size())
    {
        sounds_.emplace_back();
    }
    SoundSlot& slot = sounds_[index];
    // Taken before the reset below, which would wipe the count and let old references match the
    // new sound.
    const std::uint32_t generation = nextGeneration(slot.generation);
    slot = SoundSlot{};
    slot.generation = generation;
    slot.alive = true;
    slot.mode = mode;
    slot.pcm = std::move(pcm);
    // Keeps the loop at least one frame long. mixChannel needs that to make progress after a jump
    // back, and advance divides by the loop length.
    if (slot.pcm.loopStart >= slot.pcm.frames)
    {
        slot.pcm.loopStart = 0;
    }
    *out = SlotRef{static_cast<std::uint32_t>(index), generation};
    return Result::Ok;
}

Result Mixer::releaseSound(SlotRef ref, PcmData* freed)
{
    SoundSlot* slot = sound(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    // Channels refer to the sound by index and read its samples without checking that it is alive,
    // so they must stop before the samples go.
    for (ChannelSlot& c : channels_)
    {
        if (c.active && c.sound == ref.index)
        {
            c.active = false;
        }
    }
    if (freed != nullptr)
    {
        *freed = std::move(slot->pcm);
    }
    // Moving empties the vector but leaves the plain counts as they were; the reset clears those
    // too, and frees the samples when the caller did not take them.
    slot->pcm = PcmData{};
    slot->alive = false;
    return Result::Ok;
}

Result Mixer::soundMode(SlotRef ref, Mode* mode) const
{
    const SoundSlot* slot = sound(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    *mode = slot->mode;
    return Result::Ok;
}

Result Mixer::soundDefaults(SlotRef ref, float* frequency, float* volume, float* pan, int* priority) const
{
    const SoundSlot* slot = sound(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (frequency != nullptr)
    {
        *frequency = slot->frequency;
    }
    if (volume != nullptr)
    {
        *volume = slot->volume;
    }
    if (pan != nullptr)
    {
        *pan = slot->pan;
    }
    if (priority != nullptr)
    {
        *priority = slot->priority;
    }
    return Result::Ok;
}

Result Mixer::setSoundDefaults(SlotRef ref, float frequency, float volume, float pan, int priority)
{
    SoundSlot* slot = sound(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    // Bad numbers are refused, whereas finite ones out of range are clamped below. play copies
    // volume and pan when a channel starts, so a change here reaches later plays only.
    if (!finite(frequency) || frequency <= 0.0f || !finite(volume) || !finite(pan))
    {
        return Result::InvalidParam;
    }
    slot->frequency = frequency;
    slot->volume = std::clamp(volume, 0.0f, 1.0f);
    slot->pan = std::clamp(pan, -1.0f, 1.0f);
    slot->priority = std::clamp(priority, 0, LowestPriority);
    return Result::Ok;
}

Result Mixer::soundDistances(SlotRef ref, float* minDistance, float* maxDistance) const
{
    const SoundSlot* slot = sound(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (minDistance != nullptr)
    {
        *minDistance = slot->minDistance;
    }
    if (maxDistance != nullptr)
    {
        *maxDistance = slot->maxDistance;
    }
    return Result::Ok;
}

Result Mixer::setSoundDistances(SlotRef ref, float minDistance, float maxDistance)
{
    SoundSlot* slot = sound(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    // Equal distances are allowed and give a hard cut-off, which gainsOf handles without dividing.
    // It reads the distances from the sound on each block, so channels already playing follow a
    // change.
    if (!finite(minDistance) || !finite(maxDistance) || minDistance < 0.0f || maxDistance < minDistance)
    {
        return Result::InvalidParam;
    }
    slot->minDistance = minDistance;
    slot->maxDistance = maxDistance;
    return Result::Ok;
}

Result Mixer::soundLength(SlotRef ref, std::uint32_t* frames) const
{
    const SoundSlot* slot = sound(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    *frames = slot->pcm.frames;
    return Result::Ok;
}

// ---- groups

bool Mixer::isWithin(std::uint32_t groupIndex, std::uint32_t ancestor) const
{
    // Attaching refuses cycles; the step limit only guards against a mistake here.
    for (std::size_t steps = 0; steps <= groups_.size(); ++steps)
    {
        // A group counts as within itself. Pausing or stopping a group therefore reaches the
        // channels directly in it, and attachGroup refuses to hang a group below itself.
        if (groupIndex == ancestor)
        {
            return true;
        }
        const int parent = groups_[groupIndex].parent;
        if (parent < 0)
        {
            return false;
        }
        groupIndex = static_cast<std::uint32_t>(parent);
    }
    return false;
}

Result Mixer::addGroup(SlotRef* out)
{
    // The search starts at 1 because slot 0 belongs to the master group. A new group hangs
    // directly below the master until attachGroup moves it.
    std::size_t index = 1;
    while (index < groups_.size() && groups_[index].alive)
    {
        ++index;
    }
    if (index == groups_.size())
    {
        groups_.emplace_back();
    }
    GroupSlot& slot = groups_[index];
    const std::uint32_t generation = nextGeneration(slot.generation);
    slot = GroupSlot{};
    slot.generation = generation;
    slot.alive = true;
    slot.parent = 0;
    *out = SlotRef{static_cast<std::uint32_t>(index), generation};
    return Result::Ok;
}

Result Mixer::releaseGroup(SlotRef ref)
{
    GroupSlot* slot = group(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (ref.index == 0)
    {
        return Result::InvalidParam;
    }
    // What hung below the group carries on under the master group.
    for (ChannelSlot& c : channels_)
    {
        // gainsOf follows c.group without checking that the group is alive, so an index left
        // behind would pick up whatever group fills the slot next.
        if (c.group == ref.index)
        {
            c.group = 0;
        }
    }
    for (GroupSlot& g : groups_)
    {
        if (g.alive && g.parent == static_cast<int>(ref.index))
        {
            g.parent = 0;
        }
    }
    slot->alive = false;
    slot->parent = -1;
    return Result::Ok;
}

Result Mixer::setGroupVolume(SlotRef ref, float volume)
{
    GroupSlot* slot = group(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (!finite(volume))
    {
        return Result::InvalidParam;
    }
    slot->volume = std::clamp(volume, 0.0f, 1.0f);
    return Result::Ok;
}

Result Mixer::groupVolume(SlotRef ref, float* volume) const
{
    const GroupSlot* slot = group(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    *volume = slot->volume;
    return Result::Ok;
}

Result Mixer::setGroupMute(SlotRef ref, bool mute)
{
    GroupSlot* slot = group(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    slot->mute = mute;
    return Result::Ok;
}

Result Mixer::groupMute(SlotRef ref, bool* mute) const
{
    const GroupSlot* slot = group(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    *mute = slot->mute;
    return Result::Ok;
}

Result Mixer::setGroupPaused(SlotRef ref, bool paused)
{
    GroupSlot* slot = group(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    // Only the channels below the group now are touched; later ones start as they are asked to.
    slot->paused = paused;
    // Sets a flag apart from ownPaused, so resuming a group does not start a channel that was
    // paused by itself. With nested groups the last call wins: resuming an outer group also clears
    // the flag of channels in an inner one.
    for (ChannelSlot& c : channels_)
    {
        if (c.active && isWithin(c.group, ref.index))
        {
            c.groupPaused = paused;
        }
    }
    return Result::Ok;
}

Result Mixer::groupPaused(SlotRef ref, bool* paused) const
{
    const GroupSlot* slot = group(ref);
    if (slot == nullptr)
    {
        return Result::InvalidHandle;
    }
    *paused = slot->paused;
    return Result::Ok;
}

Result Mixer::stopGroup(SlotRef ref)
{
    if (group(ref) == nullptr)
    {
        return Result::InvalidHandle;
    }
    for (ChannelSlot& c : channels_)
    {
        if (c.active && isWithin(c.group, ref.index))
        {
            c.active = false;
        }
    }
    return Result::Ok;
}

Result Mixer::attachGroup(SlotRef parentRef, SlotRef childRef)
{
    if (group(parentRef) == nullptr || group(childRef) == nullptr)
    {
        return Result::InvalidHandle;
    }
    // The master stays the root, and a group may not end up below itself.
    if (childRef.index == 0 || isWithin(parentRef.index, childRef.index))
    {
        return Result::InvalidParam;
    }
    // Only the child's own link changes; the groups and channels below it follow because they
    // still point to it. Refusing cycles above is what makes the walks up to the master end.
    groups_[childRef.index].parent = static_cast<int>(parentRef.index);
    return Result::Ok;
}

// ---- channels

Result Mixer::play(SlotRef soundRef, bool paused, SlotRef* out)
{
    const SoundSlot* s = sound(soundRef);
    if (s == nullptr)
    {
        return Result::InvalidHandle;
    }
    std::size_t index = 0;
    // Takes the first idle channel and does not cut off a playing one, so a full table gives
    // NoFreeChannel.
    while (index < channels_.size() && channels_[index].active)
    {
        ++index;
    }
    if (index == channels_.size())
    {
        return Result::NoFreeChannel;
    }
    ChannelSlot& c = channels_[index];
    const std::uint32_t generation = nextGeneration(c.generation);
    c = ChannelSlot{};
    c.generation = generation;
    c.active = true;
    c.sound = soundRef.index;
    c.group = 0;
    // Mode, volume and pan become the channel's own copies, which is why setChannelMode can change
    // one play without touching the sound or its other channels.
    c.mode = s->mode;
    c.ownPaused = paused;
    c.volume = s->volume;
    c.pan = s->pan;
    *out = SlotRef{static_cast<std::uint32_t>(index), generation};
    return Result::Ok;
}

Result Mixer::channelMode(SlotRef ref, Mode* mode) const
{
    const ChannelSlot* c = channel(ref);
    if (c == nullptr)
    {
        return Result::InvalidHandle;
    }
    *mode = c->mode;
    return Result::Ok;
}

Result Mixer::setChannelMode(SlotRef ref, Mode mode)
{
    ChannelSlot* c = channel(ref);
    if (c == nullptr)
    {
        return Result::InvalidHandle;
    }
    if ((mode & ~KnownModeBits) != 0)
    {
        return Result::InvalidParam;
    }
    // Read afresh on each block. Clearing LoopNormal lets a looping channel run on to the end of
    // its samples and then finish.
    c->mode = mode;
    return Result::Ok;
}

Result Mixer::setChannel3D(SlotRef ref, const Vec3* position, const Vec3* velocity)
{
    ChannelSlot* c = channel(ref);
    if (c == nullptr)
    {
        return Result::InvalidHandle;
    }
    if ((position != nullptr && !finite(*position)) || (velocity != nullptr && !finite(*velocity)))
    {
        return Result::InvalidParam;
    }
    if (position != nullptr)
    {
        c->position = *position;
    }
    if (velocity != nullptr)
    {
        c->velocity = *velocity;
    }
    return Result::Ok;
}

Result Mixer::setChannelGroup(SlotRef channelRef, SlotRef groupRef)
{
    ChannelSlot* c = channel(channelRef);
    if (c == nullptr || group(groupRef) == nullptr)
    {
        return Result::InvalidHandle;
    }
    // Volume and mute of the new group apply from the next block. The channel's pause flags stay
    // as they are, even if the new group was paused.
    c->group = groupRef.index;
    return Result::Ok;
}

Result Mixer::setChannelPaused(SlotRef ref, bool paused)
{
    ChannelSlot* c = channel(ref);
    if (c == nullptr)
    {
        return Result::InvalidHandle;
    }
    c->ownPaused = paused;
    // Resuming a channel also lifts a pause that came from its group, so it sounds at once.
    // Pausing leaves the group flag alone, and channelPaused reports true if either is set.
    if (!paused)
    {
        c->groupPaused = false;
    }
    return Result::Ok;
}

Result Mixer::channelPaused(SlotRef ref, bool* paused) const
{
    const ChannelSlot* c = channel(ref);
    if (c == nullptr)
    {
        return Result::InvalidHandle;
    }
    *paused = c->ownPaused || c->groupPaused;
    return Result::Ok;
}

Result Mixer::channelPlaying(SlotRef ref, bool* playing) const
{
    const ChannelSlot* c = channel(ref);
    if (c == nullptr)
    {
        // A finished or stopped channel ends here too; the caller's *playing is not written, so
        // Channel::isPlaying stores false beforehand.
        return Result::InvalidHandle;
    }
    *playing = true;
    return Result::Ok;
}

Result Mixer::stopChannel(SlotRef ref)
{
    ChannelSlot* c = channel(ref);
    if (c == nullptr)
    {
        return Result::InvalidHandle;
    }
    c->active = false;
    return Result::Ok;
}

// ---- listener and 3D settings

Result Mixer::setListener(const Vec3* position, const Vec3* velocity, const Vec3* forward, const Vec3* up)
{
    // All vectors are checked before any is stored, so a refused call does not leave the listener
    // half updated. A null pointer keeps the old value.
    for (const Vec3* v : {position, velocity, forward, up})
    {
        if (v != nullptr && !finite(*v))
        {
            return Result::InvalidParam;
        }
    }
    if (position != nullptr)
    {
        listener_.position = *position;
    }
    if (velocity != nullptr)
    {
        listener_.velocity = *velocity;
    }
    if (forward != nullptr)
    {
        listener_.forward = *forward;
    }
    if (up != nullptr)
    {
        listener_.up = *up;
    }
    return Result::Ok;
}

Result Mixer::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    if (!finite(dopplerScale) || !finite(distanceFactor) || !finite(rolloffScale) || dopplerScale < 0.0f ||
        distanceFactor <= 0.0f || rolloffScale < 0.0f)
    {
        return Result::InvalidParam;
    }
    // Kept for the caller: roll-off is linear, which neither scale changes, and there is no Doppler.
    dopplerScale_ = dopplerScale;
    distanceFactor_ = distanceFactor;
    rolloffScale_ = rolloffScale;
    return Result::Ok;
}

void Mixer::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const
{
    if (dopplerScale != nullptr)
    {
        *dopplerScale = dopplerScale_;
    }
    if (distanceFactor != nullptr)
    {
        *distanceFactor = distanceFactor_;
    }
    if (rolloffScale != nullptr)
    {
        *rolloffScale = rolloffScale_;
    }
}

// ---- mixing

Gains Mixer::gainsOf(const ChannelSlot& c, const Vec3& right) const
{
    // Multiplies the channel's volume with each group up to the master: 0.8 in a group at 0.5
    // below a master at 0.5 gives 0.2. One muted group on the way makes the product 0.
    float volume = c.volume;
    std::uint32_t g = c.group;
    for (std::size_t steps = 0; steps <= groups_.size(); ++steps)
    {
        const GroupSlot& slot = groups_[g];
        volume *= slot.mute ? 0.0f : slot.volume;
        if (slot.parent < 0)
        {
            break;
        }
        g = static_cast<std::uint32_t>(slot.parent);
    }
    if ((c.mode & Mode3D) == 0)
    {
        return balance(volume, c.pan);
    }

    const SoundSlot& s = sounds_[c.sound];
    const bool headRelative = (c.mode & HeadRelative3D) != 0;
    const Vec3 offset = headRelative ? c.position : minus(c.position, listener_.position);
    const float distance = length(offset);
    float attenuation = 1.0f;
    // Testing the far limit first means the division below runs only when maxDistance is greater
    // than minDistance. When both are equal, a channel exactly at that distance still plays at
    // full gain and one beyond it is silent.
    if (distance >= s.maxDistance)
    {
        attenuation = distance <= s.minDistance ? 1.0f : 0.0f;
    }
    else if (distance > s.minDistance)
    {
        // Linear fall from 1 to 0: with limits of 10 and 110, a distance of 60 gives 1 - 50 / 100
        // = 0.5.
        attenuation = 1.0f - (distance - s.minDistance) / (s.maxDistance - s.minDistance);
    }
    // The pan is the sideways share of the offset, from -1 at the far left to 1 at the far right.
    // A sound straight ahead or behind gets 0, and so does one at the listener's own position.
    float pan = 0.0f;
    if (distance > NearZero)
    {
        // Head-relative positions are already in the listener's frame, where +x is right.
        pan = (headRelative ? offset.x : dot(offset, right)) / distance;
    }
    return balance(volume * attenuation, pan);
}

void Mixer::mixChannel(ChannelSlot& c, float* accumulator, std::uint32_t frames, Gains target)
{
    const PcmData& pcm = sounds_[c.sound].pcm;
    // A fresh channel starts right at its target gain, so the attack of the sound is not faded in.
    // Later blocks start from the gains the last one ended on.
    const Gains from = c.fresh ? target : Gains{c.gainLeft, c.gainRight};
    c.fresh = false;
    c.gainLeft = target.left;
    c.gainRight = target.right;
    const bool ramping = from.left != target.left || from.right != target.right;
    // Limited to the block so that the ramp always finishes within it; otherwise the gains stored
    // above would not be those last heard.
    const std::uint32_t ramp = ramping ? std::min(frames, RampFrames) : 0;
    // A silent channel skips the sample work but still moves on, so it is at the right place when
    // it becomes audible again. A fade down to 0 counts as ramping and is still mixed.
    const bool silent = !ramping && target.left == 0.0f && target.right == 0.0f;
    const bool loop = (c.mode & LoopNormal) != 0;

    std::uint32_t done = 0;
    while (done < frames)
    {
        // Each pass stops at the end of the samples. With 1000 frames, loopStart 200 and a
        // position of 900, a block of 1024 is filled by passes of 100, 800 and 124, leaving the
        // position at 324. A ramp of 128 would take 100 frames from the first pass and 28 from the
        // second.
        const std::uint32_t take = std::min(frames - done, pcm.frames - c.frame);
        if (!silent)
        {
            const std::int16_t* in = pcm.samples.data() + static_cast<std::size_t>(c.frame) * pcm.channels;
            float* out = accumulator + static_cast<std::size_t>(done) * OutputChannels;
            std::uint32_t ramped = done < ramp ? std::min(take, ramp - done) : 0;
            if (ramped > 0)
            {
                accumulateRamp(out, in, pcm.channels, ramped, done, ramp, from.left, from.right, target.left,
                               target.right);
            }
            accumulate(out + ramped * OutputChannels, in + static_cast<std::size_t>(ramped) * pcm.channels,
                       pcm.channels, take - ramped, target.left, target.right);
        }
        c.frame += take;
        done += take;
        if (c.frame >= pcm.frames)
        {
            if (!loop)
            {
                // The rest of the block keeps what other channels put there, and the slot is free
                // for play from now on.
                c.active = false;
                return;
            }
            c.frame = pcm.loopStart;
        }
    }
}

void Mixer::mix(std::int16_t* out, std::uint32_t frames)
{
    if (out == nullptr)
    {
        return;
    }
    // With up (0, 1, 0) and forward (0, 0, 1) this gives (1, 0, 0), so +x is right. The inputs
    // need not have unit length. If they are parallel or zero, right becomes the zero vector and
    // world-positioned sounds play centred.
    Vec3 right = cross(listener_.up, listener_.forward);
    const float rightLength = length(right);
    right = rightLength > NearZero ? Vec3{right.x / rightLength, right.y / rightLength, right.z / rightLength}
                                   : Vec3{};

    while (frames > 0)
    {
        const std::uint32_t block = std::min(frames, BlockFrames);
        float* acc = accumulator_.data();
        std::fill(acc, acc + block * OutputChannels, 0.0f);
        for (ChannelSlot& c : channels_)
        {
            // A paused channel is left out entirely, so it keeps both its position and its last
            // gains.
            if (c.active && !c.ownPaused && !c.groupPaused)
            {
                mixChannel(c, acc, block, gainsOf(c, right));
            }
        }
        for (std::uint32_t i = 0; i < block * OutputChannels; ++i)
        {
            // Clamped only after all channels are summed: two samples of 20000 make 40000 and come
            // out as 32767 instead of wrapping to a negative value.
            out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(acc[i], -32768.0f, 32767.0f)));
        }
        out += block * OutputChannels;
        frames -= block;
    }
}

// Moves positions as mix would, looping or ending channels, but leaves gains untouched. Paused
// channels stay where they are.
void Mixer::advance(std::uint64_t frames)
{
    for (ChannelSlot& c : channels_)
    {
        if (!c.active || c.ownPaused || c.groupPaused)
        {
            continue;
        }
        const PcmData& pcm = sounds_[c.sound].pcm;
        const bool loop = (c.mode & LoopNormal) != 0;
        std::uint64_t remaining = frames;
        while (remaining > 0)
        {
            const std::uint32_t left = pcm.frames - c.frame;
            // Strictly less, so a channel that lands exactly on its last frame's end finishes or
            // jumps back here, just as in mixChannel.
            if (remaining < left)
            {
                c.frame += static_cast<std::uint32_t>(remaining);
                break;
            }
            remaining -= left;
            if (!loop)
            {
                c.active = false;
                break;
            }
            c.frame = pcm.loopStart;
            // Whole loops change nothing, so they are dropped at once instead of being stepped
            // through. With 1000 frames, loopStart 200 and a position of 900, advancing by 5000
            // leaves 4900 after the first jump; 4900 % 800 = 100, so the position ends at 300.
            remaining %= pcm.frames - pcm.loopStart;
        }
    }
}

} // namespace Tamrik::Snd

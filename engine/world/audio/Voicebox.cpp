/*
 * Plays named sounds through SoundSystem and keeps the resulting channels at the owner's Transform
 * position. Play stores each channel it starts, Update moves those still playing and drops the
 * ended ones, and StopAll stops and forgets them all. Without a Transform, Play starts nothing.
 */
#include "engine/world/audio/Voicebox.h"

#include "engine/core/GameObject.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/base/Transform.h"

namespace Tamrik
{

namespace
{

bool IsPlaying(const Snd::Channel& channel)
{
    bool playing = false;
    channel.isPlaying(&playing);
    return playing;
}

// Depth is flattened: an object at (3, 4, 1) sounds from (3, 4, 0).
void PlaceAt(const Snd::Channel& channel, const Vector3& position)
{
    const Snd::Vec3 place{position.x, position.y, 0.0f};
    const Snd::Vec3 still;
    channel.set3DAttributes(&place, &still);
}

} // namespace

TAMRIK_DEFINE_BINDINGS(Voicebox)

void Voicebox::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<Voicebox>(table);
}

Voicebox::~Voicebox() = default;

void Voicebox::Serialize(SerializerBase*) {}

IComponent* Voicebox::Clone() const
{
    Voicebox* copy = new Voicebox();
    copy->serialized_ = serialized_;
    return copy;
}

const Transform* Voicebox::OwnerTransform() const
{
    return owner_ != nullptr ? owner_->GetComponent<Transform>(Transform::kTypeId) : nullptr;
}

void Voicebox::Play(const std::string& name, bool onlyInRange)
{
    const Transform* transform = OwnerTransform();
    if (transform == nullptr)
    {
        return;
    }
    const Vector3& position = transform->GetPosition();
    const Snd::Channel channel = SoundSystem::PlaySoundAt(name, onlyInRange ? &position : nullptr);
    if (!channel)
    {
        return;
    }
    // The channel arrives paused, so it is placed before it is unpaused and its first audible
    // moment already comes from the object.
    PlaceAt(channel, position);
    channels_.push_back(channel);
    channel.setPaused(false);
}

void Voicebox::StopAll()
{
    // Handles stay safe once the sound layer is gone, so this may run after shutdown.
    for (const Snd::Channel& channel : channels_)
    {
        channel.stop();
    }
    channels_.clear();
}

void Voicebox::Update()
{
    if (channels_.empty())
    {
        return;
    }
    const Transform* transform = OwnerTransform();
    size_t i = 0;
    while (i < channels_.size())
    {
        if (!IsPlaying(channels_[i]))
        {
            // The last channel fills the gap and i stays put, so the moved one is tested too: [A,
            // B, C] with A ended becomes [C, B], and C is next.
            channels_[i] = channels_.back();
            channels_.pop_back();
            continue;
        }
        if (transform != nullptr)
        {
            PlaceAt(channels_[i], transform->GetPosition());
        }
        ++i;
    }
}

bool Voicebox::HasChannels() const
{
    // Ended channels can linger here until the next Update, so a non-empty list alone proves
    // nothing.
    for (const Snd::Channel& channel : channels_)
    {
        if (IsPlaying(channel))
        {
            return true;
        }
    }
    return false;
}

} // namespace Tamrik

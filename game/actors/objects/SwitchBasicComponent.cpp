/*
 * Shows a switch's state as an animation and marks its changes with a sound. Initialize has to run
 * first: it finds the source and sink on the same object and turns the animation names into the
 * pointers both handlers use. OnLevelLoaded then ties the sink to the source and shows the
 * starting state silently, and OnSwitchFlipped follows later changes. lastState_ links the two
 * handlers, so that a repeated state makes no sound.
 */
#include "game/actors/objects/SwitchBasicComponent.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/objects/SwitchSinkComponent.h"
#include "game/actors/objects/SwitchSourceComponent.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

namespace
{
const char* const kOnAnimKey = "switch-basic-on-anim";
const char* const kOffAnimKey = "switch-basic-off-anim";
const char* const kOnSoundKey = "switch-basic-on-sound";
const char* const kOffSoundKey = "switch-basic-off-sound";
const char* const kReverseKey = "switch-basic-reverse";
const char* const kDefaultOnAnim = RequireFile("switch-basic-on.anim");
const char* const kDefaultOffAnim = RequireFile("switch-basic-off.anim");
const char* const kDefaultSound = RequireSound("switch-basic-flip.xm");

// Fills only an empty name, so a value from the properties or the serializer is kept.
void FallBack(std::string& value, const char* fallBack)
{
    if (value.empty())
    {
        value = fallBack;
    }
}
} // namespace

TAMRIK_DEFINE_BINDINGS(SwitchBasicComponent)

void SwitchBasicComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<SwitchBasicComponent>(table);
    table.Bind<SwitchBasicComponent>(Events::kOnSwitchFlipped, &SwitchBasicComponent::OnSwitchFlipped);
    table.Bind<SwitchBasicComponent>(Events::kOnLevelLoaded, &SwitchBasicComponent::OnLevelLoaded);
}

SwitchBasicComponent::~SwitchBasicComponent() = default;

void SwitchBasicComponent::Initialize(EngineCore* core)
{
    core_ = core;
    if (owner_)
    {
        source_ = owner_->GetComponent<SwitchSourceComponent>(SwitchSourceComponent::kTypeId);
        sink_ = owner_->GetComponent<SwitchSinkComponent>(SwitchSinkComponent::kTypeId);
    }
    const PropertiesComponent* properties =
        owner_ ? owner_->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId) : nullptr;
    if (properties)
    {
        properties->TryGetString(kOffAnimKey, offAnimationName);
        properties->TryGetString(kOnAnimKey, onAnimationName);
        properties->TryGetString(kOffSoundKey, offSound);
        properties->TryGetString(kOnSoundKey, onSound);
        // Unlike the strings, reverse is reset when the properties lack its key. It keeps its
        // earlier value only when the object has no properties component at all.
        if (!properties->TryGetBool(kReverseKey, reverse))
        {
            reverse = false;
        }
    }
    // An empty name means the default from here on, so leaving a sound blank does not silence the
    // switch.
    FallBack(offAnimationName, kDefaultOffAnim);
    FallBack(onAnimationName, kDefaultOnAnim);
    FallBack(offSound, kDefaultSound);
    FallBack(onSound, kDefaultSound);
    // Resolved once, so changing a name later has no effect until Initialize runs again.
    offAnimation_ = RenderResources::GetAnimation(offAnimationName);
    onAnimation_ = RenderResources::GetAnimation(onAnimationName);
}

void SwitchBasicComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, kOnAnimKey, onAnimationName);
    SerializeField(serializer, kOffAnimKey, offAnimationName);
    SerializeField(serializer, kOnSoundKey, onSound);
    SerializeField(serializer, kOffSoundKey, offSound);
    SerializeField(serializer, kReverseKey, reverse);
}

IComponent* SwitchBasicComponent::Clone() const
{
    // Initialize assigns source and sink only when there is an owner, so copied pointers could go
    // on leading to the original object's components.
    SwitchBasicComponent* copy = new SwitchBasicComponent(*this);
    // Found again on the new object.
    copy->source_ = nullptr;
    copy->sink_ = nullptr;
    return copy;
}

void SwitchBasicComponent::OnLevelLoaded()
{
    // Without its source the display has no state to follow.
    if (!source_)
    {
        return;
    }
    if (sink_)
    {
        sink_->SetSingleSource(source_->id);
    }
    const bool state = source_->switched;
    if (Sprite* sprite = owner_ ? owner_->GetComponent<Sprite>(Sprite::kTypeId) : nullptr)
    {
        // With reverse false, a state of false equals it and gives the off animation, while true
        // gives the on animation. With reverse true the two swap.
        sprite->SetAnimation(state == reverse ? offAnimation_ : onAnimation_);
    }
    // Recorded so that a first flip event that merely repeats the loaded state stays silent.
    lastState_ = state;
}

void SwitchBasicComponent::OnSwitchFlipped(GSlotMapKey /*source*/, bool state)
{
    Sprite* sprite = owner_ ? owner_->GetComponent<Sprite>(Sprite::kTypeId) : nullptr;
    if (!sprite)
    {
        // Without a sprite there is no sound either, and lastState_ stays as it was.
        return;
    }
    // Taken before lastState_ is updated below. A repeated state sets the animation again but
    // plays nothing.
    const bool changed = state != lastState_;
    if (state == reverse)
    {
        sprite->SetAnimation(offAnimation_);
        if (changed && !offSound.empty())
        {
            SoundSystem::PlaySound(offSound);
        }
    }
    else
    {
        sprite->SetAnimation(onAnimation_);
        if (changed && !onSound.empty())
        {
            SoundSystem::PlaySound(onSound);
        }
    }
    lastState_ = state;
}

} // namespace Morv

/*
 * Starts a sound or music track on activation and can wrap it in a pushed sound state. The flag
 * pushed_ links the two halves of OnUiActivate: activation records whether it pushed, and
 * deactivation pops only if it did.
 */
#include "engine/ui/handlers/UiActivateSoundHandler.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiElement.h"
#include "engine/world/audio/SoundSystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiActivateSoundHandler)

void UiActivateSoundHandler::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiActivateSoundHandler>(UiEventName::Activate, &UiActivateSoundHandler::OnUiActivate);
}

void UiActivateSoundHandler::Initialize(UiElement* owner)
{
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(UiEventName::Activate, this);
    }
    pushed_ = false;
}

void UiActivateSoundHandler::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "sound", sound_);
    SerializeField(serializer, "background", background_);
    SerializeField(serializer, "use-sound-state", useSoundState_);
}

void UiActivateSoundHandler::CopyFrom(const UiActivateSoundHandler& source)
{
    // The pushed flag is left out, as a copy has pushed nothing itself.
    sound_ = source.sound_;
    background_ = source.background_;
    useSoundState_ = source.useSoundState_;
}

void UiActivateSoundHandler::OnUiActivate(bool active)
{
    if (!active)
    {
        // Pushed stays set: a second deactivation pops again.
        if (pushed_)
        {
            SoundSystem::PopSoundState();
        }
        return;
    }
    const SoundSystem* sound = SoundSystem::GetInstance();
    // Compared before the push and the play below, while the name is still that of the earlier
    // music. If "theme" is already playing and sound_ is "theme", nothing is pushed, so
    // deactivation pops nothing.
    const bool same = background_ && sound != nullptr && sound->GetMusicName() == sound_;
    pushed_ = false;
    if (useSoundState_ && !same)
    {
        // Pushed before playing, so that the new sound starts inside the new state.
        SoundSystem::PushSoundState();
        pushed_ = true;
    }
    if (background_)
    {
        SoundSystem::PlayMusic(sound_);
    }
    else
    {
        SoundSystem::PlaySound(sound_);
    }
}

} // namespace Tamrik

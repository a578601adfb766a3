#pragma once

#include "engine/ui/UiEventHandlerFactory.h"

#include <string>

namespace Tamrik
{

// Plays a sound or a music track when its owner is activated; with "use-sound-state" it
// silences what played before (a pushed sound state) and restores it on deactivation.
class UiActivateSoundHandler
    : public UiGenericProvider<UiActivateSoundHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // "OnUiActivate" of the owner; nothing pushed yet.
    void Initialize(UiElement* owner) override;
    // "sound", "background", "use-sound-state".
    void Serialize(SerializerBase* serializer) override;
    void CopyFrom(const UiActivateSoundHandler& source);

    void OnUiActivate(bool active);

    const std::string& GetSound() const { return sound_; }
    bool IsBackground() const { return background_; }
    bool UsesSoundState() const { return useSoundState_; }
    bool HasPushed() const { return pushed_; }

private:
    std::string sound_;
    bool background_ = true;
    bool useSoundState_ = false;
    bool pushed_ = false;
};

} // namespace Tamrik

#pragma once

#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/handlers/NavigateAction.h"

namespace Tamrik
{

// Requests a scene change whenever its owner is activated.
class UiActivateNavigateHandler
    : public UiGenericProvider<UiActivateNavigateHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // "OnUiActivate" of the owner.
    void Initialize(UiElement* owner) override;
    // "on-activate" (a navigate action).
    void Serialize(SerializerBase* serializer) override;
    void CopyFrom(const UiActivateNavigateHandler& source);

    // Activation executes the action; deactivation does nothing.
    void OnUiActivate(bool active);

    const NavigateAction& GetOnActivate() const { return onActivate_; }

private:
    NavigateAction onActivate_;
    UiElement* owner_ = nullptr; // dies with it
};

} // namespace Tamrik

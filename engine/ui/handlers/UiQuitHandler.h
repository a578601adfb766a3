#pragma once

#include "engine/ui/UiEventHandlerFactory.h"

namespace Tamrik
{

// Ends the program when its owner is activated: the frame in progress finishes, then the
// engine shuts down.
class UiQuitHandler : public UiGenericProvider<UiQuitHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // "OnUiActivate" of the owner.
    void Initialize(UiElement* owner) override;
    void Serialize(SerializerBase*) override {}

    // Activation clears the engine core's running flag; deactivation does nothing.
    void OnUiActivate(bool active);
};

} // namespace Tamrik

#pragma once

#include "engine/ui/UiEventHandlerFactory.h"

namespace Tamrik
{

// Shows the mouse as soon as a scene carrying it is made; reacts to nothing else.
class UiMainMenuHandler
    : public UiGenericProvider<UiMainMenuHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    // An empty table: the handler binds nothing.
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // Sets the UI system's mouse-visible flag.
    void Initialize(UiElement* owner) override;
    void Serialize(SerializerBase*) override {}
};

} // namespace Tamrik

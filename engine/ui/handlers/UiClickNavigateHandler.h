#pragma once

#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/handlers/NavigateAction.h"

namespace Tamrik
{

struct UiEventArgs;

// Requests a scene change when its owner is clicked (buttons send "OnUiMouseClick") or,
// with "require-click" false, as soon as it is pressed (scenes and the window family send
// "OnUiMouseDown").
class UiClickNavigateHandler
    : public UiGenericProvider<UiClickNavigateHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // "OnUiMouseClick" of the owner when a click is required, else "OnUiMouseDown".
    void Initialize(UiElement* owner) override;
    // "on-click" (a navigate action) and "require-click".
    void Serialize(SerializerBase* serializer) override;
    void CopyFrom(const UiClickNavigateHandler& source);

    // Bound to both names.
    void OnClick(UiElement* sender, UiEventArgs* args);

    const NavigateAction& GetOnClick() const { return onClick_; }
    bool IsClickRequired() const { return requireClick_; }

private:
    NavigateAction onClick_;
    bool requireClick_ = true;
    UiElement* owner_ = nullptr; // dies with it
};

} // namespace Tamrik

/*
 * Runs a stored scene request when the owner is clicked or pressed. The requireClick_ flag selects
 * one of the two events at Initialize, and both lead to OnClick.
 */
#include "engine/ui/handlers/UiClickNavigateHandler.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiElement.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiClickNavigateHandler)

void UiClickNavigateHandler::RegisterBindings(ClassBindings& table)
{
    // The table belongs to the class while the choice of event belongs to the instance, so both
    // names must be bound.
    table.Bind<UiClickNavigateHandler>(UiEventName::MouseClick, &UiClickNavigateHandler::OnClick);
    table.Bind<UiClickNavigateHandler>(UiEventName::MouseDown, &UiClickNavigateHandler::OnClick);
}

void UiClickNavigateHandler::Initialize(UiElement* owner)
{
    owner_ = owner;
    if (owner != nullptr)
    {
        // The flag is read once, here: Serialize or CopyFrom must come first, and a later change
        // does not move the subscription.
        owner->GetEvents().Subscribe(requireClick_ ? UiEventName::MouseClick : UiEventName::MouseDown, this);
    }
}

void UiClickNavigateHandler::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    if (serializer->Enter("on-click"))
    {
        onClick_.Serialize(serializer);
        serializer->Leave();
    }
    SerializeField(serializer, "require-click", requireClick_);
}

void UiClickNavigateHandler::CopyFrom(const UiClickNavigateHandler& source)
{
    onClick_ = source.onClick_;
    requireClick_ = source.requireClick_;
}

void UiClickNavigateHandler::OnClick(UiElement*, UiEventArgs*)
{
    onClick_.Execute(owner_);
}

} // namespace Tamrik

/*
 * Runs a stored scene request when the owner becomes active. Serialize or CopyFrom supplies the
 * request, Initialize supplies the owner and the subscription, and OnUiActivate joins the two.
 */
#include "engine/ui/handlers/UiActivateNavigateHandler.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiElement.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiActivateNavigateHandler)

void UiActivateNavigateHandler::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiActivateNavigateHandler>(UiEventName::Activate, &UiActivateNavigateHandler::OnUiActivate);
}

void UiActivateNavigateHandler::Initialize(UiElement* owner)
{
    // Kept for Execute: with an owner, a pop closes the scene holding it instead of popping
    // whatever is on top.
    owner_ = owner;
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(UiEventName::Activate, this);
    }
}

void UiActivateNavigateHandler::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    if (serializer->Enter("on-activate"))
    {
        onActivate_.Serialize(serializer);
        serializer->Leave();
    }
}

void UiActivateNavigateHandler::CopyFrom(const UiActivateNavigateHandler& source)
{
    // The owner is not copied; a copy gets its own from Initialize.
    onActivate_ = source.onActivate_;
}

void UiActivateNavigateHandler::OnUiActivate(bool active)
{
    if (active)
    {
        onActivate_.Execute(owner_);
    }
}

} // namespace Tamrik

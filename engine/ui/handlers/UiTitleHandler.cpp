/*
 * Answers a key or mouse press on its owner with a request to push one scene, whose name comes
 * from Serialize or CopyFrom.
 */
#include "engine/ui/handlers/UiTitleHandler.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiTitleHandler)

void UiTitleHandler::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiTitleHandler>(UiEventName::KeyDown, &UiTitleHandler::OnPress);
    table.Bind<UiTitleHandler>(UiEventName::MouseDown, &UiTitleHandler::OnPress);
}

void UiTitleHandler::Initialize(UiElement* owner)
{
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(UiEventName::KeyDown, this);
        owner->GetEvents().Subscribe(UiEventName::MouseDown, this);
    }
}

void UiTitleHandler::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "next-scene", nextScene_);
}

// Subscriptions are not copied, so the copy needs its own Initialize.
void UiTitleHandler::CopyFrom(const UiTitleHandler& source)
{
    nextScene_ = source.nextScene_;
}

// Neither argument is looked at, so it makes no difference which key or button was pressed.
void UiTitleHandler::OnPress(UiElement*, UiEventArgs*)
{
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->RequestPush(nextScene_);
    }
}

} // namespace Tamrik

/*
 * Turns arrow and Escape presses on its owner into goto requests for the scene names that
 * Serialize reads. Initialize subscribes under the event name that RegisterBindings ties to
 * OnUiKeyDown, and the two have to agree. Nothing but the names is kept, so each press is judged
 * alone.
 */
#include "engine/ui/handlers/UiSlideHandler.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiSlideHandler)

void UiSlideHandler::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiSlideHandler>(UiEventName::KeyDown, &UiSlideHandler::OnUiKeyDown);
}

void UiSlideHandler::Initialize(UiElement* owner)
{
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(UiEventName::KeyDown, this);
    }
}

void UiSlideHandler::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "next-scene", nextScene_);
    SerializeField(serializer, "prev-scene", prevScene_);
    SerializeField(serializer, "quit-scene", quitScene_);
}

// The subscription is not copied; a copy needs its own Initialize to receive keys.
void UiSlideHandler::CopyFrom(const UiSlideHandler& source)
{
    nextScene_ = source.nextScene_;
    prevScene_ = source.prevScene_;
    quitScene_ = source.quitScene_;
}

void UiSlideHandler::OnUiKeyDown(UiElement*, UiEventArgs* args)
{
    UiSystem* ui = UiSystem::GetInstance();
    if (ui == nullptr || args == nullptr)
    {
        return;
    }
    switch (args->key)
    {
    case kEscape:
        // Here an empty name sends no request, so Escape without a quit scene leaves a pending
        // goto standing.
        if (!quitScene_.empty())
        {
            ui->RequestGoto(quitScene_);
        }
        break;
    case kKeyUp:
    case kKeyLeft:
        ui->RequestGoto(prevScene_);
        break;
    case kKeyDown:
    case kKeyRight:
        ui->RequestGoto(nextScene_);
        break;
    default:
        break;
    }
}

} // namespace Tamrik

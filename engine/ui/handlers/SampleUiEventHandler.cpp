/*
 * Shows the life of an event handler: bind methods to event names, subscribe to the owner, read
 * fields, and clean up. The mouse methods are empty. The timer is the one piece of changing state:
 * its id is kept in timerId_ so that Uninitialize and the destructor can cancel it.
 */
#include "engine/ui/handlers/SampleUiEventHandler.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(SampleUiEventHandler)

void SampleUiEventHandler::RegisterBindings(ClassBindings& table)
{
    // Binding makes a method callable by name; the mouse events also need the subscriptions made
    // in Initialize. The timer event has none there, since AddTimer is given the handler itself.
    table.Bind<SampleUiEventHandler>(UiEventName::MouseEnter, &SampleUiEventHandler::OnUiMouseEnter);
    table.Bind<SampleUiEventHandler>(UiEventName::MouseLeave, &SampleUiEventHandler::OnUiMouseLeave);
    table.Bind<SampleUiEventHandler>(UiEventName::MouseClick, &SampleUiEventHandler::OnUiMouseClick);
    table.Bind<SampleUiEventHandler>(UiEventName::TimerExpired, &SampleUiEventHandler::OnUiTimerExpired);
}

SampleUiEventHandler::~SampleUiEventHandler()
{
    // Covers a handler destroyed without Uninitialize, so the UI system is not left with a timer
    // for a dead object.
    CancelTimer();
}

void SampleUiEventHandler::Initialize(UiElement* owner)
{
    if (owner == nullptr)
    {
        return;
    }
    owner->GetEvents().Subscribe(UiEventName::MouseEnter, this);
    owner->GetEvents().Subscribe(UiEventName::MouseLeave, this);
    owner->GetEvents().Subscribe(UiEventName::MouseClick, this);
}

void SampleUiEventHandler::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "element-type", elementType_);
    SerializeField(serializer, "delay", delay_);
}

void SampleUiEventHandler::Uninitialize()
{
    CancelTimer();
}

void SampleUiEventHandler::CopyFrom(const SampleUiEventHandler& source)
{
    elementType_ = source.elementType_;
}

void SampleUiEventHandler::OnUiMouseEnter(UiElement*, UiEventArgs*) {}

void SampleUiEventHandler::OnUiMouseLeave(UiElement*, UiEventArgs*) {}

void SampleUiEventHandler::OnUiMouseClick(UiElement*, UiEventArgs*) {}

void SampleUiEventHandler::OnUiTimerExpired(int)
{
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        // The new id replaces the expired one, so a later cancel reaches the timer now running.
        timerId_ = ui->AddTimer(delay_, this);
    }
}

void SampleUiEventHandler::CancelTimer()
{
    // Zero stands for no timer, which makes a second cancel harmless, as when the destructor
    // follows Uninitialize.
    if (timerId_ == 0)
    {
        return;
    }
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->CancelTimer(timerId_);
    }
    timerId_ = 0;
}

} // namespace Tamrik

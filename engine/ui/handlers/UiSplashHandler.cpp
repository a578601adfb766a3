/*
 * Leaves a scene on a timer or on a press, whichever comes first. Initialize starts the timer with
 * the delay as it stands then, so Serialize or CopyFrom has to run earlier. Both exits cancel the
 * UI timers and request a goto; timerId_ tells the cleanup whether a timer may still be pending, 0
 * meaning none.
 */
#include "engine/ui/handlers/UiSplashHandler.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiSplashHandler)

void UiSplashHandler::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiSplashHandler>(UiEventName::MouseDown, &UiSplashHandler::OnUiMouseDown);
    table.Bind<UiSplashHandler>(UiEventName::KeyDown, &UiSplashHandler::OnUiKeyDown);
    // Not subscribed to on the owner: AddTimer is given the handler itself.
    table.Bind<UiSplashHandler>(UiEventName::TimerExpired, &UiSplashHandler::OnUiTimerExpired);
}

UiSplashHandler::~UiSplashHandler()
{
    // Covers a handler deleted without Uninitialize; after one the id is already 0 and nothing
    // happens.
    CancelTimer();
}

void UiSplashHandler::Initialize(UiElement* owner)
{
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(UiEventName::MouseDown, this);
        owner->GetEvents().Subscribe(UiEventName::KeyDown, this);
    }
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        timerId_ = ui->AddTimer(delay_, this);
    }
}

void UiSplashHandler::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "delay", delay_);
    SerializeField(serializer, "next-scene", nextScene_);
    SerializeField(serializer, "skip-scene", skipScene_);
}

void UiSplashHandler::Uninitialize()
{
    CancelTimer();
}

// The timer id is left out, since with it the copy's destructor would cancel the source's timer.
void UiSplashHandler::CopyFrom(const UiSplashHandler& source)
{
    delay_ = source.delay_;
    nextScene_ = source.nextScene_;
    skipScene_ = source.skipScene_;
}

void UiSplashHandler::OnUiMouseDown(UiElement*, UiEventArgs*)
{
    Skip();
}

void UiSplashHandler::OnUiKeyDown(UiElement*, UiEventArgs*)
{
    Skip();
}

void UiSplashHandler::OnUiTimerExpired(int)
{
    timerId_ = 0;
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        // Every UI timer, other handlers' as well.
        ui->CancelAllTimers();
        ui->RequestGoto(nextScene_);
    }
}

void UiSplashHandler::Skip()
{
    // Without a skip scene a press changes nothing and the timer runs on.
    if (skipScene_.empty())
    {
        return;
    }
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        // A timer left running could still request the next scene after the skip.
        ui->CancelAllTimers();
        ui->RequestGoto(skipScene_);
    }
    timerId_ = 0;
}

void UiSplashHandler::CancelTimer()
{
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

/*
 * Runs a stored scene request on a key press, at most once per activation. A press must pass three
 * gates in OnUiKeyDown: not fired yet, delay over, key matching. The delay counts from Initialize,
 * and activation re-arms the handler without restarting it.
 */
#include "engine/ui/handlers/UiKeyDownNavigateHandler.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/UiElement.h"

namespace Tamrik
{

namespace
{

// Shared by all handlers of this class and read at Initialize, so a stopwatch already made keeps
// its old source.
HiResTimer::Counter gCounter;
uint64_t gFrequency = 0;

} // namespace

TAMRIK_DEFINE_BINDING_TABLE(UiKeyDownNavigateHandler)

void UiKeyDownNavigateHandler::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiKeyDownNavigateHandler>(UiEventName::KeyDown, &UiKeyDownNavigateHandler::OnUiKeyDown);
    table.Bind<UiKeyDownNavigateHandler>(UiEventName::Activate, &UiKeyDownNavigateHandler::OnUiActivate);
}

void UiKeyDownNavigateHandler::SetStopwatchCounter(HiResTimer::Counter counter, uint64_t frequency)
{
    gCounter = std::move(counter);
    gFrequency = frequency;
}

void UiKeyDownNavigateHandler::Initialize(UiElement* owner)
{
    owner_ = owner;
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(UiEventName::KeyDown, this);
        owner->GetEvents().Subscribe(UiEventName::Activate, this);
    }
    // The replacement counter is used only with a frequency above zero; otherwise the timer takes
    // its default source.
    stopwatch_.reset(gCounter && gFrequency > 0 ? new HiResTimer(gCounter, gFrequency) : new HiResTimer());
    start_ = stopwatch_->GetSecondsSinceStart();
}

void UiKeyDownNavigateHandler::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    SerializeField(serializer, "key", key_);
    if (serializer->Enter("on-key"))
    {
        onKey_.Serialize(serializer);
        serializer->Leave();
    }
    SerializeField(serializer, "delay", delay_);
}

void UiKeyDownNavigateHandler::CopyFrom(const UiKeyDownNavigateHandler& source)
{
    key_ = source.key_;
    onKey_ = source.onKey_;
    delay_ = source.delay_;
}

void UiKeyDownNavigateHandler::OnUiKeyDown(UiElement*, UiEventArgs* args)
{
    if (fired_)
    {
        return;
    }
    if (delay_ > 0 && stopwatch_)
    {
        stopwatch_->Tick();
        // The delay is in milliseconds. With 500, a press after 0.3 s gives 500 > 300 and is
        // ignored; after 0.6 s it passes. An ignored press leaves fired_ unset, so a later one can
        // still work.
        if (static_cast<float>(delay_) > (stopwatch_->GetSecondsSinceStart() - start_) * 1000.0f)
        {
            return;
        }
    }
    // Key 0 accepts every key, even with null args; another value needs args to compare with.
    const bool matches = key_ == 0 || (args != nullptr && static_cast<KeyCode>(key_) == args->key);
    if (!matches)
    {
        return;
    }
    // Set before the request goes out, so a key press arriving during Execute is already turned
    // away.
    fired_ = true;
    onKey_.Execute(owner_);
}

void UiKeyDownNavigateHandler::OnUiActivate(bool active)
{
    if (active)
    {
        fired_ = false;
    }
}

} // namespace Tamrik

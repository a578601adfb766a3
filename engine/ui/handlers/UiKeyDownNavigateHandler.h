#pragma once

#include "engine/core/HiResTimer.h"
#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/handlers/NavigateAction.h"

#include <memory>

namespace Tamrik
{

struct UiEventArgs;

// Requests a scene change at the first press of its key (or of any key), once per
// activation, and not before its delay has passed since the scene was made.
class UiKeyDownNavigateHandler
    : public UiGenericProvider<UiKeyDownNavigateHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // The counter the stopwatches made from now on read; an empty one restores the
    // platform's. Tests move time by hand with it.
    static void SetStopwatchCounter(HiResTimer::Counter counter, uint64_t frequency);

    // "OnUiKeyDown" and "OnUiActivate" of the owner; the stopwatch starts.
    void Initialize(UiElement* owner) override;
    // "key" (0 for any), "on-key" (a navigate action), "delay" (milliseconds).
    void Serialize(SerializerBase* serializer) override;
    // Copies key, action and delay; the stopwatch and the fired flag start fresh.
    void CopyFrom(const UiKeyDownNavigateHandler& source);

    void OnUiKeyDown(UiElement* sender, UiEventArgs* args);
    // Activation re-arms it.
    void OnUiActivate(bool active);

    int GetKey() const { return key_; }
    int GetDelay() const { return delay_; }
    const NavigateAction& GetOnKey() const { return onKey_; }
    bool HasFired() const { return fired_; }

private:
    int key_ = 0;
    NavigateAction onKey_;
    int delay_ = 0;
    std::unique_ptr<HiResTimer> stopwatch_;
    float start_ = 0.0f;
    bool fired_ = false;
    UiElement* owner_ = nullptr; // dies with it
};

} // namespace Tamrik

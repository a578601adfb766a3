#pragma once

#include "engine/ui/UiEventHandlerFactory.h"

#include <string>

namespace Tamrik
{

struct UiEventArgs;

// A timed splash: goes to the next scene once its delay has passed since the scene was
// made, or to the skip scene (when it has one) at the first key or mouse press.
class UiSplashHandler : public UiGenericProvider<UiSplashHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    static constexpr float kDefaultDelay = 5.0f;

    UiSplashHandler() = default;
    ~UiSplashHandler() override;

    // "OnUiMouseDown" and "OnUiKeyDown" of the owner, then a UI timer of delay seconds.
    void Initialize(UiElement* owner) override;
    // "delay", "next-scene", "skip-scene".
    void Serialize(SerializerBase* serializer) override;
    // Cancels the pending timer: it must never call back a handler that is gone.
    void Uninitialize() override;
    void CopyFrom(const UiSplashHandler& source);

    void OnUiMouseDown(UiElement* sender, UiEventArgs* args);
    void OnUiKeyDown(UiElement* sender, UiEventArgs* args);
    void OnUiTimerExpired(int id);

    float GetDelay() const { return delay_; }
    const std::string& GetNextScene() const { return nextScene_; }
    const std::string& GetSkipScene() const { return skipScene_; }
    int GetTimerId() const { return timerId_; }

private:
    void Skip();
    void CancelTimer();

    float delay_ = kDefaultDelay;
    std::string nextScene_;
    std::string skipScene_;
    int timerId_ = 0;
};

} // namespace Tamrik

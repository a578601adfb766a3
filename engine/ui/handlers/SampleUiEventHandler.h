#pragma once

#include "engine/ui/UiEventHandlerFactory.h"

#include <string>

namespace Tamrik
{

struct UiEventArgs;

// An example handler: it listens to the mouse over its owner and does nothing with it.
class SampleUiEventHandler
    : public UiGenericProvider<SampleUiEventHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    SampleUiEventHandler() = default;
    ~SampleUiEventHandler() override;

    // "OnUiMouseEnter", "OnUiMouseLeave" and "OnUiMouseClick" of the owner.
    void Initialize(UiElement* owner) override;
    // "element-type" and "delay".
    void Serialize(SerializerBase* serializer) override;
    void Uninitialize() override;
    // Copies the element type only.
    void CopyFrom(const SampleUiEventHandler& source);

    void OnUiMouseEnter(UiElement* sender, UiEventArgs* args);
    void OnUiMouseLeave(UiElement* sender, UiEventArgs* args);
    void OnUiMouseClick(UiElement* sender, UiEventArgs* args);
    // Arms itself again with its delay; it arms no first timer of its own.
    void OnUiTimerExpired(int id);

    const std::string& GetElementType() const { return elementType_; }
    float GetDelay() const { return delay_; }

private:
    void CancelTimer();

    std::string elementType_;
    float delay_ = 0.0f;
    int timerId_ = 0;
};

} // namespace Tamrik

#pragma once

#include "engine/core/IInvocable.h"

namespace Tamrik
{

class SerializerBase;
class UiElement;

// The base of every UI event handler. A handler is owned by the element in whose handler
// list it stands; it reacts to named events of its owner (or of the owner's descendants)
// that it subscribes to in Initialize. Handlers read from a scene file are only
// serialised; the copies made when a scene is cloned are initialised and react.
//
// Handler classes derive through UiGenericProvider<T, UiEventHandlerBase,
// UiEventHandlerFactory> (engine/ui/UiEventHandlerFactory.h), which supplies the four
// calls by name over T::Bindings() and Clone through the handler factory.
class UiEventHandlerBase : public IInvocable
{
public:
    UiEventHandlerBase() = default;
    // Cancels the UI timers addressed to this handler, so none fires into a dead one.
    ~UiEventHandlerBase() override;

    // Subscribes to the owner's (or some descendant's) events.
    virtual void Initialize(UiElement* owner) = 0;
    // A new handler of the same class, made through the handler factory, with the same
    // configuration (state starts fresh). Not initialised.
    virtual UiEventHandlerBase* Clone() const = 0;
    // Reads the configuration from the "handler" element the serializer stands on.
    virtual void Serialize(SerializerBase* serializer) = 0;
    // Called by UiElement::ReleaseTree before the handler is deleted. A handler that
    // subscribed anywhere but its owner's own table unsubscribes here.
    virtual void Uninitialize() {}

private:
    UiEventHandlerBase(const UiEventHandlerBase&) = delete;
    UiEventHandlerBase& operator=(const UiEventHandlerBase&) = delete;
};

} // namespace Tamrik

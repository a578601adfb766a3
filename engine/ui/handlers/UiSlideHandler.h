#pragma once

#include "engine/core/KeyCode.h"
#include "engine/ui/UiEventHandlerFactory.h"

#include <string>

namespace Tamrik
{

struct UiEventArgs;

// A slide show page: arrow keys go to the previous or next page, Escape to the quit scene.
class UiSlideHandler : public UiGenericProvider<UiSlideHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    static constexpr KeyCode kEscape = kKeyEscape;

    // "OnUiKeyDown" of the owner.
    void Initialize(UiElement* owner) override;
    // "next-scene", "prev-scene", "quit-scene".
    void Serialize(SerializerBase* serializer) override;
    void CopyFrom(const UiSlideHandler& source);

    // Escape: the quit scene when there is one; up or left: the previous scene; down or
    // right: the next one (an empty name clears a pending goto).
    void OnUiKeyDown(UiElement* sender, UiEventArgs* args);

    const std::string& GetNextScene() const { return nextScene_; }
    const std::string& GetPrevScene() const { return prevScene_; }
    const std::string& GetQuitScene() const { return quitScene_; }

private:
    std::string nextScene_;
    std::string prevScene_;
    std::string quitScene_;
};

} // namespace Tamrik

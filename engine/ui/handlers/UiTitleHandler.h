#pragma once

#include "engine/ui/UiEventHandlerFactory.h"

#include <string>

namespace Tamrik
{

struct UiEventArgs;

// A title screen: any key or mouse press pushes the next scene.
class UiTitleHandler : public UiGenericProvider<UiTitleHandler, UiEventHandlerBase, UiEventHandlerFactory>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // "OnUiKeyDown" and "OnUiMouseDown" of the owner.
    void Initialize(UiElement* owner) override;
    // "next-scene".
    void Serialize(SerializerBase* serializer) override;
    void CopyFrom(const UiTitleHandler& source);

    // Bound to both names.
    void OnPress(UiElement* sender, UiEventArgs* args);

    const std::string& GetNextScene() const { return nextScene_; }

private:
    std::string nextScene_;
};

} // namespace Tamrik

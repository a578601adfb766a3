#pragma once

#include "engine/ui/UiFactory.h"

namespace Tamrik
{

// A nine-slice frame ("UiWindow" skin object) over its rectangle that holds nested
// elements. Answers UI events as the window family does.
class UiWindow : public UiBaseProvider<UiWindow, UiElement>
{
public:
    // Binds "OnUiEvent" only to record its signature: calls by name on elements look in
    // the (empty) "UiElement" table and fan out.
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    static constexpr const char* kTypeName = "UiWindow";

    // Common fields, "elements" (read as a scene's), "handlers".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int code, UiEventArgs* args) override { return SendWindowFamilyEvent(code, args); }
    UiElement* Clone() const override;
};

} // namespace Tamrik

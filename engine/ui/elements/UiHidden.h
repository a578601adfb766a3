#pragma once

#include "engine/ui/UiFactory.h"

namespace Tamrik
{

// Draws nothing and answers no event: it only carries the common fields, so a scene file
// can hand data (a script name in its text, say) to a scene handler.
class UiHidden : public UiBaseProvider<UiHidden, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiHidden";

    // The common fields only.
    void Serialize(SerializerBase* serializer) override;
    void Draw() override {}
    bool OnUiEvent(int, UiEventArgs*) override { return false; }
    UiElement* Clone() const override;
};

} // namespace Tamrik

#pragma once

#include "engine/ui/UiFactory.h"
#include "engine/ui/elements/TextLayout.h"

namespace Tamrik
{

// One line of text in the current font, aligned on the label's left edge (centred on it
// or ending at it); the label's own width plays no part. Takes no part in UI events.
class UiLabel : public UiBaseProvider<UiLabel, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiLabel";

    // Common fields, "align".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int, UiEventArgs*) override { return false; }
    UiElement* Clone() const override;

    // The current font's leading (0 without a font).
    int GetLineHeight() const;
    int GetTextBottom() const { return GetLineHeight() + GetTop(); }
    // The text's width in the current font (0 without a font).
    int GetTextWidth() const;
    int GetTextRight() const { return GetTextWidth() + GetLeft(); }

    int GetAlignment() const { return alignment_; }
    void SetAlignment(int alignment) { alignment_ = alignment; }

private:
    int alignment_ = UiAlign::Left;
};

} // namespace Tamrik

#pragma once

#include "engine/ui/UiFactory.h"
#include "engine/ui/elements/TextLayout.h"

namespace Tamrik
{

// Text word-wrapped to the element's width in the current font, one line per leading,
// each line aligned within the width. Lines below the rectangle are drawn all the same.
// Takes no part in UI events.
class UiTextArea : public UiBaseProvider<UiTextArea, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiTextArea";

    // Common fields, "color" (again), "align".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int, UiEventArgs*) override { return false; }
    UiElement* Clone() const override;

    // Lines the text wraps into at the element's width, times the current font's leading;
    // 0 for an empty text or without a font.
    int GetWrappedHeight() const;

    int GetAlignment() const { return alignment_; }
    void SetAlignment(int alignment) { alignment_ = alignment; }

private:
    int alignment_ = UiAlign::Left;
    std::vector<TextLine> lines_; // the last draw's, kept for their room
};

} // namespace Tamrik

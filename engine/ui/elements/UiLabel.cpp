/*
 * Draws and measures a single line of text with whatever font is current at the call, so nothing
 * has to be laid out again when the font changes. Draw shifts the text around the label's left
 * coordinate by alignment_, using the inherited colour and the label's own opacity.
 */
#include "engine/ui/elements/UiLabel.h"

#include "engine/ui/elements/ElementSupport.h"
#include "engine/world/render/Font.h"

namespace Tamrik
{

using namespace UiElementSupport;

void UiLabel::Serialize(SerializerBase* serializer)
{
    if (!IsReader(serializer))
    {
        return;
    }
    ReadCommonAttributes(serializer);
    std::string align;
    if (ReadString(serializer, "align", align))
    {
        alignment_ = ParseAlignment(align);
    }
}

void UiLabel::Draw()
{
    const Font* font = CurrentFont();
    const UiColor color = GetInheritedColor(UiColorKind::Color);
    // The font is tested first, so drawing is not begun when there is nothing to draw with.
    if (font == nullptr || BeginDraw(color.r, color.g, color.b, GetOpacity()) == nullptr)
    {
        return;
    }
    int x = GetAbsoluteLeft();
    const int y = GetAbsoluteTop();
    const int width = font->GetTextWidth(GetText());
    // With the left at 100 and text 51 wide, centring starts at 75 (half rounds down to 25) and
    // right alignment at 49.
    if (alignment_ == UiAlign::Center)
    {
        x -= width / 2;
    }
    else if (alignment_ == UiAlign::Right)
    {
        x -= width;
    }
    font->DrawText(x, y, GetText(), TextDrawOptions());
}

UiElement* UiLabel::Clone() const
{
    UiLabel* clone = CreateElement<UiLabel>(kTypeName, false);
    CopyTo(clone);
    clone->alignment_ = alignment_;
    return clone;
}

int UiLabel::GetLineHeight() const
{
    const Font* font = CurrentFont();
    return font != nullptr ? font->GetLeading() : 0;
}

int UiLabel::GetTextWidth() const
{
    const Font* font = CurrentFont();
    return font != nullptr ? font->GetTextWidth(GetText()) : 0;
}

} // namespace Tamrik

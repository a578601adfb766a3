#include "engine/ui/elements/UiTextArea.h"

#include "engine/ui/elements/ElementSupport.h"
#include "engine/world/render/Font.h"

#include <climits>

namespace Tamrik
{

using namespace UiElementSupport;

void UiTextArea::Serialize(SerializerBase* serializer)
{
    if (!IsReader(serializer))
    {
        return;
    }
    ReadCommonAttributes(serializer);
    UiColor color = GetColor(UiColorKind::Color);
    if (ReadUiColorField(serializer, "color", color))
    {
        SetColor(UiColorKind::Color, color);
    }
    std::string align;
    if (ReadString(serializer, "align", align))
    {
        alignment_ = ParseAlignment(align);
    }
}

void UiTextArea::Draw()
{
    const Font* font = CurrentFont();
    const UiColor color = GetInheritedColor(UiColorKind::Color);
    if (font == nullptr || BeginDraw(color.r, color.g, color.b, color.a) == nullptr)
    {
        return;
    }
    const std::string& text = GetText();
    const int width = GetWidth();
    const int x0 = GetAbsoluteLeft();
    // Lines of a long text at a large leading pass the int range; they are far below the
    // screen by then.
    long long y = GetAbsoluteTop();
    // Wrapped on every draw, into lines whose room the element keeps.
    WrapText(*font, text, width, lines_);
    for (const TextLine& line : lines_)
    {
        if (y > kMaxExtent || y < INT_MIN / 2)
        {
            break;
        }
        int x = x0;
        if (alignment_ == UiAlign::Center || alignment_ == UiAlign::Right)
        {
            const int lineWidth = font->GetTextWidth(text.c_str() + line.start, line.length);
            x = alignment_ == UiAlign::Center ? x0 + width / 2 - lineWidth / 2 : x0 + width - lineWidth;
        }
        TextDrawOptions options;
        options.maxCount = line.length;
        font->DrawText(x, static_cast<int>(y), text.c_str() + line.start, options);
        y += font->GetLeading();
    }
}

UiElement* UiTextArea::Clone() const
{
    UiTextArea* clone = CreateElement<UiTextArea>(kTypeName, false);
    CopyTo(clone);
    clone->alignment_ = alignment_;
    clone->lines_.reserve(32); // a notice's lines, taken as it is made rather than at its first draw
    return clone;
}

int UiTextArea::GetWrappedHeight() const
{
    const Font* font = CurrentFont();
    if (font == nullptr)
    {
        return 0;
    }
    return CountWrappedLines(*font, GetText(), GetWidth()) * font->GetLeading();
}

} // namespace Tamrik

/*
 * Draws bulleted paragraphs by handing the text and the element's width to LayoutBulletText, then
 * drawing each run it returns. Layout does both the measuring and the drawing, so asking for the
 * height also draws.
 */
#include "engine/ui/elements/UiBulletText.h"

#include "engine/ui/elements/ElementSupport.h"
#include "engine/ui/elements/TextLayout.h"
#include "engine/world/render/Font.h"

namespace Tamrik
{

using namespace UiElementSupport;

void UiBulletText::Serialize(SerializerBase* serializer)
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
}

int UiBulletText::Layout()
{
    font_ = CurrentFont();
    if (font_ == nullptr)
    {
        return 0;
    }
    const UiColor color = GetInheritedColor(UiColorKind::Color);
    // Without a graphics system the drawing is skipped, but the layout still runs and the height
    // is still answered.
    const bool drawing = BeginDraw(color.r, color.g, color.b, color.a) != nullptr;
    const std::string& text = GetText();
    const BulletLayout layout = LayoutBulletText(*font_, text, GetWidth());
    const int x0 = GetAbsoluteLeft();
    const int top = GetAbsoluteTop();
    const int leading = font_->GetLeading();
    if (drawing)
    {
        for (const BulletRun& run : layout.runs)
        {
            const int y = top + run.row * leading;
            if (run.level > 0)
            {
                font_->DrawText(x0, y, GetBulletString(run.level), TextDrawOptions());
            }
            else
            {
                TextDrawOptions options;
                // The pointer passed below runs on to the end of the whole text, so maxCount is
                // what stops the line at its own length.
                options.maxCount = run.length;
                font_->DrawText(x0 + run.x, y, text.c_str() + run.start, options);
            }
        }
    }
    // Three rows with a leading of 16 give 48.
    return layout.rows * leading;
}

UiElement* UiBulletText::Clone() const
{
    UiBulletText* clone = CreateElement<UiBulletText>(kTypeName, false);
    CopyTo(clone);
    return clone;
}

} // namespace Tamrik

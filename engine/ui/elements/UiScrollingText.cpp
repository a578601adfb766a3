/*
 * Moves a block of formatted lines upward through the element's rectangle. Serialize fills lines_,
 * Update advances offset_ by speed and time, and Draw derives the place of each line from offset_.
 * That offset is the distance from the bottom edge up to the top of the first line, and the font's
 * leading is the height of every line. Updates start at the first activation and end with
 * ReleaseTree or destruction.
 */
#include "engine/ui/elements/UiScrollingText.h"

#include "engine/core/SerializerBase.h"
#include "engine/ui/elements/ElementSupport.h"
#include "engine/ui/elements/TextLayout.h"
#include "engine/world/render/Font.h"

namespace Tamrik
{

using namespace UiElementSupport;

UiScrollingText::~UiScrollingText()
{
    RemoveUpdatable(this);
}

void UiScrollingText::Serialize(SerializerBase* serializer)
{
    if (!IsReader(serializer))
    {
        return;
    }
    ReadCommonAttributes(serializer);
    ReadFloat(serializer, "speed", speed_);
    ReadBool(serializer, "loop", loop_);
    // Each successful Enter is paired with a Leave, so the handlers are read from the element's
    // own level again.
    if (serializer->Enter("format"))
    {
        if (serializer->Enter("line"))
        {
            do
            {
                Line line;
                if (serializer->EnterFirstChild())
                {
                    do
                    {
                        Segment segment;
                        // The node's name gives the alignment and its content the text.
                        segment.alignment = ParseAlignmentName(serializer->GetName());
                        serializer->SerializeString(segment.text);
                        line.push_back(segment);
                    } while (serializer->Next());
                    serializer->Leave();
                }
                // A line without segments is stored too and keeps its height as a blank row. Lines
                // are added to those already present.
                lines_.push_back(line);
            } while (serializer->Next());
            serializer->Leave();
        }
        serializer->Leave();
    }
    ReadHandlers(serializer);
}

void UiScrollingText::Update(float dt)
{
    offset_ += speed_ * dt;
    const Font* font = CurrentFont();
    const int leading = font != nullptr ? font->GetLeading() : 0;
    // Height 100 with 3 lines of leading 20 ends at 160: the last line's top is then 20 above the
    // rectangle, so it has just left.
    const float end =
        static_cast<float>(GetHeight()) + static_cast<float>(leading) * static_cast<float>(lines_.size());
    // Without loop the offset simply keeps growing. A restart drops the overshoot and begins at 0.
    if (loop_ && offset_ > end)
    {
        offset_ = 0.0f;
    }
}

void UiScrollingText::Draw()
{
    const Font* font = CurrentFont();
    const UiColor color = GetInheritedColor(UiColorKind::Color);
    if (font == nullptr || BeginDraw(color.r, color.g, color.b, color.a) == nullptr)
    {
        return;
    }
    const int top = GetAbsoluteTop();
    const int left = GetAbsoluteLeft();
    const int bottom = top + GetHeight();
    const int right = left + GetWidth();
    const int middle = left + GetWidth() / 2;
    const int leading = font->GetLeading();
    // Far beyond any picture, the offset no longer fits an int; such text shows nothing.
    if (!(offset_ > -1.0e9f && offset_ < 1.0e9f))
    {
        return;
    }
    // For each line v is how far its top has risen above the bottom edge, so v equals bottom - y
    // throughout the loop.
    int v = static_cast<int>(offset_);
    int y = bottom - v;
    for (const Line& line : lines_)
    {
        // With top 100 and leading 20, a line at y = 81 still shows its last row, while one at 80
        // is out.
        if (top - leading < y && y < bottom)
        {
            TextDrawOptions options;
            bool clipped = false;
            // Leaving through the top: only the part below the top edge is drawn.
            if (y < top)
            {
                options.clipLeft = left;
                options.clipTop = top;
                options.clipRight = right;
                options.clipBottom = y + leading;
                clipped = true;
            }
            else if (v < leading && y > bottom - leading)
            {
                options.clipLeft = left;
                options.clipTop = y;
                options.clipRight = right;
                options.clipBottom = bottom;
                clipped = true;
            }
            for (const Segment& segment : line)
            {
                // Here x is only the anchor for the segment; the font does the aligning through
                // options.alignment.
                int x = left;
                if (segment.alignment == UiAlign::Right)
                {
                    x = right;
                }
                else if (segment.alignment == UiAlign::Center)
                {
                    x = middle;
                    if (clipped)
                    {
                        options.clipLeft = 0;
                        options.clipRight = 0;
                    }
                }
                options.alignment = segment.alignment;
                options.maxCount = static_cast<int>(segment.text.size());
                font->DrawText(x, y, segment.text, options);
            }
        }
        // Runs for skipped lines as well, since they take up their row all the same.
        y += leading;
        v -= leading;
    }
}

UiElement* UiScrollingText::Clone() const
{
    UiScrollingText* clone = CreateElement<UiScrollingText>(kTypeName, true);
    CopyTo(clone);
    // The clone goes on from the same scroll position, with its own copy of the lines.
    clone->offset_ = offset_;
    clone->lines_ = lines_;
    clone->speed_ = speed_;
    clone->loop_ = loop_;
    // A clone is a new element on screen: it joins the updates at its own first activation.
    clone->registerPending_ = true;
    return clone;
}

void UiScrollingText::SetActive(bool active)
{
    // Joins once only; deactivation does not stop the scrolling.
    if (active && registerPending_)
    {
        registerPending_ = false;
        AddUpdatable(this);
    }
}

void UiScrollingText::ReleaseTree()
{
    // Out of the updates before the base class releases the children and handlers.
    RemoveUpdatable(this);
    UiElement::ReleaseTree();
}

} // namespace Tamrik

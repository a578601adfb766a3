/*
 * Keeps a checked flag beside a text label and draws both from the current skin. Input goes
 * through UiPressControl, which changes state_ and checked_; Draw then picks the tile and the
 * label colour from them. The label is an ordinary child, and label_ is a second pointer to it
 * that has to be kept in step when the box is cloned or loses the child. SetText also does the
 * layout, so the label must exist before it is called.
 */
#include "engine/ui/elements/UiCheckbox.h"

#include "engine/ui/UiSkin.h"
#include "engine/ui/elements/ElementSupport.h"
#include "engine/ui/elements/UiLabel.h"
#include "engine/world/render/Font.h"

namespace Tamrik
{

using namespace UiElementSupport;

UiCheckbox::~UiCheckbox()
{
    // A press gives the mouse capture to this element, so destruction in mid-press must not leave
    // it held here.
    ReleaseCapture(this);
}

void UiCheckbox::Initialize()
{
    UiLabel* label = CreateElement<UiLabel>(UiLabel::kTypeName, true);
    label->SetName(kLabelName);
    AddChild(label);
    label_ = label;
}

void UiCheckbox::Serialize(SerializerBase* serializer)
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
    ReadHandlers(serializer);
}

void UiCheckbox::SetText(const std::string& text)
{
    if (label_ == nullptr)
    {
        return;
    }
    UiElement::SetText(text);
    label_->SetText(text);
    const Font* font = CurrentFont();
    // Without a font the new text is kept, but position and size stay as they were.
    if (font == nullptr)
    {
        return;
    }
    // The checked tile gives the measures for both states, so toggling never moves the label.
    const SkinObject* box = FindCurrentObject("UiCheckBoxChecked");
    const int boxWidth = CentreWidth(box);
    const int boxHeight = CentreHeight(box);
    const int space = font->GetTextWidth(" ");
    // In 64 bits: two text widths and a tile may pass the int range together.
    label_->SetLeft(ClampExtent(static_cast<long long>(boxWidth) + space));
    // A box 16 high and a font 12 high give a top of 2; a taller font gives a negative top and
    // sticks out evenly.
    label_->SetTop((boxHeight - font->GetDefaultHeight()) / 2);
    SetWidth(ClampExtent(static_cast<long long>(font->GetTextWidth(text)) + boxWidth + space));
    SetHeight(boxHeight);
}

void UiCheckbox::Draw()
{
    if (BeginDraw(1.0f, 1.0f, 1.0f, 1.0f) == nullptr)
    {
        return;
    }
    // While pressed the box shows the state a release would give.
    const char* type = nullptr;
    if (state_.pressed)
    {
        type = checked_ ? "UiCheckBoxUnchecked" : "UiCheckBoxChecked";
    }
    else if (state_.hover)
    {
        type = checked_ ? "UiCheckBoxCheckedHover" : "UiCheckBoxUncheckedHover";
    }
    else
    {
        type = checked_ ? "UiCheckBoxChecked" : "UiCheckBoxUnchecked";
    }
    DrawSkinTile(FindCurrentObject(type), GetAbsoluteTop(), GetAbsoluteLeft());
    if (label_ != nullptr)
    {
        const bool highlighted = state_.hover && !state_.pressed;
        // Written on every draw, so a colour set directly on the label does not last.
        label_->SetColor(UiColorKind::Color,
                         GetInheritedColor(highlighted ? UiColorKind::Hover : UiColorKind::Color));
        label_->Draw();
    }
}

bool UiCheckbox::OnUiEvent(int code, UiEventArgs* args)
{
    return UiPressControl::HandleFocusable(*this, state_, code, args, &checked_);
}

UiElement* UiCheckbox::Clone() const
{
    UiCheckbox* clone = CreateElement<UiCheckbox>(kTypeName, false);
    CopyTo(clone);
    // The clone needs a pointer to its own label; copying label_ would tie it to this element's
    // child.
    for (UiElement* child : clone->GetChildren())
    {
        if (child->GetName() == kLabelName)
        {
            clone->label_ = dynamic_cast<UiLabel*>(child);
            break;
        }
    }
    // Must follow the search above, since SetText does nothing while label_ is null.
    clone->SetText(GetText());
    return clone;
}

void UiCheckbox::RemoveChild(UiElement* child)
{
    if (child != nullptr && child == label_)
    {
        // Cleared before the base call, so label_ never outlasts the child's removal.
        label_ = nullptr;
    }
    UiElement::RemoveChild(child);
}

} // namespace Tamrik

/*
 * A push button that draws a skin background and keeps its caption in a child label. Press and
 * hover live in state_, which UiPressControl::HandleButton receives with each event and Draw reads
 * to choose the background. label_ points at the child made by Initialize or found again by Clone,
 * and may be null.
 */
#include "engine/ui/elements/UiButton.h"

#include "engine/ui/UiSkin.h"
#include "engine/ui/elements/ElementSupport.h"
#include "engine/ui/elements/UiLabel.h"
#include "engine/world/render/Font.h"

namespace Tamrik
{

using namespace UiElementSupport;

UiButton::~UiButton()
{
    // Keeps the UI system from holding a capture pointer to a destroyed button.
    ReleaseCapture(this);
}

void UiButton::Initialize()
{
    UiLabel* label = CreateElement<UiLabel>(UiLabel::kTypeName, true);
    label->SetName(kLabelName);
    AddChild(label);
    label_ = label;
}

void UiButton::Serialize(SerializerBase* serializer)
{
    if (!IsReader(serializer))
    {
        return;
    }
    ReadCommonAttributes(serializer);
    UiColor color;
    if (ReadUiColorField(serializer, "color", color) && label_ != nullptr)
    {
        // The colour goes to the label, which draws the caption, not to the button itself.
        label_->SetColor(UiColorKind::Color, color);
    }
    ReadHandlers(serializer);
}

void UiButton::SetText(const std::string& text)
{
    if (label_ == nullptr)
    {
        return;
    }
    UiElement::SetText(text);
    label_->SetText(text);
    const Font* font = CurrentFont();
    if (font != nullptr)
    {
        // Centres the caption: a button 100 wide with text 40 wide puts the label at 30. Without a
        // font the label keeps its position.
        label_->SetLeft((GetWidth() - font->GetTextWidth(text)) / 2);
        label_->SetTop((GetHeight() - font->GetDefaultHeight()) / 2);
    }
}

void UiButton::Draw()
{
    if (BeginDraw(1.0f, 1.0f, 1.0f, 1.0f) == nullptr)
    {
        return;
    }
    // Pressed wins over hover when both are set.
    const char* type = state_.pressed ? "UiButtonActive" : state_.hover ? "UiButtonHover" : "UiButton";
    DrawSkinNineSlice(FindCurrentObject(type), GetAbsoluteTop(), GetAbsoluteLeft(), GetWidth(), GetHeight());
    if (label_ != nullptr)
    {
        label_->Draw();
    }
}

bool UiButton::OnUiEvent(int code, UiEventArgs* args)
{
    return UiPressControl::HandleButton(*this, state_, code, args);
}

UiElement* UiButton::Clone() const
{
    // Initialize is not run, because CopyTo brings a label along and a second one would be added.
    UiButton* clone = CreateElement<UiButton>(kTypeName, false);
    CopyTo(clone);
    // The label came over as a clone of ours, with its state and alignment.
    for (UiElement* child : clone->GetChildren())
    {
        if (child->GetName() == kLabelName)
        {
            clone->label_ = dynamic_cast<UiLabel*>(child);
            break;
        }
    }
    // Needs label_ set by the loop above; it centres the caption again with the current font.
    clone->SetText(GetText());
    return clone;
}

void UiButton::SetActive(bool active)
{
    UiElement::SetActive(active);
    if (!active)
    {
        // A button switched off while pressed or hovered does not come back in that look.
        state_ = UiPressState();
    }
}

void UiButton::RemoveChild(UiElement* child)
{
    if (child != nullptr && child == label_)
    {
        // Cleared before the base class removes the child, so no later call reaches the label
        // through a stale pointer.
        label_ = nullptr;
    }
    UiElement::RemoveChild(child);
}

} // namespace Tamrik

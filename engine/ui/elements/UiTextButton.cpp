/*
 * Draws and sizes a button from its own text. SetText measures the text to fix the size, OnUiEvent
 * passes input and the press state to UiPressControl, and Draw picks its colour from that same
 * state. Deactivation resets the state, so the next draw uses the plain colour.
 */
#include "engine/ui/elements/UiTextButton.h"

#include "engine/ui/elements/ElementSupport.h"
#include "engine/world/render/Font.h"

namespace Tamrik
{

using namespace UiElementSupport;

UiTextButton::~UiTextButton()
{
    // Gives up the capture before the element goes, so that input is not routed to a destroyed
    // button.
    ReleaseCapture(this);
}

void UiTextButton::Serialize(SerializerBase* serializer)
{
    if (!IsReader(serializer))
    {
        return;
    }
    ReadCommonAttributes(serializer);
    ReadHandlers(serializer);
}

void UiTextButton::SetText(const std::string& text)
{
    // Without a font the text is still stored but the old size stays. A later font change is not
    // measured here until SetText runs again.
    UiElement::SetText(text);
    const Font* font = CurrentFont();
    if (font != nullptr)
    {
        SetHeight(font->GetDefaultHeight());
        SetWidth(font->GetTextWidth(text));
    }
}

void UiTextButton::Draw()
{
    // Pressed wins over hover when both are set.
    const UiColorKind kind = state_.pressed ? UiColorKind::Active
                             : state_.hover ? UiColorKind::Hover
                                            : UiColorKind::Color;
    const UiColor color = GetInheritedColor(kind);
    const Font* font = CurrentFont();
    if (font == nullptr || BeginDraw(color.r, color.g, color.b, color.a) == nullptr)
    {
        return;
    }
    font->DrawText(GetAbsoluteLeft(), GetAbsoluteTop(), GetText(), TextDrawOptions());
}

bool UiTextButton::OnUiEvent(int code, UiEventArgs* args)
{
    return UiPressControl::HandleFocusable(*this, state_, code, args, nullptr);
}

UiElement* UiTextButton::Clone() const
{
    UiTextButton* clone = CreateElement<UiTextButton>(kTypeName, false);
    CopyTo(clone);
    return clone;
}

void UiTextButton::SetActive(bool active)
{
    UiElement::SetActive(active);
    if (!active)
    {
        state_ = UiPressState();
    }
}

} // namespace Tamrik

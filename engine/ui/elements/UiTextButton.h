#pragma once

#include "engine/ui/UiFactory.h"
#include "engine/ui/elements/UiPressControl.h"

namespace Tamrik
{

// A text-only button sized to its text, drawn in its inherited "active-color" while
// pressed, "hover-color" while highlighted, else "color". Clicks play the click sound;
// it takes part in keyboard and pad navigation (focus highlights it, activation clicks).
class UiTextButton : public UiBaseProvider<UiTextButton, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiTextButton";

    ~UiTextButton() override;

    // Common fields, "handlers".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int code, UiEventArgs* args) override;
    UiElement* Clone() const override;
    // Stores the text and, with a current font, takes its size from it.
    void SetText(const std::string& text) override;
    // Deactivation also clears the press state.
    void SetActive(bool active) override;

    bool IsPressed() const { return state_.pressed; }
    bool IsHover() const { return state_.hover; }

private:
    UiPressState state_;
};

} // namespace Tamrik

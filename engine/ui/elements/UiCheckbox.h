#pragma once

#include "engine/ui/UiFactory.h"
#include "engine/ui/elements/UiPressControl.h"

namespace Tamrik
{

class UiLabel;

// A skinned box with a label ("__btnlabel") to its right that toggles when clicked or
// activated. Clicks play the click sound; it takes part in keyboard and pad navigation.
// Its press state survives deactivation.
class UiCheckbox : public UiBaseProvider<UiCheckbox, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiCheckbox";
    static constexpr const char* kLabelName = "__btnlabel";

    ~UiCheckbox() override;

    // Makes the label child.
    void Initialize() override;
    // Common fields, "color" (its own colour again), "handlers".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int code, UiEventArgs* args) override;
    UiElement* Clone() const override;
    // Stores the text and hands it to the label; with a current font, places the label
    // right of the box and sizes the check box to box and text. Nothing without a label.
    void SetText(const std::string& text) override;
    void RemoveChild(UiElement* child) override;

    bool IsChecked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    UiLabel* GetLabel() const { return label_; }
    bool IsPressed() const { return state_.pressed; }
    bool IsHover() const { return state_.hover; }

private:
    bool checked_ = false;
    UiPressState state_;
    UiLabel* label_ = nullptr;
};

} // namespace Tamrik

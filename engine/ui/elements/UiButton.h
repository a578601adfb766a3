#pragma once

#include "engine/ui/UiFactory.h"
#include "engine/ui/elements/UiPressControl.h"

namespace Tamrik
{

class UiLabel;

// A skinned push button ("UiButton", "UiButtonHover", "UiButtonActive" nine-slices) with
// its text in a child label ("__btnlabel") centred on it. A press captures the mouse; a
// release over the button sends "OnUiMouseClick", silently. Takes no part in navigation.
class UiButton : public UiBaseProvider<UiButton, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiButton";
    static constexpr const char* kLabelName = "__btnlabel";

    ~UiButton() override;

    // Makes the label child.
    void Initialize() override;
    // Common fields, "color" (the label's colour), "handlers".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int code, UiEventArgs* args) override;
    UiElement* Clone() const override;
    // Stores the text and hands it to the label, centring the label with the current font;
    // nothing while there is no label.
    void SetText(const std::string& text) override;
    // Deactivation also clears the press state.
    void SetActive(bool active) override;
    void RemoveChild(UiElement* child) override;

    UiLabel* GetLabel() const { return label_; }
    bool IsPressed() const { return state_.pressed; }
    bool IsHover() const { return state_.hover; }

private:
    UiPressState state_;
    UiLabel* label_ = nullptr;
};

} // namespace Tamrik

#pragma once

#include "engine/ui/UiFactory.h"

namespace Tamrik
{

class UiSliderNub;

// A track ("UiSliderTrack" three-slice along its width) with a knob child
// ("__slidernub"). Keeps a value between two bounds for the game to read and set; the
// value does not move the knob. Answers no UI event.
class UiSlider : public UiBaseProvider<UiSlider, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiSlider";
    static constexpr const char* kNubName = "__slidernub";

    // Its height is the current skin's track centre tile's (0 without one).
    UiSlider();
    ~UiSlider() override;

    // Makes the knob child.
    void Initialize() override;
    // Common fields, "lower-bound", "upper-bound", "value", "handlers".
    void Serialize(SerializerBase* serializer) override;
    void Draw() override;
    bool OnUiEvent(int, UiEventArgs*) override { return false; }
    UiElement* Clone() const override;
    void RemoveChild(UiElement* child) override;

    int GetLowerBound() const { return lowerBound_; }
    void SetLowerBound(int bound) { lowerBound_ = bound; }
    int GetUpperBound() const { return upperBound_; }
    void SetUpperBound(int bound) { upperBound_ = bound; }
    int GetValue() const { return value_; }
    void SetValue(int value) { value_ = value; }
    UiSliderNub* GetNub() const { return nub_; }

private:
    int lowerBound_ = 0;
    int upperBound_ = 100;
    int value_ = 0;
    UiSliderNub* nub_ = nullptr;
};

// The knob of a slider ("UiSlider" skin object's centre tile), drawn at the left end of
// its slider's track, centred on it vertically. Answers no UI event.
class UiSliderNub : public UiBaseProvider<UiSliderNub, UiElement>
{
public:
    static constexpr const char* kTypeName = "UiSliderNub";

    // Its size is the current skin's knob centre tile's (0 without one).
    UiSliderNub();
    ~UiSliderNub() override;

    // The common fields only.
    void Serialize(SerializerBase* serializer) override;
    // Nothing without a slider.
    void Draw() override;
    bool OnUiEvent(int, UiEventArgs*) override { return false; }
    UiElement* Clone() const override;

    UiSlider* GetSlider() const { return slider_; }
    void SetSlider(UiSlider* slider) { slider_ = slider; }

private:
    UiSlider* slider_ = nullptr;
};

} // namespace Tamrik

/*
 * Draws a slider as a track with a separate child for the knob, and reads its bounds and value.
 * The slider and its nub point at each other in addition to being parent and child. Initialize or
 * Clone makes that link, and removal or destruction of either side has to undo it, so that neither
 * keeps a pointer to an element that is gone.
 */
#include "engine/ui/elements/UiSlider.h"

#include "engine/ui/UiSkin.h"
#include "engine/ui/elements/ElementSupport.h"

namespace Tamrik
{

using namespace UiElementSupport;

UiSlider::UiSlider()
{
    // Taken from the skin current at construction; a later change of skin does not alter it.
    height_ = CentreHeight(FindCurrentObject("UiSliderTrack"));
}

UiSlider::~UiSlider()
{
    // Only a link that still leads here is cut. The nub's destructor and Draw use that pointer, so
    // it must not outlive the slider.
    if (nub_ != nullptr && nub_->GetSlider() == this)
    {
        nub_->SetSlider(nullptr);
    }
}

void UiSlider::Initialize()
{
    UiSliderNub* nub = CreateElement<UiSliderNub>(UiSliderNub::kTypeName, true);
    nub->SetName(kNubName);
    AddChild(nub);
    nub->SetSlider(this);
    nub_ = nub;
}

void UiSlider::Serialize(SerializerBase* serializer)
{
    if (!IsReader(serializer))
    {
        return;
    }
    ReadCommonAttributes(serializer);
    ReadInt(serializer, "lower-bound", lowerBound_);
    ReadInt(serializer, "upper-bound", upperBound_);
    ReadInt(serializer, "value", value_);
    ReadHandlers(serializer);
}

void UiSlider::Draw()
{
    if (BeginDraw(1.0f, 1.0f, 1.0f, 1.0f) == nullptr)
    {
        return;
    }
    DrawSkinThreeSlice(FindCurrentObject("UiSliderTrack"), GetAbsoluteTop(), GetAbsoluteLeft(), GetWidth());
}

UiElement* UiSlider::Clone() const
{
    UiSlider* clone = CreateElement<UiSlider>(kTypeName, false);
    CopyTo(clone);
    clone->value_ = value_;
    clone->lowerBound_ = lowerBound_;
    clone->upperBound_ = upperBound_;
    for (UiElement* child : clone->GetChildren())
    {
        UiSliderNub* nub = dynamic_cast<UiSliderNub*>(child);
        // Both type and name must match. The copied nub is then linked to the clone, since
        // UiSliderNub::Clone does not set a slider.
        if (nub != nullptr && child->GetName() == kNubName)
        {
            clone->nub_ = nub;
            nub->SetSlider(clone);
            break;
        }
    }
    return clone;
}

void UiSlider::RemoveChild(UiElement* child)
{
    if (child != nullptr && child == nub_)
    {
        // Unlinked before the base call, so a nub destroyed during or after removal does not call
        // back into this slider.
        if (nub_->GetSlider() == this)
        {
            nub_->SetSlider(nullptr);
        }
        nub_ = nullptr;
    }
    UiElement::RemoveChild(child);
}

UiSliderNub::UiSliderNub()
{
    const SkinObject* knob = FindCurrentObject("UiSlider");
    width_ = CentreWidth(knob);
    height_ = CentreHeight(knob);
}

UiSliderNub::~UiSliderNub()
{
    // Reached with the link intact when the nub is destroyed on its own; RemoveChild then clears
    // the slider's pointer too.
    if (slider_ != nullptr && slider_->GetNub() == this)
    {
        slider_->RemoveChild(this);
    }
}

void UiSliderNub::Serialize(SerializerBase* serializer)
{
    if (IsReader(serializer))
    {
        ReadCommonAttributes(serializer);
    }
}

void UiSliderNub::Draw()
{
    // The position comes wholly from the slider, so an unlinked nub draws nothing.
    if (slider_ == nullptr || BeginDraw(1.0f, 1.0f, 1.0f, 1.0f) == nullptr)
    {
        return;
    }
    const int x = slider_->GetAbsoluteLeft();
    // Centres the knob on the track's height: a knob 20 high on a track 10 high at 100 is drawn at
    // 95.
    const int y = slider_->GetAbsoluteTop() - (GetHeight() - slider_->GetHeight()) / 2;
    DrawSkinTile(FindCurrentObject("UiSlider"), y, x);
}

UiElement* UiSliderNub::Clone() const
{
    UiSliderNub* clone = CreateElement<UiSliderNub>(kTypeName, false);
    CopyTo(clone);
    return clone;
}

} // namespace Tamrik

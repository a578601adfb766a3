/*
 * Fills the element factory with builders for thirteen element kinds, pairing each class with its
 * own kTypeName as the key. CreateElement, and through it Clone methods such as UiButton's, later
 * asks the factory for a kind by that same name. When no builder answers to the name,
 * CreateElement falls back to constructing the type directly.
 */
#include "engine/ui/elements/ElementBuilders.h"

#include "engine/ui/UiFactory.h"
#include "engine/ui/elements/UiBulletText.h"
#include "engine/ui/elements/UiButton.h"
#include "engine/ui/elements/UiCheckbox.h"
#include "engine/ui/elements/UiHidden.h"
#include "engine/ui/elements/UiImage.h"
#include "engine/ui/elements/UiLabel.h"
#include "engine/ui/elements/UiScrollingText.h"
#include "engine/ui/elements/UiSlider.h"
#include "engine/ui/elements/UiTextArea.h"
#include "engine/ui/elements/UiTextButton.h"
#include "engine/ui/elements/UiTiledImage.h"
#include "engine/ui/elements/UiWindow.h"

namespace Tamrik
{

void RegisterUiElementBuilders(UiFactory& factory)
{
    factory.Register<UiImage>(UiImage::kTypeName);
    factory.Register<UiTiledImage>(UiTiledImage::kTypeName);
    factory.Register<UiLabel>(UiLabel::kTypeName);
    factory.Register<UiWindow>(UiWindow::kTypeName);
    factory.Register<UiTextArea>(UiTextArea::kTypeName);
    factory.Register<UiCheckbox>(UiCheckbox::kTypeName);
    factory.Register<UiTextButton>(UiTextButton::kTypeName);
    factory.Register<UiButton>(UiButton::kTypeName);
    factory.Register<UiSlider>(UiSlider::kTypeName);
    factory.Register<UiScrollingText>(UiScrollingText::kTypeName);
    factory.Register<UiBulletText>(UiBulletText::kTypeName);
    factory.Register<UiHidden>(UiHidden::kTypeName);
    // The nub is a kind of its own with its own name; its class comes in through one of the
    // headers included above.
    factory.Register<UiSliderNub>(UiSliderNub::kTypeName);
}

} // namespace Tamrik

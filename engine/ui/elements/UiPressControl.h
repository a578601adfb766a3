#pragma once

namespace Tamrik
{

class UiElement;
struct UiEventArgs;

// The press state of the button-like elements: a press takes the UI system's mouse
// capture, a release over the element is a click ("OnUiMouseClick" on its event table).
struct UiPressState
{
    bool pressed = false;
    bool hover = false;
};

namespace UiPressControl
{

// Text buttons and check boxes: the press machine plus navigation (the mouse entering
// moves the focus; a focus event highlights; an activation of the highlighted one
// clicks). With checked given, a click toggles it. Answers as OnUiEvent does.
bool HandleFocusable(UiElement& self, UiPressState& state, int code, UiEventArgs* args, bool* checked);

// Skinned push buttons: the press machine with hover and leave of their own and no part
// in navigation (codes above 5 answer false).
bool HandleButton(UiElement& self, UiPressState& state, int code, UiEventArgs* args);

} // namespace UiPressControl

} // namespace Tamrik

/*
 * Turns UI events into press and hover state and into clicks, for elements that own a UiPressState
 * and pass it in. Mouse down takes the capture; while it is held, moving, entering and leaving
 * decide whether the press still counts, and mouse up clicks only if it does. In HandleFocusable
 * hover follows the focus, which the entering mouse asks for, whereas HandleButton sets hover
 * directly. No state is kept here between calls.
 */
#include "engine/ui/elements/UiPressControl.h"

#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/elements/ElementSupport.h"

namespace Tamrik
{

namespace UiPressControl
{

using namespace UiElementSupport;

namespace
{

// Hover is dropped so that the pressed look replaces the highlight; a completed click sets it
// again.
void Press(UiElement& self, UiPressState& state)
{
    SetCapture(&self);
    state.pressed = true;
    state.hover = false;
}

// While captured the event's point is relative to the element; the edges count as inside.
void Track(const UiElement& self, UiPressState& state, const UiEventArgs* args)
{
    if (args != nullptr && HoldsCapture(&self))
    {
        // At width 100 both x = 0 and x = 100 are inside, while -1 and 101 are outside. Moving
        // back in restores the press.
        state.pressed =
            args->x >= 0 && args->x <= self.GetWidth() && args->y >= 0 && args->y <= self.GetHeight();
    }
}

// A release outside: the capture goes and the element under the pointer catches up.
void ReleaseOutside(UiElement& self, const UiEventArgs* args)
{
    // The capture goes first, so the repeated move is not sent while this element still holds it.
    ReleaseCapture(&self);
    if (args != nullptr)
    {
        // Turns the relative point back into an absolute one: x = -10 on an element at 200 gives
        // 190.
        RedispatchMouseMove(args->x + self.GetAbsoluteLeft(), args->y + self.GetAbsoluteTop());
    }
}

} // namespace

bool HandleFocusable(UiElement& self, UiPressState& state, int code, UiEventArgs* args, bool* checked)
{
    switch (code)
    {
    case UiEventCode::MouseDown:
        Press(self, state);
        return true;
    case UiEventCode::MouseUp:
        // The press did not start here, or its capture has gone: the event counts as handled, but
        // there is no click.
        if (!HoldsCapture(&self))
        {
            return true;
        }
        if (state.pressed)
        {
            // State, capture and the checked flag are settled before the event is sent, so a click
            // handler sees the new values.
            state.pressed = false;
            state.hover = true;
            ReleaseCapture(&self);
            if (checked != nullptr)
            {
                *checked = !*checked;
            }
            PlayUiSound(UiSystem::kClickSound);
            self.SendEvent(UiEventName::MouseClick, args);
        }
        else
        {
            ReleaseOutside(self, args);
        }
        return true;
    case UiEventCode::MouseMove:
        Track(self, state, args);
        return true;
    case UiEventCode::MouseEnter:
        if (HoldsCapture(&self))
        {
            state.pressed = true;
            state.hover = false;
        }
        else
        {
            // Hover is not set here; it changes when the focus event comes back to the Focus case
            // with this element as target.
            UiEventArgs focus = UiEventArgs::Focus(true, &self);
            SendThroughUi(UiEventCode::Focus, &focus);
        }
        return true;
    case UiEventCode::MouseLeave:
        if (HoldsCapture(&self))
        {
            state.pressed = false;
            state.hover = false;
        }
        return true;
    case UiEventCode::Focus:
    {
        if (args == nullptr)
        {
            return false;
        }
        // A focus event for another element, or one that is switched off, clears the highlight.
        const bool named = args->target == &self && args->on;
        // The sound marks the change to highlighted, so repeated focus on the same element stays
        // silent.
        if (named && !state.hover)
        {
            PlayUiSound(UiSystem::kHoverSound);
        }
        state.hover = named;
        self.SendEvent(UiEventName::Focus, args);
        return false;
    }
    case UiEventCode::Activate:
        // A press clears hover, so activation during a mouse press does nothing.
        if (!state.hover)
        {
            return false;
        }
        if (checked != nullptr)
        {
            *checked = !*checked;
        }
        PlayUiSound(UiSystem::kClickSound);
        // There is no mouse point here: handlers of this click get null arguments, unlike those of
        // a mouse click.
        self.SendEvent(UiEventName::MouseClick, nullptr);
        return true;
    default:
        return false;
    }
}

bool HandleButton(UiElement& self, UiPressState& state, int code, UiEventArgs* args)
{
    switch (code)
    {
    case UiEventCode::MouseDown:
        Press(self, state);
        return true;
    case UiEventCode::MouseUp:
        if (!HoldsCapture(&self))
        {
            return true;
        }
        if (state.pressed)
        {
            state.pressed = false;
            state.hover = true;
            ReleaseCapture(&self);
            self.SendEvent(UiEventName::MouseClick, args);
        }
        else
        {
            ReleaseOutside(self, args);
        }
        return true;
    case UiEventCode::MouseMove:
        Track(self, state, args);
        return true;
    case UiEventCode::MouseEnter:
        // Returning with the button held resumes the press, with neither the hover sound nor the
        // enter event.
        if (HoldsCapture(&self))
        {
            state.pressed = true;
            state.hover = false;
        }
        else
        {
            state.hover = true;
            PlayUiSound(UiSystem::kHoverSound);
            self.SendEvent(UiEventName::MouseEnter, args);
        }
        return true;
    case UiEventCode::MouseLeave:
        state.hover = false;
        // While captured, leaving only suspends the press; the leave event is kept for a plain
        // hover.
        if (HoldsCapture(&self))
        {
            state.pressed = false;
        }
        else
        {
            self.SendEvent(UiEventName::MouseLeave, args);
        }
        return true;
    default:
        return false;
    }
}

} // namespace UiPressControl

} // namespace Tamrik

#include "engine/platform/PointerGrab.h"

#include "engine/platform/Sleep.h"
#include "engine/platform/StopRequest.h"
#include "engine/platform/WindowClose.h"

#include <X11/Xlib.h>

namespace Tamrik
{
namespace Platform
{

namespace
{

const unsigned kPollMs = 20;

} // namespace

bool WaitForFreePointer(void* displayPointer)
{
    Display* display = static_cast<Display*>(displayPointer);
    if (display == nullptr)
    {
        return !IsStopRequested();
    }
    // A grab needs a viewable window: an input-only one off the screen, which no window
    // manager sees (override-redirect).
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    const ::Window probe = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent,
                                         InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
    if (probe == 0)
    {
        return !IsStopRequested();
    }
    XMapWindow(display, probe);
    XSync(display, False);
    bool free = false;
    // The window may be open already (a change of mode): its close ends the wait too.
    while (!IsStopOrCloseRequested())
    {
        const int result =
            XGrabPointer(display, probe, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (result == GrabSuccess)
        {
            XUngrabPointer(display, CurrentTime);
            free = true;
            break;
        }
        if (result != AlreadyGrabbed && result != GrabFrozen)
        {
            // Not a grab held by someone else: SDL will not wait for it either.
            free = true;
            break;
        }
        Sleep(kPollMs);
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return free && !IsStopRequested();
}

} // namespace Platform
} // namespace Tamrik

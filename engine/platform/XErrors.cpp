#include "engine/platform/XErrors.h"

#include <X11/Xlib.h>

#include <csignal>

namespace Tamrik
{
namespace Platform
{

namespace
{

XErrorHandler g_previous = nullptr;
volatile sig_atomic_t g_windowLost = 0;
// The GLX extension's first error code on this server; 0 while unknown. Its errors are
// numbered from there: bad drawable 2, bad current drawable 11, bad window 12.
int g_glxErrorBase = 0;
const int kGlxBadDrawable = 2;
const int kGlxBadCurrentDrawable = 11;
const int kGlxBadWindow = 12;

bool IsGlxError(int code, int glxError)
{
    return g_glxErrorBase > 0 && code == g_glxErrorBase + glxError;
}

// What drawing into, mapping or swapping a window that no longer exists gives.
bool IsLostWindowError(int code)
{
    return code == BadWindow || code == BadDrawable || IsGlxError(code, kGlxBadDrawable) ||
           IsGlxError(code, kGlxBadCurrentDrawable) || IsGlxError(code, kGlxBadWindow);
}

int OnXError(Display* display, XErrorEvent* error)
{
    if (g_windowLost || IsLostWindowError(error->error_code))
    {
        g_windowLost = 1;
        return 0;
    }
    return g_previous != nullptr ? g_previous(display, error) : 0;
}

} // namespace

void InstallXErrorHandler(void* display)
{
    if (display != nullptr && g_glxErrorBase == 0)
    {
        int opcode = 0;
        int eventBase = 0;
        int errorBase = 0;
        if (XQueryExtension(static_cast<Display*>(display), "GLX", &opcode, &eventBase, &errorBase))
        {
            g_glxErrorBase = errorBase;
        }
    }
    XErrorHandler previous = XSetErrorHandler(OnXError);
    if (previous != OnXError)
    {
        g_previous = previous;
    }
}

bool IsWindowLost()
{
    return g_windowLost != 0;
}

void ClearWindowLost()
{
    g_windowLost = 0;
}

} // namespace Platform
} // namespace Tamrik

// Closes a program's window the way a window manager's close button does: a WM_DELETE_WINDOW
// client message to each of its top-level windows that is shown and takes that message
// (WM_PROTOCOLS), found by the program's process id (_NET_WM_PID). The smoke tests have no
// window manager, so this stands in for one.
//
//   brellomar_wm_close PID
//
// Exit status: 0 a close was sent, 3 the program has no such window (yet), 2 wrong use or
// no display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

int g_errors = 0;

// A window that goes while it is looked at is no error of the test's; a close sent to it
// is not counted.
int CountErrors(Display*, XErrorEvent*)
{
    ++g_errors;
    return 0;
}

bool HasPid(Display* display, Window window, Atom pidAtom, unsigned long pid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool match = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr)
    {
        match = type == XA_CARDINAL && format == 32 && count == 1 &&
                *reinterpret_cast<unsigned long*>(data) == pid;
    }
    if (data != nullptr)
    {
        XFree(data);
    }
    return match;
}

bool TakesDelete(Display* display, Window window, Atom deleteAtom)
{
    Atom* protocols = nullptr;
    int count = 0;
    bool takes = false;
    if (XGetWMProtocols(display, window, &protocols, &count) != 0)
    {
        for (int i = 0; i < count; ++i)
        {
            takes = takes || protocols[i] == deleteAtom;
        }
        XFree(protocols);
    }
    return takes;
}

bool Shown(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

} // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const unsigned long pid = argc == 2 ? std::strtoul(argv[1], &end, 10) : 0;
    if (pid == 0 || end == nullptr || *end != '\0')
    {
        std::fprintf(stderr, "use: brellomar_wm_close PID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "brellomar_wm_close: no X display\n");
        return 2;
    }
    XSetErrorHandler(CountErrors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom protocolsAtom = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    int sent = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            const Window window = children[i];
            if (!HasPid(display, window, pidAtom, pid) || !Shown(display, window) ||
                !TakesDelete(display, window, deleteAtom))
            {
                continue;
            }
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocolsAtom;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(deleteAtom);
            event.xclient.data.l[1] = CurrentTime;
            const int before = g_errors;
            XSendEvent(display, window, False, NoEventMask, &event);
            XSync(display, False);
            if (g_errors == before)
            {
                std::printf("%lu\n", static_cast<unsigned long>(window));
                ++sent;
            }
        }
        if (children != nullptr)
        {
            XFree(children);
        }
    }
    XCloseDisplay(display);
    return sent > 0 ? 0 : 3;
}

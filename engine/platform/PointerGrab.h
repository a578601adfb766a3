#pragma once

namespace Tamrik
{
namespace Platform
{

// SDL 1.2's X11 driver, going full screen, grabs the pointer and retries without limit
// while another client (another full-screen window) holds it; a stop request cannot be
// seen in there. This waits the same way before the mode change, but in slices that look
// at the stop request and for a close of the window (WindowClose.h), and answers false
// when a stop was requested before the pointer came free. It answers true at once when
// the pointer is free or cannot be judged (no display, or the probe cannot be made).
// display is an Xlib Display*.
bool WaitForFreePointer(void* display);

} // namespace Platform
} // namespace Tamrik

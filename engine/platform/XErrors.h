#pragma once

namespace Tamrik
{
namespace Platform
{

// Xlib's default error handler ends the process on any protocol error, and SDL chains
// to it. A window destroyed from outside (a window manager's "force close") makes every
// later draw into it fail with BadWindow, BadDrawable or GLX's own bad-drawable errors:
// those only note the window as lost, so the program can quit the normal way; once it
// is lost, every further error is one of its consequences and is dropped too. Any other
// error goes on to the handler that was there before.
//
// To be called once the video system has opened its display (it installs its own
// handler then), with that display (an Xlib Display*), through which GLX's error codes
// are learnt; calling it again keeps the handler it chains to.
void InstallXErrorHandler(void* display);

bool IsWindowLost();
void ClearWindowLost();

} // namespace Platform
} // namespace Tamrik

#pragma once

namespace Tamrik
{
namespace Platform
{

// A request to end the program (SIGTERM, SIGINT) is only noted here; the program checks
// it between its start-up steps and before every frame, and then shuts down the normal
// way. Nothing that talks to SDL, GL or X can run inside a signal handler: the signal may
// have landed in the middle of such a call, and closing the window there can block or
// crash.
//
// Installs the handlers; safe to call more than once. A signal the process was started
// with ignored stays ignored. A second request while the first is still being served
// ends the process at once, as if no handler were installed.
void InstallStopHandlers();

// Puts back the handlers that were there before InstallStopHandlers.
void RemoveStopHandlers();

bool IsStopRequested();

// What the handlers do on the first request; also for callers that end the run themselves.
void RequestStop();

// Forgets a request (a run that is to start again, and tests).
void ClearStopRequest();

} // namespace Platform
} // namespace Tamrik

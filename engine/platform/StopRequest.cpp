/*
 * Turns the first stop signal into a flag for the program to poll, and hands a second one to the
 * action that stood before. The saved actions and installed marks run parallel to kStopSignals, so
 * one index serves all three arrays.
 */
#include "engine/platform/StopRequest.h"

#include <csignal>

namespace Tamrik
{
namespace Platform
{

namespace
{

const int kStopSignals[] = {SIGTERM, SIGINT};
const int kStopSignalCount = sizeof(kStopSignals) / sizeof(kStopSignals[0]);

struct sigaction g_previous[kStopSignalCount];
bool g_installed[kStopSignalCount] = {};

volatile sig_atomic_t g_stopRequested = 0;

// Only async-signal-safe calls in here.
void OnStopSignal(int signal)
{
    // The flag may also come from RequestStop, in which case the first signal already counts as
    // the second request.
    if (!g_stopRequested)
    {
        g_stopRequested = 1;
        return;
    }
    for (int i = 0; i < kStopSignalCount; ++i)
    {
        if (kStopSignals[i] == signal)
        {
            sigaction(signal, &g_previous[i], nullptr);
            g_installed[i] = false;
        }
    }
    // The signal is blocked while its own handler runs, so this one stays pending and meets the
    // restored action once the handler returns.
    raise(signal);
}

} // namespace

void InstallStopHandlers()
{
    for (int i = 0; i < kStopSignalCount; ++i)
    {
        // Installing twice would save OnStopSignal as its own predecessor and lose the real one.
        if (g_installed[i])
        {
            continue;
        }
        struct sigaction previous;
        if (sigaction(kStopSignals[i], nullptr, &previous) != 0)
        {
            continue;
        }
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
        {
            continue;
        }
        struct sigaction action = {};
        action.sa_handler = OnStopSignal;
        // Reads of the res tree and X's socket must not fail with EINTR because of it.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        if (sigaction(kStopSignals[i], &action, &g_previous[i]) == 0)
        {
            g_installed[i] = true;
        }
    }
}

void RemoveStopHandlers()
{
    for (int i = 0; i < kStopSignalCount; ++i)
    {
        if (g_installed[i])
        {
            sigaction(kStopSignals[i], &g_previous[i], nullptr);
            g_installed[i] = false;
        }
    }
}

bool IsStopRequested()
{
    return g_stopRequested != 0;
}

void RequestStop()
{
    g_stopRequested = 1;
}

void ClearStopRequest()
{
    g_stopRequested = 0;
}

} // namespace Platform
} // namespace Tamrik

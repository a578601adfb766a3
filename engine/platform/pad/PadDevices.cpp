#include "engine/platform/pad/PadDevices.h"

#include "engine/platform/pad/PadMapping.h"

#include <SDL.h>

namespace Tamrik
{
namespace Platform
{

namespace
{

struct PadSlot
{
    SDL_Joystick* joystick = nullptr;
    PadTracker tracker;
};

PadSlot g_slots[kPadCount];
bool g_startedSubsystem = false;

void CloseAll()
{
    for (PadSlot& slot : g_slots)
    {
        if (slot.joystick != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK))
        {
            SDL_JoystickClose(slot.joystick);
        }
        slot.joystick = nullptr;
        slot.tracker.Reset();
    }
}

// SDL_Quit closes every joystick behind our back; after it our handles are gone.
void ForgetIfSdlStopped()
{
    if (!SDL_WasInit(SDL_INIT_JOYSTICK))
    {
        for (PadSlot& slot : g_slots)
        {
            slot.joystick = nullptr;
        }
        g_startedSubsystem = false;
    }
}

void ReadRaw(SDL_Joystick* joystick, PadRawReading& raw)
{
    raw.axisCount = SDL_JoystickNumAxes(joystick);
    for (int i = 0; i < raw.axisCount && i < PadRawReading::kMaxAxes; ++i)
    {
        raw.axes[i] = SDL_JoystickGetAxis(joystick, i);
    }
    raw.buttonCount = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < raw.buttonCount && i < PadRawReading::kMaxButtons; ++i)
    {
        raw.buttons[i] = SDL_JoystickGetButton(joystick, i);
    }
    raw.hatCount = SDL_JoystickNumHats(joystick);
    raw.hat = raw.hatCount > 0 ? SDL_JoystickGetHat(joystick, 0) : 0;
}

} // namespace

unsigned ScanPads()
{
    ForgetIfSdlStopped();
    CloseAll();
    // Restarting the subsystem is what makes SDL look for devices again.
    if (g_startedSubsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        g_startedSubsystem = false;
    }
    if (!SDL_WasInit(SDL_INIT_JOYSTICK))
    {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        {
            return 0;
        }
        g_startedSubsystem = true;
    }
    // States are read on demand, and the input system drops joystick events. They are not
    // switched off: SDL_JoystickEventState (SDL_EventState under it) empties the whole
    // event queue as it does so, and with it a close of the window sent during start-up.

    unsigned connected = 0;
    const int devices = SDL_NumJoysticks();
    for (int i = 0; i < devices && i < static_cast<int>(kPadCount); ++i)
    {
        g_slots[i].joystick = SDL_JoystickOpen(i);
        if (g_slots[i].joystick != nullptr)
        {
            ++connected;
        }
    }
    return connected;
}

void ReleasePads()
{
    ForgetIfSdlStopped();
    CloseAll();
    if (g_startedSubsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        g_startedSubsystem = false;
    }
}

PadResult GetPadState(unsigned index, PadState& state)
{
    if (index >= kPadCount)
    {
        return PadResult::NotConnected;
    }
    ForgetIfSdlStopped();
    PadSlot& slot = g_slots[index];
    if (slot.joystick == nullptr)
    {
        return PadResult::NotConnected;
    }
    SDL_JoystickUpdate();
    PadRawReading raw;
    ReadRaw(slot.joystick, raw);
    state = slot.tracker.Update(raw);
    return PadResult::Success;
}

} // namespace Platform
} // namespace Tamrik

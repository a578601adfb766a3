#pragma once

#include "engine/platform/pad/PadState.h"

namespace Tamrik
{
namespace Platform
{

// Game pads over SDL's joystick devices: SDL joysticks 0 to 3 become pads 0 to 3.
//
// SDL 1.2 finds devices only when its joystick subsystem starts, so a pad plugged in
// later is seen only by the next ScanPads.

// Starts (or restarts) SDL's joystick subsystem and opens the first four devices.
// Answers how many pads are connected.
unsigned ScanPads();

// Closes the pads and stops the joystick subsystem if ScanPads started it.
void ReleasePads();

// Reads pad index now. NotConnected for an index past 3, a pad that is not there, or
// before ScanPads; the state is left untouched then.
PadResult GetPadState(unsigned index, PadState& state);

} // namespace Platform
} // namespace Tamrik

#pragma once

#include "engine/platform/pad/PadState.h"

#include <cstdint>

namespace Tamrik
{
namespace Platform
{

// What SDL's joystick calls report for one device, copied out so the mapping can be
// tested without a pad. Counts are the device's own; only the first kMax entries are kept.
struct PadRawReading
{
    static constexpr int kMaxAxes = 8;
    static constexpr int kMaxButtons = 16;

    int axisCount = 0;
    int16_t axes[kMaxAxes] = {};
    int buttonCount = 0;
    uint8_t buttons[kMaxButtons] = {};
    int hatCount = 0;
    uint8_t hat = 0; // the first hat, SDL_HAT_* bits
};

// Whether each trigger axis has reported anything yet. The Linux event interface gives
// no starting values, so a resting trigger reads as the middle of its range (0) until
// it first moves; until then it counts as released.
struct PadTriggerActivity
{
    bool left = false;
    bool right = false;
};

// Maps the layout Linux drivers report for XInput-style pads (xpad and friends):
// buttons A, B, X, Y, LB, RB, Back, Start, Guide, LS, RS; axes LX, LY, LT, RX, RY, RT
// with the triggers running -32768 (released) to 32767; the D-pad on the first hat or,
// without a hat, on axes 6 and 7. Devices with fewer than six axes are read as two
// sticks without triggers. Stick y comes out pointing up.
PadGamepad MapPadReading(const PadRawReading& raw, const PadTriggerActivity& triggers);

// Turns successive readings of one device into pad states, moving the packet number on
// whenever the mapped controls change.
class PadTracker
{
public:
    const PadState& Update(const PadRawReading& raw);
    void Reset();
    const PadState& GetState() const { return state_; }

private:
    PadTriggerActivity triggers_;
    PadState state_;
    bool fresh_ = true;
};

} // namespace Platform
} // namespace Tamrik

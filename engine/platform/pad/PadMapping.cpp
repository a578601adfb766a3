/*
 * Turns raw joystick readings into XInput-style pad states. PadTracker::Update first notes which
 * trigger axes have moved, then has MapPadReading build the controls from the reading and those
 * notes. MapPadReading keeps nothing between calls; the memory of earlier readings lives in the
 * tracker.
 */
#include "engine/platform/pad/PadMapping.h"

#include <SDL.h>

namespace Tamrik
{
namespace Platform
{

namespace
{

// Button order of the Linux XInput-style layout; the guide button (8) has no bit.
const uint16_t kButtonBits[] = {
    kPadA, kPadB, kPadX, kPadY, kPadLeftShoulder, kPadRightShoulder, kPadBack, kPadStart, 0, kPadLeftThumb,
    kPadRightThumb,
};
const int kMappedButtons = sizeof(kButtonBits) / sizeof(kButtonBits[0]);

// A D-pad reported on axes reads full deflection; half of it is pressed.
const int kDpadAxisThreshold = 16384;

int16_t Axis(const PadRawReading& raw, int index)
{
    // An axis the device lacks, or one past the array, reads as centred, so callers may ask for
    // any index.
    if (index < 0 || index >= raw.axisCount || index >= PadRawReading::kMaxAxes)
    {
        return 0;
    }
    return raw.axes[index];
}

// SDL's y grows downward; ours grows upward. -(-32768) does not fit, so it becomes 32767.
int16_t FlipY(int16_t value)
{
    const int flipped = -static_cast<int>(value);
    return static_cast<int16_t>(flipped > 32767 ? 32767 : flipped);
}

uint8_t Trigger(int16_t value, bool active)
{
    if (!active)
    {
        return 0;
    }
    // Shifts the range to 0..65535 and keeps the high byte: -32768 gives 0, 0 gives 128, 32767
    // gives 255.
    return static_cast<uint8_t>((static_cast<int>(value) + 32768) >> 8);
}

} // namespace

PadGamepad MapPadReading(const PadRawReading& raw, const PadTriggerActivity& triggers)
{
    PadGamepad pad;

    const int buttonCount = raw.buttonCount < PadRawReading::kMaxButtons ? raw.buttonCount : PadRawReading::kMaxButtons;
    for (int i = 0; i < buttonCount && i < kMappedButtons; ++i)
    {
        if (raw.buttons[i] != 0)
        {
            pad.buttons |= kButtonBits[i];
        }
    }

    pad.thumbLX = Axis(raw, 0);
    pad.thumbLY = FlipY(Axis(raw, 1));
    // Axis 2 is the left trigger here but the right stick's x on smaller devices.
    if (raw.axisCount >= 6)
    {
        pad.leftTrigger = Trigger(Axis(raw, 2), triggers.left);
        pad.thumbRX = Axis(raw, 3);
        pad.thumbRY = FlipY(Axis(raw, 4));
        pad.rightTrigger = Trigger(Axis(raw, 5), triggers.right);
    }
    else
    {
        pad.thumbRX = Axis(raw, 2);
        pad.thumbRY = FlipY(Axis(raw, 3));
    }

    if (raw.hatCount > 0)
    {
        if (raw.hat & SDL_HAT_UP)
        {
            pad.buttons |= kPadDpadUp;
        }
        if (raw.hat & SDL_HAT_DOWN)
        {
            pad.buttons |= kPadDpadDown;
        }
        if (raw.hat & SDL_HAT_LEFT)
        {
            pad.buttons |= kPadDpadLeft;
        }
        if (raw.hat & SDL_HAT_RIGHT)
        {
            pad.buttons |= kPadDpadRight;
        }
    }
    else if (raw.axisCount >= 8)
    {
        const int x = Axis(raw, 6);
        const int y = Axis(raw, 7);
        // Raw y grows downward, so negative is up; exactly -16384 is not yet pressed.
        if (y < -kDpadAxisThreshold)
        {
            pad.buttons |= kPadDpadUp;
        }
        if (y > kDpadAxisThreshold)
        {
            pad.buttons |= kPadDpadDown;
        }
        if (x < -kDpadAxisThreshold)
        {
            pad.buttons |= kPadDpadLeft;
        }
        if (x > kDpadAxisThreshold)
        {
            pad.buttons |= kPadDpadRight;
        }
    }
    return pad;
}

const PadState& PadTracker::Update(const PadRawReading& raw)
{
    if (raw.axisCount >= 6)
    {
        // Once set, the mark holds until Reset, so a moving trigger that passes through 0 still
        // reads 128.
        triggers_.left = triggers_.left || Axis(raw, 2) != 0;
        triggers_.right = triggers_.right || Axis(raw, 5) != 0;
    }
    const PadGamepad pad = MapPadReading(raw, triggers_);
    // The first reading after a reset counts as a change even with every control at rest.
    if (fresh_ || pad != state_.gamepad)
    {
        state_.gamepad = pad;
        ++state_.packetNumber;
        fresh_ = false;
    }
    return state_;
}

void PadTracker::Reset()
{
    triggers_ = PadTriggerActivity();
    // The packet number is kept, so a reader comparing numbers notices the first reading after a
    // reset.
    state_.gamepad = PadGamepad();
    fresh_ = true;
}

} // namespace Platform
} // namespace Tamrik

#include "engine/platform/pad/PadMapping.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Tamrik
{
namespace Platform
{

namespace
{

// A resting XInput-style pad as the Linux event interface reports it once everything
// has moved: 11 buttons, 6 axes (triggers at -32768), one hat.
PadRawReading RestingPad()
{
    PadRawReading raw;
    raw.axisCount = 6;
    raw.buttonCount = 11;
    raw.hatCount = 1;
    raw.axes[2] = -32768;
    raw.axes[5] = -32768;
    return raw;
}

const PadTriggerActivity kTriggersLive = {true, true};

} // namespace

TEST(PadMapping, ButtonsFollowTheXpadOrder)
{
    struct Case
    {
        int button;
        uint16_t bit;
    };
    const Case cases[] = {
        {0, kPadA},     {1, kPadB},          {2, kPadX},         {3, kPadY},
        {4, kPadLeftShoulder}, {5, kPadRightShoulder}, {6, kPadBack}, {7, kPadStart},
        {8, 0}, // guide has no bit
        {9, kPadLeftThumb}, {10, kPadRightThumb},
    };
    for (const Case& c : cases)
    {
        PadRawReading raw = RestingPad();
        raw.buttons[c.button] = 1;
        EXPECT_EQ(c.bit, MapPadReading(raw, kTriggersLive).buttons) << "button " << c.button;
    }

    // Buttons past the layout (some pads report more) set nothing.
    PadRawReading raw = RestingPad();
    raw.buttonCount = 16;
    for (int i = 11; i < 16; ++i)
    {
        raw.buttons[i] = 1;
    }
    EXPECT_EQ(0, MapPadReading(raw, kTriggersLive).buttons);
}

TEST(PadMapping, SticksPointUpAndStayInRange)
{
    PadRawReading raw = RestingPad();
    raw.axes[0] = 1234;
    raw.axes[1] = -20000; // pushed up
    raw.axes[3] = -32768;
    raw.axes[4] = -32768; // full up: negating it must not overflow
    PadGamepad pad = MapPadReading(raw, kTriggersLive);
    EXPECT_EQ(1234, pad.thumbLX);
    EXPECT_EQ(20000, pad.thumbLY);
    EXPECT_EQ(-32768, pad.thumbRX);
    EXPECT_EQ(32767, pad.thumbRY);

    raw.axes[4] = 32767; // full down
    EXPECT_EQ(-32767, MapPadReading(raw, kTriggersLive).thumbRY);
}

TEST(PadMapping, TriggersSpanTheirWholeAxis)
{
    struct Case
    {
        int16_t axis;
        uint8_t value;
    };
    const Case cases[] = {{-32768, 0}, {-32513, 0}, {-32512, 1}, {0, 128}, {32767, 255}};
    for (const Case& c : cases)
    {
        PadRawReading raw = RestingPad();
        raw.axes[2] = c.axis;
        raw.axes[5] = c.axis;
        PadGamepad pad = MapPadReading(raw, kTriggersLive);
        EXPECT_EQ(c.value, pad.leftTrigger) << c.axis;
        EXPECT_EQ(c.value, pad.rightTrigger) << c.axis;
    }
}

TEST(PadMapping, TriggerThatNeverMovedReadsReleased)
{
    // Straight after opening, the event interface reports every axis as 0, which for a
    // trigger is the middle of its travel.
    PadRawReading raw = RestingPad();
    raw.axes[2] = 0;
    raw.axes[5] = 0;
    PadTracker tracker;
    EXPECT_EQ(0, tracker.Update(raw).gamepad.leftTrigger);
    EXPECT_EQ(0, tracker.GetState().gamepad.rightTrigger);

    raw.axes[2] = -32768; // the left one reports its rest position
    EXPECT_EQ(0, tracker.Update(raw).gamepad.leftTrigger);
    raw.axes[2] = 0; // now 0 is a real half pull
    EXPECT_EQ(128, tracker.Update(raw).gamepad.leftTrigger);
    EXPECT_EQ(0, tracker.GetState().gamepad.rightTrigger);

    tracker.Reset();
    EXPECT_EQ(0, tracker.Update(raw).gamepad.leftTrigger);
}

TEST(PadMapping, DpadFromTheHatOrFromAxesSixAndSeven)
{
    struct Case
    {
        uint8_t hat;
        int16_t x, y;
        uint16_t buttons;
    };
    const Case cases[] = {
        {SDL_HAT_CENTERED, 0, 0, 0},
        {SDL_HAT_UP, 0, -32767, kPadDpadUp},
        {SDL_HAT_DOWN, 0, 32767, kPadDpadDown},
        {SDL_HAT_LEFT, -32767, 0, kPadDpadLeft},
        {SDL_HAT_RIGHT, 32767, 0, kPadDpadRight},
        {SDL_HAT_RIGHTUP, 32767, -32767, kPadDpadRight | kPadDpadUp},
        {SDL_HAT_LEFTDOWN, -32767, 32767, kPadDpadLeft | kPadDpadDown},
    };
    for (const Case& c : cases)
    {
        PadRawReading hat = RestingPad();
        hat.hat = c.hat;
        EXPECT_EQ(c.buttons, MapPadReading(hat, kTriggersLive).buttons) << "hat " << int(c.hat);

        PadRawReading axes = RestingPad();
        axes.hatCount = 0;
        axes.axisCount = 8;
        axes.axes[6] = c.x;
        axes.axes[7] = c.y;
        EXPECT_EQ(c.buttons, MapPadReading(axes, kTriggersLive).buttons) << "axes " << c.x << "," << c.y;
    }

    // With a hat present, axes 6 and 7 are something else and are not read as the D-pad.
    PadRawReading both = RestingPad();
    both.axisCount = 8;
    both.axes[6] = -32767;
    EXPECT_EQ(0, MapPadReading(both, kTriggersLive).buttons);

    // A small wobble of an axis D-pad is no press.
    PadRawReading wobble = RestingPad();
    wobble.hatCount = 0;
    wobble.axisCount = 8;
    wobble.axes[6] = 16384;
    EXPECT_EQ(0, MapPadReading(wobble, kTriggersLive).buttons);
}

TEST(PadMapping, FewAxesGiveTwoSticksAndNoTriggers)
{
    PadRawReading raw;
    raw.axisCount = 4;
    raw.axes[2] = 5000;
    raw.axes[3] = 32767;
    PadGamepad pad = MapPadReading(raw, kTriggersLive);
    EXPECT_EQ(5000, pad.thumbRX);
    EXPECT_EQ(-32767, pad.thumbRY);
    EXPECT_EQ(0, pad.leftTrigger);
    EXPECT_EQ(0, pad.rightTrigger);

    // Axes the device does not have read as centred, whatever the array holds.
    raw.axisCount = 1;
    raw.axes[1] = 9999;
    EXPECT_EQ(0, MapPadReading(raw, kTriggersLive).thumbLY);
}

TEST(PadMapping, CountsOutOfRangeAreSafe)
{
    PadRawReading raw;
    raw.axisCount = 100;
    raw.buttonCount = 100;
    raw.hatCount = 3;
    raw.buttons[0] = 1;
    EXPECT_EQ(kPadA, MapPadReading(raw, kTriggersLive).buttons);

    raw.axisCount = -1;
    raw.buttonCount = -5;
    raw.hatCount = -1;
    raw.axes[0] = 100;
    PadGamepad pad = MapPadReading(raw, kTriggersLive);
    EXPECT_EQ(0, pad.buttons);
    EXPECT_EQ(0, pad.thumbLX);
}

TEST(PadMapping, PacketNumberMovesOnlyWhenTheStateChanges)
{
    PadTracker tracker;
    PadRawReading raw = RestingPad();
    const uint32_t first = tracker.Update(raw).packetNumber;
    EXPECT_EQ(first, tracker.Update(raw).packetNumber);

    raw.buttons[0] = 1;
    const uint32_t pressed = tracker.Update(raw).packetNumber;
    EXPECT_NE(first, pressed);
    EXPECT_EQ(kPadA, tracker.GetState().gamepad.buttons);
    EXPECT_EQ(pressed, tracker.Update(raw).packetNumber);

    raw.buttons[0] = 0;
    EXPECT_NE(pressed, tracker.Update(raw).packetNumber);

    // A change that the mapping drops (the guide button) is no new packet.
    const uint32_t settled = tracker.GetState().packetNumber;
    raw.buttons[8] = 1;
    EXPECT_EQ(settled, tracker.Update(raw).packetNumber);

    // After a reset the next reading is always a new packet, even if it looks the same.
    tracker.Reset();
    EXPECT_NE(settled, tracker.Update(raw).packetNumber);
}

} // namespace Platform
} // namespace Tamrik

#pragma once

#include <cstdint>

namespace Tamrik
{
namespace Platform
{

// Up to four pads, numbered 0 to 3.
constexpr unsigned kPadCount = 4;

// Button bits of PadGamepad::buttons (the usual XInput bit layout; bits 10 and 11 are never set).
constexpr uint16_t kPadDpadUp = 0x0001;
constexpr uint16_t kPadDpadDown = 0x0002;
constexpr uint16_t kPadDpadLeft = 0x0004;
constexpr uint16_t kPadDpadRight = 0x0008;
constexpr uint16_t kPadStart = 0x0010;
constexpr uint16_t kPadBack = 0x0020;
constexpr uint16_t kPadLeftThumb = 0x0040;
constexpr uint16_t kPadRightThumb = 0x0080;
constexpr uint16_t kPadLeftShoulder = 0x0100;
constexpr uint16_t kPadRightShoulder = 0x0200;
constexpr uint16_t kPadA = 0x1000;
constexpr uint16_t kPadB = 0x2000;
constexpr uint16_t kPadX = 0x4000;
constexpr uint16_t kPadY = 0x8000;

// The controls of one pad at one moment.
struct PadGamepad
{
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;  // 0 released .. 255 fully pulled
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0; // sticks: -32768 .. 32767, x to the right, y up
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;

    bool operator==(const PadGamepad& other) const
    {
        return buttons == other.buttons && leftTrigger == other.leftTrigger &&
               rightTrigger == other.rightTrigger && thumbLX == other.thumbLX && thumbLY == other.thumbLY &&
               thumbRX == other.thumbRX && thumbRY == other.thumbRY;
    }
    bool operator!=(const PadGamepad& other) const { return !(*this == other); }
};

// A pad's state with a packet number that moves on whenever the controls change, so a
// reader can skip work when nothing happened.
struct PadState
{
    uint32_t packetNumber = 0;
    PadGamepad gamepad;
};

enum class PadResult
{
    Success,
    NotConnected,
};

} // namespace Platform
} // namespace Tamrik

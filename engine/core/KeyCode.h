#pragma once

#include <cstdint>

namespace Tamrik
{

// One number for every control: keyboard keys, mouse buttons and the pads' buttons,
// triggers and stick directions. All pads share the same codes.
typedef uint32_t KeyCode;

// SDL 1.2 key symbols, 0 to 322. Printable keys are their lower-case ASCII character
// ('a', 'z', ']').
constexpr KeyCode kKeyLastSymbol = 322;
constexpr KeyCode kKeyReturn = 13;
constexpr KeyCode kKeyEscape = 27;
constexpr KeyCode kKeyUp = 273;
constexpr KeyCode kKeyDown = 274;
constexpr KeyCode kKeyRight = 275;
constexpr KeyCode kKeyLeft = 276;
constexpr KeyCode kKeyF9 = 290;
constexpr KeyCode kKeyF10 = 291;
constexpr KeyCode kKeyF11 = 292;
constexpr KeyCode kKeyF12 = 293;

// Mouse button b (SDL numbering, 1 left) is kKeyMouseBase + b; only the buttons whose
// code stays below the pad codes have one.
constexpr KeyCode kKeyMouseBase = 322;
constexpr unsigned kKeyLastMouseButton = 17;
constexpr KeyCode kKeyMouseLeft = 323;
constexpr KeyCode kKeyMouseMiddle = 324;
constexpr KeyCode kKeyMouseRight = 325;
constexpr KeyCode kKeyMouseWheelUp = 326;
constexpr KeyCode kKeyMouseWheelDown = 327;

// The pad button whose mask bit is n is kKeyPadButtonBase + n.
constexpr KeyCode kKeyPadButtonBase = 340;
constexpr KeyCode kKeyPadDpadUp = 340;
constexpr KeyCode kKeyPadDpadDown = 341;
constexpr KeyCode kKeyPadDpadLeft = 342;
constexpr KeyCode kKeyPadDpadRight = 343;
constexpr KeyCode kKeyPadStart = 344;
constexpr KeyCode kKeyPadBack = 345;
constexpr KeyCode kKeyPadLeftThumb = 346;
constexpr KeyCode kKeyPadRightThumb = 347;
constexpr KeyCode kKeyPadLeftShoulder = 348;
constexpr KeyCode kKeyPadRightShoulder = 349;
constexpr KeyCode kKeyPadA = 352;
constexpr KeyCode kKeyPadB = 353;
constexpr KeyCode kKeyPadX = 354;
constexpr KeyCode kKeyPadY = 355;

constexpr KeyCode kKeyPadLeftTrigger = 356;
constexpr KeyCode kKeyPadRightTrigger = 357;

constexpr KeyCode kKeyLeftStickDown = 358;
constexpr KeyCode kKeyLeftStickUp = 359;
constexpr KeyCode kKeyLeftStickLeft = 360;
constexpr KeyCode kKeyLeftStickRight = 361;
constexpr KeyCode kKeyRightStickDown = 362;
constexpr KeyCode kKeyRightStickUp = 363;
constexpr KeyCode kKeyRightStickLeft = 364;
constexpr KeyCode kKeyRightStickRight = 365;

// The action code that stands for no action.
constexpr uint32_t kNoAction = 0xFFFFFFFFu;

} // namespace Tamrik

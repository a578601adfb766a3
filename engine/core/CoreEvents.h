#pragma once

// The names of the events the core raises or listens for, with their argument lists. One
// name has one argument list in the whole program; the game's own names are in
// game/flow/GameEvents.h.
namespace Tamrik
{
namespace Events
{

// The frame and the program.
constexpr const char* kOnFrameBegin = "OnFrameBegin";       // none
constexpr const char* kOnSceneComplete = "OnSceneComplete"; // none; the frame is drawn
constexpr const char* kOnShutdown = "OnShutdown";           // none
constexpr const char* kOnPause = "OnPause";                 // bool paused
constexpr const char* kOnTimerExpired = "OnTimerExpired";   // a timer queue's timer id

// The window and input.
constexpr const char* kOnPreResize = "OnPreResize";         // none
constexpr const char* kOnResize = "OnResize";               // int width, int height
constexpr const char* kOnPauseMenu = "OnPauseMenu";         // bool; the window lost the player
constexpr const char* kOnNativeEvent = "OnNativeEvent";     // SDL_Event*; true consumes it
constexpr const char* kOnKeyEvent = "OnKeyEvent";           // unsigned key, int state
constexpr const char* kOnActionEvent = "OnActionEvent";     // unsigned action, int state
constexpr const char* kOnMouseMovement = "OnMouseMovement"; // int x, int y
constexpr const char* kOnActivate = "OnActivate";           // unsigned char gained
constexpr const char* kOnMouseFocus = "OnMouseFocus";       // unsigned char gained

// Objects and their suspension.
constexpr const char* kOnGameObjectInitialized = "OnGameObjectInitialized";       // GSlotMapKey
constexpr const char* kOnGameObjectUninitializing = "OnGameObjectUninitializing"; // GSlotMapKey
constexpr const char* kOnSuspendGameObjects = "OnSuspendGameObjects";
constexpr const char* kOnSuspendBrains = "OnSuspendBrains";
constexpr const char* kOnSuspendGameplay = "OnSuspendGameplay";

} // namespace Events
} // namespace Tamrik

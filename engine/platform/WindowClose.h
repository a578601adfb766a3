#pragma once

namespace Tamrik
{
namespace Platform
{

// A close of the window (the window manager's close, WM_DELETE_WINDOW, which SDL queues
// as a quit) is read by the input system in each frame. Where no frame runs, in the
// start-up and in waits for the display, this looks for one among what the X server has
// sent, leaving SDL's queue as it is, and makes it a stop request (StopRequest.h), so that
// a close ends the program as soon as a stop would. Answers whether a stop is requested.
// Main thread only; without SDL's video it only answers.
bool IsStopOrCloseRequested();

} // namespace Platform
} // namespace Tamrik

/*
 * Turns a pending SDL quit event into the shared stop flag; while that flag is set, calls answer
 * from it without touching SDL.
 */
#include "engine/platform/WindowClose.h"

#include "engine/platform/StopRequest.h"

#include <SDL.h>

namespace Tamrik
{
namespace Platform
{

bool IsStopOrCloseRequested()
{
    if (!IsStopRequested() && SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_PumpEvents();
        SDL_Event close;
        if (SDL_PeepEvents(&close, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0)
        {
            RequestStop();
        }
    }
    return IsStopRequested();
}

} // namespace Platform
} // namespace Tamrik

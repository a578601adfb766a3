#pragma once

// Starting the real program in a test: the repository's res tree, SDL's video on the X
// display, and the program's systems as the entry builds them, in a window of the default
// size whatever the machine's options file says, on frames of the test's own clock.
#include "engine/core/EngineCore.h"
#include "engine/core/HiResTimer.h"
#include "engine/ui/UiFactory.h"
#include "game/flow/Options.h"
#include "game/program/Program.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <utility>

namespace TestSupport
{

// Into the repository's root (BRELLOMAR_SOURCE_DIR when ctest runs elsewhere); false when
// there is no res/ there.
inline bool EnterSourceTree()
{
    if (const char* source = std::getenv("BRELLOMAR_SOURCE_DIR"))
    {
        if (chdir(source) != 0)
        {
            return false;
        }
    }
    return access("res/config/EngineCore.cfg", R_OK) == 0;
}

// SDL's video, asked again a few times: a busy X server now and then refuses a
// connection, and the window then finds the video already started. 0, or SDL_Init's status.
inline int StartVideo()
{
#if defined(__SANITIZE_ADDRESS__)
    // llvmpipe's JIT registers unwind tables from inside the unwinder, which deadlocks with
    // the sanitizer's slow unwinding; the plain software rasterizer has no JIT.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
#endif
    int status = -1;
    for (int attempt = 0; attempt < 5 && status != 0; ++attempt)
    {
        status = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
        if (status != 0)
        {
            SDL_Delay(200);
        }
    }
    return status;
}

// The program's tables and systems, not yet initialised, in a window of the default size
// on the given clock (and with what else the setup says).
inline Morv::ProgramSystems BuildTestProgram(std::unique_ptr<Tamrik::HiResTimer> timer,
                                             Morv::ProgramSetup setup = Morv::ProgramSetup())
{
    // Scene templates, skins and fonts may point into an earlier program's resources.
    Tamrik::UiFactory::GetInstance().Clear();
    Morv::BuildProgramTables();
    setup.timer = std::move(timer);
    setup.options = Morv::Options{0, 0, false, false};
    return Morv::BuildProgram(std::move(setup));
}

// Events the X server reports (focus, pointer, keys, the close button): a test's program
// drops them as they enter SDL's queue, so the windows other tests open and close on the
// same display never pause it. A test's own events are pushed past the filter.
inline int DropServerEvents(const SDL_Event*)
{
    return 0;
}

// Ends a program started so: its systems shut down before its objects die, then the UI
// factory forgets the scene templates that point into its resources, then SDL's video.
inline void StopTestProgram(Tamrik::EngineCore*& core)
{
    SDL_SetEventFilter(nullptr);
    if (core != nullptr)
    {
        core->Shutdown();
        delete core;
        core = nullptr;
    }
    Tamrik::UiFactory::GetInstance().Clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_Quit();
    }
}

} // namespace TestSupport

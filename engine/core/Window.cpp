#include "engine/core/Window.h"

#include "engine/core/AssetNames.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/platform/PointerGrab.h"
#include "engine/platform/RefusedFile.h"
#include "engine/platform/Sleep.h"
#include "engine/platform/StopRequest.h"
#include "engine/platform/XErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace Tamrik
{

namespace
{

Window* g_window = nullptr;

// A crash in full screen must not leave the desktop in the game's resolution: these
// signals close SDL first, then go on to whatever handled them before. Stop requests
// (SIGTERM, SIGINT) are not among them: they end the program through its normal
// shutdown (Platform StopRequest).
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const int kFatalSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
struct sigaction g_previousActions[kFatalSignalCount];
bool g_handlerInstalled[kFatalSignalCount] = {};
bool g_atExitRegistered = false;
volatile sig_atomic_t g_restoring = 0;

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    // Closing SDL here is a best effort: should it block (a fault inside X), the alarm
    // still ends the process.
    alarm(2);
    Window::RestoreDesktop();
    for (int i = 0; i < kFatalSignalCount; ++i)
    {
        if (kFatalSignals[i] == signal)
        {
            sigaction(signal, &g_previousActions[i], nullptr);
            g_handlerInstalled[i] = false;
        }
    }
    // A signal that was sent (kill, raise, abort) is sent again; a fault simply happens
    // again when the faulting instruction re-runs, now under the previous handler.
    if (info == nullptr || info->si_code <= 0 || info->si_code == SI_KERNEL)
    {
        raise(signal);
    }
}

void RestoreAtExit()
{
    Window::RestoreDesktop();
}

void InstallExitGuards()
{
    if (!g_atExitRegistered)
    {
        g_atExitRegistered = std::atexit(RestoreAtExit) == 0;
    }
    for (int i = 0; i < kFatalSignalCount; ++i)
    {
        if (g_handlerInstalled[i])
        {
            continue;
        }
        struct sigaction previous;
        if (sigaction(kFatalSignals[i], nullptr, &previous) != 0)
        {
            continue;
        }
        // A signal the caller chose to ignore stays ignored.
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
        {
            continue;
        }
        struct sigaction action = {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        if (sigaction(kFatalSignals[i], &action, &g_previousActions[i]) == 0)
        {
            g_handlerInstalled[i] = true;
        }
    }
}

void RemoveExitGuards()
{
    for (int i = 0; i < kFatalSignalCount; ++i)
    {
        if (!g_handlerInstalled[i])
        {
            continue;
        }
        struct sigaction current;
        // Leave alone a handler that someone installed over ours.
        if (sigaction(kFatalSignals[i], nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
            current.sa_sigaction == OnFatalSignal)
        {
            sigaction(kFatalSignals[i], &g_previousActions[i], nullptr);
        }
        g_handlerInstalled[i] = false;
    }
}

bool VideoReady()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// The X display SDL's video talks to, or null for any other driver.
void* XDisplay()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11)
    {
        return info.info.x11.display;
    }
    return nullptr;
}

// Over the handler SDL's X driver has just installed.
void InstallXErrorHandling()
{
    if (void* display = XDisplay())
    {
        Platform::InstallXErrorHandler(display);
    }
}

Window::VideoStart g_videoStart = nullptr;

// A busy X server turns connections away for a moment (while it resets, or at its client
// limit): the video start is tried kVideoAttempts times, with growing pauses between.
const unsigned kRetryPauseMs = 100;
const unsigned kStopPollMs = 20;

// Sleeps ms in short slices; false as soon as a stop is requested.
bool PauseUnlessStopped(unsigned ms)
{
    for (unsigned slept = 0; slept < ms; slept += kStopPollMs)
    {
        if (Platform::IsStopRequested())
        {
            return false;
        }
        Platform::Sleep(kStopPollMs);
    }
    return !Platform::IsStopRequested();
}

std::string SdlError(const char* fallback)
{
    const char* text = SDL_GetError();
    return text != nullptr && text[0] != '\0' ? std::string(text) : std::string(fallback);
}

// Starts SDL's video. Where no driver was chosen, X's is asked for: it is the only one
// that gives OpenGL windows here, and without a display SDL would otherwise fall back on
// a text-terminal driver (aalib, caca) and draw escape codes into the terminal.
bool StartSdlVideo(std::string& error)
{
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool pick = chosen == nullptr || chosen[0] == '\0';
    if (pick)
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    SDL_ClearError();
    // Our own fault handlers replace SDL's parachute.
    const Uint32 flags = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE;
    const int status = g_videoStart != nullptr ? g_videoStart(flags) : SDL_Init(flags);
    if (pick)
    {
        unsetenv("SDL_VIDEODRIVER");
    }
    if (status != 0 || !VideoReady())
    {
        error = SdlError("SDL could not start its video");
        const char* display = std::getenv("DISPLAY");
        if (pick && (display == nullptr || display[0] == '\0'))
        {
            error += " (no X display: DISPLAY is not set)";
        }
        return false;
    }
    return true;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(Window)

void Window::RegisterBindings(ClassBindings& table)
{
    table.Bind<Window>(Events::kOnActivate, &Window::OnActivate);
}

Window::Window()
{
    layout_ = ScreenLayout::Compute(contentWidth_, contentHeight_, scale_, 0, 0);
    g_window = this;
}

Window::~Window()
{
    Unsubscribe();
    if (g_window == this)
    {
        g_window = nullptr;
    }
    RestoreDesktop();
    RemoveExitGuards();
}

Window* Window::GetInstance()
{
    return g_window;
}

void Window::RestoreDesktop()
{
    if (g_restoring)
    {
        return;
    }
    g_restoring = 1;
    if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0)
    {
        SDL_Quit();
    }
    g_restoring = 0;
}

namespace
{

const char* const kConfigName = RequireFile("Window.cfg");
const char* const kIconPath = RequirePath("res/images/kv-icon.bmp");

} // namespace

void Window::SetVideoStart(VideoStart start)
{
    g_videoStart = start;
}

void Window::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);
    InstallExitGuards();

    const std::string path = FindFile(kConfigName);
    if (!path.empty())
    {
        XmlConfig config;
        if (config.Open(path))
        {
            ReadConfig(config);
        }
    }

    std::string error;
    bool open = false;
    bool transient = true;
    for (int attempt = 1; !open; ++attempt)
    {
        open = OpenVideo(error, transient);
        if (!open && (!transient || attempt >= kVideoAttempts || !PauseUnlessStopped(kRetryPauseMs * attempt)))
        {
            break;
        }
    }
    if (!open)
    {
        // A stop request that came while waiting ends the start-up as any stop does.
        if (!Platform::IsStopRequested())
        {
            std::fprintf(stderr, "brellomar: cannot open the game's window: %s\n", error.c_str());
            if (core_ != nullptr)
            {
                core_->FailStartUp();
            }
        }
        return;
    }

    if (core_ != nullptr)
    {
        core_->GetEvents().Subscribe(Events::kOnActivate, this);
        subscribed_ = true;
    }
}

bool Window::OpenVideo(std::string& error, bool& transient)
{
    transient = true;
    if (!VideoReady() && !StartSdlVideo(error))
    {
        return false;
    }
    // Only an X server can be busy; another driver that refuses now always will.
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    transient = std::strcmp(driver, "x11") == 0;
    InstallXErrorHandling();
    if (SDL_Surface* icon = SDL_LoadBMP(kIconPath))
    {
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
    }
    SDL_WM_SetCaption(caption_.c_str(), caption_.c_str());
    // With the cursor hidden and the pointer grabbed (full screen), SDL's X driver reads
    // the mouse relative to the window's centre: it warps the pointer back there and waits
    // inside its event pump for the motion that makes, which never comes while another
    // full-screen program holds the pointer. The game wants no relative motion; SDL reads
    // this each time it chooses.
    setenv("SDL_MOUSE_RELATIVE", "0", 1);
    SDL_ShowCursor(SDL_DISABLE);

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 4);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 4);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);

    // Before the first mode is set, the current mode is the desktop's.
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo())
    {
        desktopWidth_ = info->current_w;
        desktopHeight_ = info->current_h;
    }

    SDL_ClearError();
    Resize(requestedWidth_, requestedHeight_);
    if (screen_ != nullptr && (screen_->flags & SDL_OPENGL) != 0)
    {
        return true;
    }
    if (screen_ != nullptr)
    {
        error = std::string("the video driver \"") + driver + "\" gives no OpenGL window";
    }
    else
    {
        error = SdlError("no video mode could be set");
    }
    // The next try starts the video afresh.
    screen_ = nullptr;
    fullScreenInUse_ = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

void Window::Update(float)
{
    if (Platform::IsWindowLost() && core_ != nullptr)
    {
        core_->SetRunning(false);
    }
}

void Window::Shutdown()
{
    Unsubscribe();
}

void Window::Unsubscribe()
{
    // The core may be gone already when a window outlives it.
    if (subscribed_ && core_ != nullptr && EngineCore::GetInstance() == core_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnActivate, this);
    }
    subscribed_ = false;
}

void Window::ReadConfig(const XmlConfig& config)
{
    int width = contentWidth_;
    int height = contentHeight_;
    int scale = scale_;
    if (ReadIntElement(config, "ContentWidth", width) && width > 0 && width <= kMaxWindowSide)
    {
        contentWidth_ = width;
    }
    if (ReadIntElement(config, "ContentHeight", height) && height > 0 && height <= kMaxWindowSide)
    {
        contentHeight_ = height;
    }
    if (ReadIntElement(config, "Scale", scale) && scale > 0 &&
        static_cast<long long>(contentWidth_) * scale <= kMaxWindowSide &&
        static_cast<long long>(contentHeight_) * scale <= kMaxWindowSide)
    {
        scale_ = scale;
    }
    // A content size read after the scale may not push the window past the limit.
    while (scale_ > 1 && (static_cast<long long>(contentWidth_) * scale_ > kMaxWindowSide ||
                          static_cast<long long>(contentHeight_) * scale_ > kMaxWindowSide))
    {
        --scale_;
    }
    layout_ = ScreenLayout::Compute(contentWidth_, contentHeight_, scale_, layout_.fullScreenWidth,
                                    layout_.fullScreenHeight);
}

SDL_Surface* Window::SetMode(const ScreenLayout& layout, bool fullScreen) const
{
    if (!VideoReady())
    {
        return nullptr;
    }
    if (fullScreen)
    {
        // SDL would wait inside the mode change, deaf to a stop request, for a pointer
        // that another full-screen window holds.
        if (!Platform::WaitForFreePointer(XDisplay()))
        {
            return nullptr;
        }
        return SDL_SetVideoMode(layout.fullScreenWidth, layout.fullScreenHeight, 32,
                                SDL_HWSURFACE | SDL_OPENGL | SDL_FULLSCREEN);
    }
    return SDL_SetVideoMode(layout.windowedWidth, layout.windowedHeight, 32, SDL_HWSURFACE | SDL_OPENGL);
}

void Window::ClampToDisplay(int& width, int& height) const
{
    int maxWidth = desktopWidth_;
    int maxHeight = desktopHeight_;
    if (VideoReady())
    {
        SDL_Rect** list = SDL_ListModes(nullptr, SDL_HWSURFACE | SDL_OPENGL | SDL_FULLSCREEN);
        if (list != nullptr && list != reinterpret_cast<SDL_Rect**>(-1))
        {
            for (int i = 0; list[i] != nullptr; ++i)
            {
                maxWidth = std::max(maxWidth, static_cast<int>(list[i]->w));
                maxHeight = std::max(maxHeight, static_cast<int>(list[i]->h));
            }
        }
    }
    // Nothing known about the display: only what a window could ever be.
    if (maxWidth <= 0 || maxHeight <= 0)
    {
        maxWidth = kMaxWindowSide;
        maxHeight = kMaxWindowSide;
    }
    width = std::min(width, maxWidth);
    height = std::min(height, maxHeight);
}

void Window::Resize(int width, int height)
{
    bool sized = width > 0 && height > 0;
    if (sized && fullScreen_ && (width < contentWidth_ || height < contentHeight_))
    {
        // A full screen smaller than the picture shows a corner of it: one pixel on a black
        // screen for 1 by 1. The desktop's size is taken, as for 0 by 0.
        if (!requestedFrom_.empty() && width == requestedWidth_ && height == requestedHeight_)
        {
            Platform::ReportRefusedFile(
                requestedFrom_, "full-screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is smaller than the picture (" + std::to_string(contentWidth_) + " x " +
                                    std::to_string(contentHeight_) + "); the desktop's size is used");
        }
        sized = false;
    }
    // A size no display offers (a damaged options file) would letterbox the picture far
    // off the screen.
    if (sized)
    {
        ClampToDisplay(width, height);
    }
    if (sized && screen_ != nullptr && width == layout_.fullScreenWidth && height == layout_.fullScreenHeight &&
        fullScreen_ == fullScreenInUse_)
    {
        return;
    }

    if (core_ != nullptr)
    {
        core_->GetEvents().Send(Events::kOnPreResize);
    }

    const ScreenLayout next = ScreenLayout::Compute(contentWidth_, contentHeight_, scale_,
                                                    sized ? width : desktopWidth_, sized ? height : desktopHeight_);
    SDL_Surface* surface = SetMode(next, fullScreen_);
    if (surface == nullptr && Platform::IsStopRequested())
    {
        // Stopped while waiting for the display: the mode in use stays, and the run ends.
        return;
    }
    if (surface == nullptr && screen_ == nullptr && fullScreen_)
    {
        // No mode yet and full screen refused: a window is better than none.
        surface = SetMode(next, false);
        if (surface != nullptr)
        {
            fullScreen_ = false;
        }
    }
    if (surface != nullptr)
    {
        screen_ = surface;
        layout_ = next;
        fullScreenInUse_ = fullScreen_;
    }
    else if (screen_ != nullptr)
    {
        // Refused: go back to the mode we had, with the settings that belong to it.
        fullScreen_ = fullScreenInUse_;
        screen_ = SetMode(layout_, fullScreenInUse_);
    }
    else
    {
        // Never had a mode: keep the sizes asked for so the conversions stay defined.
        layout_ = next;
    }

    if (screen_ == nullptr)
    {
        return;
    }
    if (VideoReady())
    {
        SDL_WM_SetCaption(caption_.c_str(), caption_.c_str());
    }
    if (core_ != nullptr)
    {
        core_->GetEvents().SendWithArgs(Events::kOnResize, ReusedArgs{Variant(screen_->w), Variant(screen_->h)});
    }
}

void Window::OnActivate(int gain)
{
    if (gain != 0)
    {
        if (VideoReady())
        {
            SDL_ShowCursor(SDL_DISABLE);
        }
        return;
    }
    if (VideoReady())
    {
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (core_ != nullptr)
    {
        core_->GetEvents().SendWithArgs(Events::kOnPauseMenu, ReusedArgs{Variant(true)});
    }
}

int Window::ListVideoModes(std::vector<std::pair<int, int>>& modes) const
{
    if (!VideoReady())
    {
        return 0;
    }
    SDL_Rect** list = SDL_ListModes(nullptr, SDL_HWSURFACE | SDL_OPENGL | SDL_FULLSCREEN);
    if (list == nullptr || list == reinterpret_cast<SDL_Rect**>(-1))
    {
        return 0;
    }
    for (int i = 0; list[i] != nullptr; ++i)
    {
        modes.emplace_back(list[i]->w, list[i]->h);
    }
    return static_cast<int>(modes.size());
}

} // namespace Tamrik

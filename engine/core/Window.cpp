#include "engine/core/Window.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/platform/XErrors.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdlib>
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

// Over the handler SDL's X driver has just installed.
void InstallXErrorHandling()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11)
    {
        Platform::InstallXErrorHandler(info.info.x11.display);
    }
}

} // namespace

TAMRIK_DEFINE_BINDINGS(Window)

void Window::RegisterBindings(ClassBindings& table)
{
    table.Bind<Window>("OnActivate", &Window::OnActivate);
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

void Window::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);
    InstallExitGuards();
    // Our own handlers replace SDL's parachute.
    SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);

    if (VideoReady())
    {
        InstallXErrorHandling();
        if (SDL_Surface* icon = SDL_LoadBMP(kIconPath))
        {
            SDL_WM_SetIcon(icon, nullptr);
            SDL_FreeSurface(icon);
        }
        SDL_WM_SetCaption(caption_.c_str(), caption_.c_str());
        SDL_ShowCursor(SDL_DISABLE);

        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 4);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 4);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);
    }

    const std::string path = FindFile(kConfigName);
    if (!path.empty())
    {
        XmlConfig config;
        if (config.Open(path))
        {
            ReadConfig(config);
        }
    }

    // Before the first mode is set, the current mode is the desktop's.
    if (VideoReady())
    {
        if (const SDL_VideoInfo* info = SDL_GetVideoInfo())
        {
            desktopWidth_ = info->current_w;
            desktopHeight_ = info->current_h;
        }
    }

    Resize(requestedWidth_, requestedHeight_);

    if (core_ != nullptr)
    {
        core_->GetEvents().Subscribe("OnActivate", this);
        subscribed_ = true;
    }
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
        core_->GetEvents().Unsubscribe("OnActivate", this);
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
        return SDL_SetVideoMode(layout.fullScreenWidth, layout.fullScreenHeight, 32,
                                SDL_HWSURFACE | SDL_OPENGL | SDL_FULLSCREEN);
    }
    return SDL_SetVideoMode(layout.windowedWidth, layout.windowedHeight, 32, SDL_HWSURFACE | SDL_OPENGL);
}

void Window::Resize(int width, int height)
{
    const bool sized = width > 0 && height > 0;
    if (sized && screen_ != nullptr && width == layout_.fullScreenWidth && height == layout_.fullScreenHeight &&
        fullScreen_ == fullScreenInUse_)
    {
        return;
    }

    if (core_ != nullptr)
    {
        core_->GetEvents().Send("OnPreResize");
    }

    const ScreenLayout next = ScreenLayout::Compute(contentWidth_, contentHeight_, scale_,
                                                    sized ? width : desktopWidth_, sized ? height : desktopHeight_);
    SDL_Surface* surface = SetMode(next, fullScreen_);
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
        core_->GetEvents().SendWithArgs("OnResize", ArgList{Variant(screen_->w), Variant(screen_->h)});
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
        core_->GetEvents().SendWithArgs("OnPauseMenu", ArgList{Variant(true)});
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

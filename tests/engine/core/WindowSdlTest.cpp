// Tests that drive SDL itself. SDL 1.2 is one per process, so every test starts it and
// closes it again; the window tests need an X display (the test script runs Xvfb).
#include "engine/core/EngineCore.h"
#include "engine/core/Input.h"
#include "engine/core/Window.h"
#include "engine/platform/StopRequest.h"
#include "engine/platform/XErrors.h"
#include "tests/engine/core/EventRecorder.h"
#include "tests/engine/core/ResTreeFixture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace Tamrik
{

namespace
{

const unsigned kLeft = MakeTypeId("LEFT");

class NoPads : public PadSource
{
public:
    void Scan() override {}
    Platform::PadResult Read(unsigned, Platform::PadState&) override { return Platform::PadResult::NotConnected; }
    void Release() override {}
};

// Runs in a temporary working folder (so only the test's own "res" is seen) and makes
// sure SDL is closed and the video driver choice forgotten afterwards.
class SdlTest : public ResTreeTest::InTempDir
{
protected:
    void TearDown() override
    {
        Window::SetVideoStart(nullptr);
        Platform::ClearStopRequest();
        SDL_Quit();
        unsetenv("SDL_VIDEODRIVER");
        ResTreeTest::InTempDir::TearDown();
    }

    static void UseDummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    static void Push(const SDL_Event& event)
    {
        SDL_Event copy = event;
        ASSERT_EQ(0, SDL_PushEvent(&copy));
    }

    static SDL_Event Key(Uint8 type, int sym)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = static_cast<SDLKey>(sym);
        return e;
    }

    static SDL_Event Button(Uint8 type, Uint8 button)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.button.type = type;
        e.button.button = button;
        return e;
    }

    static SDL_Event Motion(Uint16 x, Uint16 y)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_MOUSEMOTION;
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }

    static SDL_Event Active(Uint8 gain, Uint8 state)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_ACTIVEEVENT;
        e.active.type = SDL_ACTIVEEVENT;
        e.active.gain = gain;
        e.active.state = state;
        return e;
    }

    static SDL_Event Plain(Uint8 type)
    {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        return e;
    }

    // Whatever SDL queued by itself at start-up is not part of the test.
    static void Flush()
    {
        SDL_Event e;
        while (SDL_PollEvent(&e))
        {
        }
    }
};

// Consumes every native event it is offered, and may drop another listener first.
class Consumer : public IInvocable
{
public:
    bool Invoke(const char* name, const ArgList& args, Variant& result) override
    {
        if (std::strcmp(name, "OnNativeEvent") != 0)
        {
            return false;
        }
        ++calls;
        if (args.size() == 1 && args[0].ToPointer() != nullptr)
        {
            lastType = static_cast<const SDL_Event*>(args[0].ToPointer())->type;
        }
        if (drop != nullptr)
        {
            table->Unsubscribe("OnNativeEvent", drop);
        }
        result = Variant(consume);
        return true;
    }
    bool Invoke(const char* name, const ArgList& args) override
    {
        Variant ignored;
        return Invoke(name, args, ignored);
    }
    bool Invoke(const char* name, Variant& result) override { return Invoke(name, EmptyArgs(), result); }
    bool Invoke(const char* name) override { return Invoke(name, EmptyArgs()); }

    bool consume = false;
    int calls = 0;
    int lastType = -1;
    EventTable* table = nullptr;
    IInvocable* drop = nullptr;
};

// Starts SDL's video on the X display, waiting a little if it refuses: an X server
// without -noreset turns connections away while it resets after its last client left.
// The window then finds video running and keeps it.
bool OpenDisplay()
{
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        {
            return true;
        }
        SDL_Delay(100);
    }
    return false;
}

// glGetString(GL_VERSION) through SDL, so the test needs no GL library of its own.
const char* GlVersion()
{
    typedef const unsigned char* (*GetString)(unsigned int);
    GetString getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr)
    {
        return nullptr;
    }
    return reinterpret_cast<const char*>(getString(0x1F02));
}

} // namespace

TEST_F(SdlTest, PushedEventsArriveAsNamedEvents)
{
    UseDummyVideo();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
    Flush();

    EngineCore core;
    Input input(std::unique_ptr<PadSource>(new NoPads()));
    input.Initialize(&core);
    Input::BindKey(kLeft, 'a');
    EventRecorder recorder(core.GetEvents(),
                           {"OnKeyEvent", "OnActionEvent", "OnMouseMovement", "OnActivate", "OnMouseFocus"});

    Push(Key(SDL_KEYDOWN, 'a'));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELDOWN));
    Push(Button(SDL_MOUSEBUTTONDOWN, 17)); // the last one below the pad codes
    Push(Button(SDL_MOUSEBUTTONDOWN, 18)); // would be pad D-pad up: dropped
    Push(Button(SDL_MOUSEBUTTONDOWN, 0));
    Push(Motion(10, 20));
    Push(Active(0, SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS)); // both at once: only the input focus
    Push(Active(1, SDL_APPMOUSEFOCUS));
    Push(Active(0, SDL_APPACTIVE)); // minimised alone: nothing
    Push(Key(SDL_KEYDOWN, 400));    // not a key symbol
    Push(Plain(SDL_JOYAXISMOTION));
    Push(Plain(SDL_VIDEOEXPOSE));
    Push(Key(SDL_KEYUP, 'a'));
    input.Update(0.016f);

    const std::string a = std::to_string('a');
    const std::string left = std::to_string(kLeft);
    const std::vector<std::string> expected = {
        "OnKeyEvent(" + a + "u,1)",
        "OnActionEvent(" + left + "u,1)",
        "OnKeyEvent(323u,1)",
        "OnKeyEvent(327u,0)",
        "OnKeyEvent(339u,1)",
        "OnMouseMovement(10,20)",
        "OnActivate(uc0)",
        "OnMouseFocus(uc1)",
        "OnKeyEvent(" + a + "u,0)",
        "OnActionEvent(" + left + "u,0)",
    };
    EXPECT_EQ(expected, recorder.Take());

    // The close button ends the loop; the event itself is reported to nobody.
    EXPECT_TRUE(core.IsRunning());
    Push(Plain(SDL_QUIT));
    input.Update(0.016f);
    EXPECT_FALSE(core.IsRunning());
    EXPECT_TRUE(recorder.Take().empty());
}

// The pad scan at the input's start switched joystick events off, which in SDL 1.2 empties
// the whole event queue: a close of the window (or a key) that came while the program
// started was lost, and the window stayed open. The queue stays as it was.
TEST_F(SdlTest, ThePadScanLeavesWhatIsQueuedInPlace)
{
    UseDummyVideo();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
    Flush();
    EngineCore core;
    Input input; // the real pads
    EventRecorder recorder(core.GetEvents(), {"OnKeyEvent"});
    Push(Key(SDL_KEYDOWN, 'a'));
    Push(Plain(SDL_QUIT));
    input.Initialize(&core);
    input.Update(0.016f);
    EXPECT_EQ((std::vector<std::string>{"OnKeyEvent(" + std::to_string('a') + "u,1)"}), recorder.Take());
    EXPECT_FALSE(core.IsRunning());
    input.Shutdown();
}

// One step of a start-up: notes that it ran, and may have the window closed meanwhile.
class StartStep : public ISystem
{
public:
    StartStep(std::vector<std::string>& log, const char* name, TypeId type, bool closes)
        : log_(log), name_(name), type_(type), closes_(closes)
    {
    }
    void Initialize(EngineCore* core) override
    {
        ISystem::Initialize(core);
        log_.push_back(name_ + " starts");
        if (closes_)
        {
            SDL_Event quit;
            std::memset(&quit, 0, sizeof quit);
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    void LoadConfig() override { log_.push_back(name_ + " configures"); }
    void Update(float) override { log_.push_back(name_ + " runs a frame"); }
    void Shutdown() override { log_.push_back(name_ + " stops"); }
    TypeId GetTypeId() const override { return type_; }
    std::string GetName() const override { return name_; }

private:
    std::vector<std::string>& log_;
    std::string name_;
    TypeId type_;
    bool closes_;
};

// No frame reads events while the program starts, which may take seconds (the whole res
// tree is read): a close that comes then ends the start-up between two systems, as a stop
// request does, instead of waiting for the first frame.
TEST_F(SdlTest, ACloseDuringTheStartUpEndsItBetweenTwoSystems)
{
    UseDummyVideo();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
    Flush();
    std::vector<std::string> log;
    {
        EngineCore core;
        core.AddSystem(new StartStep(log, "wind", MakeTypeId("wind"), true));
        core.AddSystem(new StartStep(log, "rest", MakeTypeId("rest"), false));
        core.Initialize();
        EXPECT_FALSE(core.IsRunning());
        EXPECT_FALSE(core.HasStartUpFailed());
        core.Run();
        core.Shutdown();
    }
    EXPECT_EQ((std::vector<std::string>{"wind starts", "wind stops"}), log);
    EXPECT_TRUE(Platform::IsStopRequested());
}

TEST_F(SdlTest, NativeListenersConsumeEverythingButMotion)
{
    UseDummyVideo();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
    Flush();

    EngineCore core;
    Input input(std::unique_ptr<PadSource>(new NoPads()));
    input.Initialize(&core);
    EventRecorder recorder(core.GetEvents(), {"OnKeyEvent", "OnMouseMovement"});

    Consumer first;
    Consumer second;
    first.consume = true;
    first.table = &input.GetNativeEvents();
    first.drop = &second; // removed before its turn: never called
    input.GetNativeEvents().Subscribe("OnNativeEvent", &first);
    input.GetNativeEvents().Subscribe("OnNativeEvent", &second);

    Push(Key(SDL_KEYDOWN, 'b'));
    Push(Motion(3, 4));
    input.Update(0.0f);
    EXPECT_EQ((std::vector<std::string>{"OnMouseMovement(3,4)"}), recorder.Take());
    EXPECT_EQ(2, first.calls);
    EXPECT_EQ(SDL_MOUSEMOTION, first.lastType);
    EXPECT_EQ(0, second.calls);

    // A listener that answers false lets the event through.
    first.consume = false;
    Push(Key(SDL_KEYDOWN, 'b'));
    input.Update(0.0f);
    EXPECT_EQ((std::vector<std::string>{"OnKeyEvent(98u,1)"}), recorder.Take());
    input.GetNativeEvents().Unsubscribe("OnNativeEvent", &first);
}

namespace
{

// Marks whether the core reached it: no system after a failed window may start.
class MarkSystem : public ISystem
{
public:
    explicit MarkSystem(bool* initialized) : initialized_(initialized) {}
    void Initialize(EngineCore* core) override
    {
        ISystem::Initialize(core);
        *initialized_ = true;
    }
    void Update(float) override {}
    TypeId GetTypeId() const override { return MakeTypeId("mark"); }
    std::string GetName() const override { return "Mark"; }

private:
    bool* initialized_;
};

int g_videoStarts = 0;

int BusyServer(unsigned)
{
    ++g_videoStarts;
    SDL_SetError("the X server is busy");
    return -1;
}

int BusyTwice(unsigned flags)
{
    if (++g_videoStarts <= 2)
    {
        SDL_SetError("the X server is busy");
        return -1;
    }
    return SDL_Init(flags);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size())
    {
        lines.push_back(text.substr(start));
    }
    return lines;
}

const char kStartFailure[] = "brellomar: cannot open the game's window: ";

} // namespace

// A video start that fails (SDL_Init refused, or a driver without OpenGL, such as the
// dummy one and the text-terminal ones) is tried a few times, then says why on one line of
// stderr and ends the start-up before any system after the window (graphics, the first to
// call GL) starts.
TEST_F(SdlTest, AFailedVideoStartIsTriedAgainThenReportedOnceAndEndsTheStartUp)
{
    struct Case
    {
        const char* name;
        bool dummyDriver;
        int expectedStarts;
        const char* reason;
    };
    const Case cases[] = {
        {"SDL_Init fails, as a busy X server makes it", false, Window::kVideoAttempts, "the X server is busy"},
        {"a driver without OpenGL, tried once", true, 0, "OpenGL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_videoStarts = 0;
        if (c.dummyDriver)
        {
            UseDummyVideo();
            Window::SetVideoStart(nullptr);
        }
        else
        {
            Window::SetVideoStart(BusyServer);
        }
        bool later = false;
        EngineCore core;
        Window* window = new Window();
        core.AddSystem(window);
        core.AddSystem(new MarkSystem(&later));
        ::testing::internal::CaptureStderr();
        core.Initialize();
        const std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStderr());
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(0u, lines[0].find(kStartFailure)) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(c.reason)) << lines[0];
        EXPECT_EQ(c.expectedStarts, g_videoStarts);
        EXPECT_TRUE(core.HasStartUpFailed());
        EXPECT_FALSE(core.IsRunning());
        EXPECT_FALSE(later);
        EXPECT_EQ(nullptr, window->GetScreen());
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
        core.Run();
        core.Shutdown();
        unsetenv("SDL_VIDEODRIVER");
    }
}

TEST_F(SdlTest, AVideoStartRefusedForAMomentOpensTheWindow)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    g_videoStarts = 0;
    Window::SetVideoStart(BusyTwice);
    EngineCore core;
    Window window;
    ::testing::internal::CaptureStderr();
    window.Initialize(&core);
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(3, g_videoStarts);
    EXPECT_FALSE(core.HasStartUpFailed());
    ASSERT_NE(nullptr, window.GetScreen()) << SDL_GetError();
    EXPECT_TRUE(window.GetScreen()->flags & SDL_OPENGL);
}

// Another client holds the pointer (another full-screen window): SDL's full-screen mode
// change would wait inside itself until the grab ends. The window waits before it,
// looking at the stop request, so a stop ends the start-up while the grab is still held.
TEST_F(SdlTest, AStopRequestEndsAFullScreenStartThatWaitsForThePointer)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, other);
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    ::Window holder = XCreateWindow(other, DefaultRootWindow(other), 0, 0, 16, 16, 0, CopyFromParent, InputOnly,
                                    CopyFromParent, CWOverrideRedirect, &attributes);
    XMapWindow(other, holder);
    XSync(other, False);
    int grab = GrabNotViewable;
    for (int i = 0; i < 100 && grab != GrabSuccess; ++i, SDL_Delay(10))
    {
        grab = XGrabPointer(other, holder, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    }
    ASSERT_EQ(GrabSuccess, grab);
    XSync(other, False);

    // The grab ends only once the start has returned, or after 20 s for a start that
    // cannot see the request.
    std::atomic<bool> returned(false);
    std::atomic<bool> released(false);
    std::thread holderThread(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Platform::RequestStop();
            for (int i = 0; i < 2000 && !returned; ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            released = true;
            XUngrabPointer(other, CurrentTime);
            XSync(other, False);
        });

    EngineCore core;
    {
        Window window;
        window.SetFullScreen(true);
        ::testing::internal::CaptureStderr();
        window.Initialize(&core);
        const bool heldAtReturn = !released;
        returned = true;
        holderThread.join();
        EXPECT_TRUE(heldAtReturn);
        EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
        EXPECT_FALSE(core.HasStartUpFailed());
        EXPECT_EQ(nullptr, window.GetScreen());
    }
    XDestroyWindow(other, holder);
    XCloseDisplay(other);
}

// Two full-screen programs on one display: the second maps its window over the first's
// before it waits, inside SDL, for the pointer the first holds. SDL's X driver, with the
// cursor hidden and the pointer grabbed, would read the mouse relative to the window's
// centre: a motion near the edge makes it warp the pointer back and wait, inside the event
// pump, for the motion the warp makes. Over the other window no motion reaches the first
// program, so each waits for the other for good. The second program is played here by a
// client that moves the pointer near the window's corner and covers the screen.
TEST_F(SdlTest, AFullScreenWindowUnderAnotherNeverWaitsForAPointerMotion)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    ASSERT_TRUE(OpenDisplay()) << SDL_GetError();
    EngineCore core;
    Window window;
    window.SetFullScreen(true);
    window.Initialize(&core);
    ASSERT_NE(nullptr, window.GetScreen()) << SDL_GetError();
    ASSERT_TRUE(window.IsFullScreenInUse());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(1, SDL_GetWMInfo(&info));
    const ::Window drawn = info.info.x11.window;
    const int width = window.GetScreen()->w;
    const int height = window.GetScreen()->h;
    Flush();

    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, other);
    XWarpPointer(other, None, drawn, 0, 0, 0, 0, 2, 3);
    XSync(other, False);
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    ::Window cover = XCreateWindow(other, DefaultRootWindow(other), 0, 0, width, height, 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(other, cover);
    XSync(other, False);

    // A pump still inside after 5 s waits for good: the cover then goes and the pointer
    // moves, so the test fails instead of hanging.
    std::atomic<bool> pumped(false);
    std::atomic<bool> rescued(false);
    std::thread rescuer(
        [&]
        {
            for (int i = 0; i < 500 && !pumped; ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            for (int i = 0; i < 200 && !pumped; ++i)
            {
                rescued = true;
                XUnmapWindow(other, cover);
                XWarpPointer(other, None, drawn, 0, 0, 0, 0, width / 2 + 1 + i % 2, height / 2);
                XSync(other, False);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    Flush();
    pumped = true;
    rescuer.join();
    EXPECT_FALSE(rescued) << "the event pump waited for a pointer motion until the other window went";

    // Nor was the pointer moved.
    if (!rescued)
    {
        ::Window root = 0;
        ::Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int x = -1;
        int y = -1;
        unsigned buttons = 0;
        ASSERT_TRUE(XQueryPointer(other, drawn, &root, &child, &rootX, &rootY, &x, &y, &buttons));
        EXPECT_EQ(2, x);
        EXPECT_EQ(3, y);
    }
    XDestroyWindow(other, cover);
    XCloseDisplay(other);
}

TEST_F(SdlTest, WindowWithoutAnyUsableModeKeepsWorking)
{
    // The dummy driver has no OpenGL, so every mode change is refused. The start fails
    // (above); what follows is the window such a run is left with.
    UseDummyVideo();
    EngineCore core;
    EventRecorder recorder(core.GetEvents(), {"OnPreResize", "OnResize", "OnPauseMenu"});
    {
        Window window;
        window.SetFullScreen(true);
        ::testing::internal::CaptureStderr();
        window.Initialize(&core);
        ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
        recorder.Take();
        EXPECT_EQ(nullptr, window.GetScreen());
        EXPECT_GE(window.GetFullScreenScale(), 1);
        const float x = window.ScreenToContentX(static_cast<float>(window.GetLetterboxX()));
        EXPECT_FLOAT_EQ(0.0f, x);

        // With no mode yet, asking again really tries again (full screen, then a window).
        window.SetFullScreen(true);
        window.Resize(window.GetFullScreenWidth() + 1, window.GetFullScreenHeight() + 1);
        window.SetFullScreen(false);
        window.Resize(window.GetFullScreenWidth(), window.GetFullScreenHeight());
        EXPECT_EQ((std::vector<std::string>{"OnPreResize()", "OnPreResize()"}), recorder.Take());

        // A size that is no size (from a damaged options file) means the desktop's.
        window.Resize(-640, 480);
        EXPECT_EQ(window.GetDesktopWidth(), window.GetFullScreenWidth());
        EXPECT_EQ(window.GetDesktopHeight(), window.GetFullScreenHeight());
        recorder.Take();

        std::vector<std::pair<int, int>> modes;
        EXPECT_EQ(static_cast<int>(modes.size()), window.ListVideoModes(modes));

    }
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_EVERYTHING)); // the window closed SDL
}

namespace
{

// Installed before the window: by the time it runs, the window's guard must have closed SDL.
void ReportAndDie(int signal)
{
    const char* text = SDL_WasInit(SDL_INIT_VIDEO) == 0 ? "sdl closed\n" : "sdl still open\n";
    ssize_t ignored = write(2, text, std::strlen(text));
    (void)ignored;
    if (signal == SIGSEGV)
    {
        _exit(3);
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void ReportAtExit()
{
    std::fputs(SDL_WasInit(SDL_INIT_VIDEO) == 0 ? "sdl closed\n" : "sdl still open\n", stderr);
}

void OpenWindowThen(void (*ending)())
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    static Window* window = new Window(); // kept reachable: no clean-up runs on these paths
    // The dummy driver has no OpenGL: the start fails, but the guards are in place, and
    // they must close the video opened here.
    window->Initialize(nullptr);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0)
    {
        std::fputs("no video\n", stderr);
        _exit(9);
    }
    ending();
}

// As a terminal's Ctrl-C arrives: sent by the kernel, not by a process.
void SendIntFromKernel()
{
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    info.si_signo = SIGINT;
    info.si_code = SI_KERNEL;
    syscall(SYS_rt_tgsigqueueinfo, getpid(), syscall(SYS_gettid), SIGINT, &info);
}
void SendFpe()
{
    raise(SIGFPE);
}
void SendBus()
{
    raise(SIGBUS);
}
void SendIll()
{
    raise(SIGILL);
}
void Abort()
{
    std::abort();
}
void Fault()
{
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}
void Exit()
{
    std::exit(0);
}

} // namespace

TEST(WindowExitPaths, FatalSignalsCloseSdlAndStillEndTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        int signal;
        void (*ending)();
    };
    const Case cases[] = {{SIGABRT, Abort}, {SIGFPE, SendFpe}, {SIGBUS, SendBus}, {SIGILL, SendIll}};
    for (const Case& c : cases)
    {
        EXPECT_EXIT(
            {
                std::signal(c.signal, ReportAndDie);
                OpenWindowThen(c.ending);
            },
            ::testing::KilledBySignal(c.signal), "sdl closed")
            << strsignal(c.signal);
    }

    // A real fault goes back to the handler that was there before, with SDL closed.
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, ReportAndDie);
            OpenWindowThen(Fault);
        },
        ::testing::ExitedWithCode(3), "sdl closed");
}

// A stop request with the window open, before or during the loop: the handler closes
// nothing (SDL is still open after it), and the run ends through the normal shutdown.
// The window needs a display: a driver without OpenGL fails the start by itself.
TEST(WindowExitPaths, AStopRequestClosesNothingInTheHandlerAndEndsTheRun)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* name;
        void (*send)();
        bool inLoop;
    };
    const Case cases[] = {{"SIGTERM at start-up", [] { raise(SIGTERM); }, false},
                          {"SIGINT at start-up", [] { raise(SIGINT); }, false},
                          {"SIGINT from the kernel at start-up", SendIntFromKernel, false},
                          {"SIGTERM in the loop", [] { raise(SIGTERM); }, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                unsetenv("SDL_VIDEODRIVER");
                std::signal(SIGTERM, SIG_DFL);
                std::signal(SIGINT, SIG_DFL);
                Platform::InstallStopHandlers();
                EngineCore core;
                Window* window = new Window();
                core.AddSystem(window);
                if (c.inLoop)
                {
                    core.Initialize();
                    window->Update(0.0f);
                }
                else
                {
                    window->Initialize(&core);
                }
                c.send();
                const bool open = SDL_WasInit(SDL_INIT_VIDEO) != 0 && window->GetScreen() != nullptr;
                core.Run();
                std::fprintf(stderr, open && !core.IsRunning() && !core.HasStartUpFailed() ? "stop ended the run\n"
                                                                                          : "run went on\n");
                core.Shutdown();
                std::exit(SDL_WasInit(SDL_INIT_VIDEO) == 0 ? 0 : 4);
            },
            ::testing::ExitedWithCode(0), "stop ended the run");
    }
}

// A window destroyed from outside, as a window manager's "force close" does: drawing into
// it and closing SDL afterwards raise X errors (BadDrawable, BadWindow), which must not
// end the process; the loop ends as a close does, and the shutdown runs.
TEST(WindowExitPaths, AWindowDestroyedFromOutsideEndsTheLoopLikeAClose)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            EngineCore core;
            Window* window = new Window();
            core.AddSystem(window);
            window->Initialize(&core);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (window->GetScreen() == nullptr || SDL_GetWMInfo(&info) != 1)
            {
                std::fputs("no window\n", stderr);
                std::exit(7);
            }
            window->Update(0.0f);
            const bool runningBefore = core.IsRunning();
            Display* other = XOpenDisplay(nullptr);
            XDestroyWindow(other, info.info.x11.wmwindow);
            XSync(other, False);
            XCloseDisplay(other);
            for (int i = 0; i < 200 && !Platform::IsWindowLost(); ++i)
            {
                SDL_GL_SwapBuffers();
                SDL_PumpEvents();
                SDL_Delay(5);
            }
            window->Update(0.0f);
            std::fputs(runningBefore && !core.IsRunning() ? "loop ends\n" : "loop goes on\n", stderr);
            core.Shutdown();
            std::exit(SDL_WasInit(SDL_INIT_VIDEO) == 0 ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "loop ends");
}

TEST(WindowExitPaths, ExitWithoutShutdownClosesSdl)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(ReportAtExit); // runs after the window's own exit hook
            OpenWindowThen(Exit);
        },
        ::testing::ExitedWithCode(0), "sdl closed");
}

TEST_F(SdlTest, WindowOpensWithGlChangesModeAndCloses)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    ASSERT_TRUE(OpenDisplay()) << SDL_GetError();
    // An icon in the place the window looks for it.
    SDL_Surface* icon = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    ASSERT_NE(nullptr, icon);
    ResTreeTest::MakeFolders("res/images");
    ASSERT_EQ(0, SDL_SaveBMP(icon, "res/images/kv-icon.bmp"));
    SDL_FreeSurface(icon);

    EngineCore core;
    EventRecorder recorder(core.GetEvents(), {"OnPreResize", "OnResize", "OnPauseMenu"});
    {
        Window window;
        window.Initialize(&core);
        ASSERT_NE(nullptr, window.GetScreen()) << SDL_GetError();
        EXPECT_EQ(768, window.GetScreen()->w);
        EXPECT_EQ(672, window.GetScreen()->h);
        EXPECT_TRUE(window.GetScreen()->flags & SDL_OPENGL);
        const char* version = GlVersion();
        ASSERT_NE(nullptr, version);
        EXPECT_GT(std::strlen(version), 0u);
        char* title = nullptr;
        SDL_WM_GetCaption(&title, nullptr);
        EXPECT_STREQ("Brellomar", title);
        EXPECT_EQ((std::vector<std::string>{"OnPreResize()", "OnResize(768,672)"}), recorder.Take());
        EXPECT_FLOAT_EQ(128.0f, window.ScreenToContentX(384.0f));

        const int desktopWidth = window.GetDesktopWidth();
        const int desktopHeight = window.GetDesktopHeight();
        ASSERT_GT(desktopWidth, 0);
        ASSERT_GT(desktopHeight, 0);

        // Full screen at the desktop's size, letterboxed.
        window.SetFullScreen(true);
        window.Resize(0, 0);
        ASSERT_NE(nullptr, window.GetScreen()) << SDL_GetError();
        EXPECT_TRUE(window.GetScreen()->flags & SDL_FULLSCREEN);
        EXPECT_TRUE(window.IsFullScreenInUse());
        const std::string desktop = std::to_string(desktopWidth) + "," + std::to_string(desktopHeight);
        EXPECT_EQ((std::vector<std::string>{"OnPreResize()", "OnResize(" + desktop + ")"}), recorder.Take());
        EXPECT_EQ(desktopWidth, window.GetFullScreenWidth());
        const ScreenLayout expected = ScreenLayout::Compute(256, 224, 3, desktopWidth, desktopHeight);
        EXPECT_EQ(expected.fullScreenScale, window.GetFullScreenScale());
        EXPECT_EQ(expected.letterboxX, window.GetLetterboxX());
        EXPECT_EQ(expected.letterboxY, window.GetLetterboxY());
        if (desktopWidth == 1280 && desktopHeight == 1024)
        {
            EXPECT_EQ(4, window.GetFullScreenScale());
            EXPECT_EQ(128, window.GetLetterboxX());
            EXPECT_EQ(64, window.GetLetterboxY());
        }
        EXPECT_FLOAT_EQ(0.0f, window.ScreenToContentX(static_cast<float>(window.GetLetterboxX())));
        EXPECT_FLOAT_EQ(224.0f, window.ScreenToContentY(
                                    static_cast<float>(window.GetLetterboxY() + window.GetScaledHeight())));

        // The size already in use: nothing happens.
        window.Resize(desktopWidth, desktopHeight);
        EXPECT_TRUE(recorder.Take().empty());

        // Back to a window.
        window.SetFullScreen(false);
        window.Resize(0, 0);
        ASSERT_NE(nullptr, window.GetScreen());
        EXPECT_FALSE(window.GetScreen()->flags & SDL_FULLSCREEN);
        EXPECT_EQ((std::vector<std::string>{"OnPreResize()", "OnResize(768,672)"}), recorder.Take());

        std::vector<std::pair<int, int>> modes;
        const int count = window.ListVideoModes(modes);
        EXPECT_EQ(static_cast<int>(modes.size()), count);
        int largestWidth = desktopWidth;
        int largestHeight = desktopHeight;
        for (const auto& mode : modes)
        {
            EXPECT_GT(mode.first, 0);
            EXPECT_GT(mode.second, 0);
            largestWidth = std::max(largestWidth, mode.first);
            largestHeight = std::max(largestHeight, mode.second);
        }

        // A full-screen size larger than any the display offers (a damaged options file)
        // is cut to the largest it has, so the picture lies on the screen.
        window.SetFullScreen(true);
        window.Resize(2147483647, 2147483647);
        ASSERT_NE(nullptr, window.GetScreen()) << SDL_GetError();
        EXPECT_TRUE(window.IsFullScreenInUse());
        EXPECT_EQ(largestWidth, window.GetFullScreenWidth());
        EXPECT_EQ(largestHeight, window.GetFullScreenHeight());
        EXPECT_EQ(ScreenLayout::Compute(256, 224, 3, largestWidth, largestHeight).fullScreenScale,
                  window.GetFullScreenScale());
        EXPECT_GE(window.GetLetterboxX(), 0);
        EXPECT_GE(window.GetLetterboxY(), 0);
        recorder.Take();

        window.SetFullScreen(false);
        window.Resize(0, 0);
        ASSERT_NE(nullptr, window.GetScreen());
        EXPECT_EQ(768, window.GetScreen()->w);
        EXPECT_EQ((std::vector<std::string>{"OnPreResize()", "OnResize(768,672)"}), recorder.Take());
        EXPECT_NE(nullptr, GlVersion());
        EXPECT_FLOAT_EQ(128.0f, window.ScreenToContentX(384.0f));

        // Focus lost through the input system: the cursor shows and the pause menu is asked for.
        Input input(std::unique_ptr<PadSource>(new NoPads()));
        input.Initialize(&core);
        Flush();
        recorder.Take();
        Push(Active(0, SDL_APPINPUTFOCUS));
        input.Update(0.0f);
        EXPECT_EQ((std::vector<std::string>{"OnPauseMenu(true)"}), recorder.Take());
        EXPECT_EQ(SDL_ENABLE, SDL_ShowCursor(SDL_QUERY));
        Push(Active(1, SDL_APPINPUTFOCUS));
        input.Update(0.0f);
        EXPECT_TRUE(recorder.Take().empty());
        EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));

        window.Shutdown();
        EXPECT_FALSE(core.GetEvents().HasListeners("OnActivate"));
    }
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_EVERYTHING));
}

// A full-screen size smaller than the picture (a damaged options file asking for 1 by 1)
// showed one pixel of it on a black screen. The desktop's size is taken instead, and the
// file that asked is named once with why; a size the options scene asks for is set aside
// without a word, and the picture's own size is kept.
TEST_F(SdlTest, AFullScreenSmallerThanThePictureTakesTheDesktopsSize)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    ASSERT_TRUE(OpenDisplay()) << SDL_GetError();
    EngineCore core;
    Window window;
    window.SetFullScreen(true);
    window.SetRequestedSize(1, 1, "options/morv.opt");
    ::testing::internal::CaptureStderr();
    window.Initialize(&core);
    window.SetRequestedSize(1, 1, "options/morv.opt");
    window.Resize(1, 1); // the same size again names the file no more
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(nullptr, window.GetScreen()) << SDL_GetError();
    EXPECT_TRUE(window.IsFullScreenInUse());
    EXPECT_EQ(window.GetDesktopWidth(), window.GetFullScreenWidth());
    EXPECT_EQ(window.GetDesktopHeight(), window.GetFullScreenHeight());
    EXPECT_EQ("brellomar: options/morv.opt: full-screen size 1 x 1 is smaller than the picture (256 x 224); "
              "the desktop's size is used\n",
              said);

    struct Case
    {
        int width, height;
        bool kept;
    };
    const Case cases[] = {{255, 1024, false}, {1280, 223, false}, {256, 224, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ::testing::internal::CaptureStderr();
        window.Resize(c.width, c.height);
        EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
        ASSERT_NE(nullptr, window.GetScreen()) << SDL_GetError();
        EXPECT_EQ(c.kept ? c.width : window.GetDesktopWidth(), window.GetFullScreenWidth());
        EXPECT_EQ(c.kept ? c.height : window.GetDesktopHeight(), window.GetFullScreenHeight());
        EXPECT_GE(window.GetLetterboxX(), 0);
        EXPECT_GE(window.GetLetterboxY(), 0);
    }
}

TEST_F(SdlTest, WindowScaleFromItsConfiguration)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    ASSERT_TRUE(OpenDisplay()) << SDL_GetError();
    Write("res/Window.cfg", "<Window><Scale>2</Scale></Window>");
    EngineCore core;
    Window window;
    window.Initialize(&core);
    ASSERT_NE(nullptr, window.GetScreen()) << SDL_GetError();
    EXPECT_EQ(512, window.GetScreen()->w);
    EXPECT_EQ(448, window.GetScreen()->h);
    EXPECT_FLOAT_EQ(256.0f, window.ScreenToContentX(512.0f));
}

} // namespace Tamrik

// The whole program, in the main menu and in play, makes no heap allocation of its own per
// frame once it has warmed up. malloc is replaced for the whole process; an allocation
// counts when the first caller outside the C and C++ runtimes is this program's own code
// (the GL driver, SDL and X allocate as they please). The replay runner's own bookkeeping
// between frames does not count either.
#include "tests/replay/ReplayGame.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace
{

const int kDepth = 40;
const int kKept = 32;

struct Trace
{
    void* frames[kDepth];
    int count;
    int times;
};

std::atomic<bool> gCounting{false};
std::atomic<int> gCount{0};
Trace gTraces[kKept];
void* gProgramBase = nullptr;
thread_local bool tInside = false;

// The C library, the C++ library and the unwinder: allocations pass through them on the
// way from their real caller.
bool IsRuntime(const char* path)
{
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    return std::strncmp(name, "libc.so", 7) == 0 || std::strncmp(name, "libstdc++.so", 12) == 0 ||
           std::strncmp(name, "libgcc_s.so", 11) == 0 || std::strncmp(name, "libm.so", 7) == 0;
}

bool IsHarness(const char* symbol)
{
    // The replay runner reads the game's state after each frame; that is not the game.
    return symbol != nullptr && std::strstr(symbol, "ReplayGame7Observe") != nullptr;
}

// Each distinct call chain once, with how often it allocated.
int gKept = 0;
std::atomic_flag gKeeping = ATOMIC_FLAG_INIT;

void KeepLocked(const Trace& trace, int first)
{
    for (int i = 0; i < gKept; ++i)
    {
        Trace& held = gTraces[i];
        if (held.count == trace.count &&
            std::memcmp(held.frames + first, trace.frames + first, sizeof(void*) * (trace.count - first)) == 0)
        {
            ++held.times;
            return;
        }
    }
    if (gKept < kKept)
    {
        gTraces[gKept] = trace;
        gTraces[gKept].times = 1;
        ++gKept;
    }
}

void Keep(const Trace& trace, int first)
{
    while (gKeeping.test_and_set(std::memory_order_acquire))
    {
    }
    KeepLocked(trace, first);
    gKeeping.clear(std::memory_order_release);
}

__attribute__((noinline)) void Note(void* caller)
{
    if (!gCounting.load(std::memory_order_relaxed) || tInside)
    {
        return;
    }
    tInside = true;
    Trace trace;
    trace.count = backtrace(trace.frames, kDepth);
    int first = 0;
    while (first < trace.count && trace.frames[first] != caller)
    {
        ++first;
    }
    bool ours = false;
    bool decided = false;
    for (int i = first; i < trace.count; ++i)
    {
        Dl_info info;
        if (dladdr(trace.frames[i], &info) == 0 || info.dli_fname == nullptr)
        {
            break;
        }
        if (IsHarness(info.dli_sname))
        {
            ours = false;
            break;
        }
        if (!decided)
        {
            if (info.dli_fbase == gProgramBase)
            {
                ours = true;
                decided = true;
            }
            else if (!IsRuntime(info.dli_fname))
            {
                break;
            }
        }
    }
    if (ours)
    {
        gCount.fetch_add(1);
        Keep(trace, first);
    }
    tInside = false;
}

void StartCounting()
{
    gCount = 0;
    gKept = 0;
    gCounting = true;
}

int StopCounting()
{
    gCounting = false;
    return gCount.load();
}

void PrintTraces()
{
    for (int i = 0; i < gKept; ++i)
    {
        std::fprintf(stderr, "%d allocations from:\n", gTraces[i].times);
        backtrace_symbols_fd(gTraces[i].frames, gTraces[i].count, STDERR_FILENO);
    }
}

} // namespace

extern "C" {

__attribute__((noinline)) void* malloc(size_t size)
{
    Note(__builtin_return_address(0));
    return __libc_malloc(size);
}

__attribute__((noinline)) void* calloc(size_t count, size_t size)
{
    Note(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

__attribute__((noinline)) void* realloc(void* pointer, size_t size)
{
    Note(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}

} // extern "C"

namespace Replay
{
namespace
{

const Tamrik::KeyCode kDown = 274, kUp = 273, kReturn = 13;

class FrameAllocations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BRELLOMAR_REQUIRE_DISPLAY();
        Dl_info info;
        ASSERT_NE(0, dladdr(reinterpret_cast<void*>(&PrintTraces), &info));
        gProgramBase = info.dli_fbase;
        void* warm[4];
        backtrace(warm, 4); // loads the unwinder before any counting
        const char* source = std::getenv("BRELLOMAR_SOURCE_DIR");
        std::string error;
        game_.SetPictures(false);
        ASSERT_TRUE(game_.Start(source != nullptr ? source : ".", 1, error)) << error;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            game_.Frame();
        }
    }

    void Tap(Tamrik::KeyCode key)
    {
        game_.Key(key, true);
        Frames(2);
        game_.Key(key, false);
        Frames(2);
    }

    ReplayGame game_;
};

TEST_F(FrameAllocations, NoneInTheMenuOrInPlayAfterWarmingUp)
{
    Frames(120);
    ASSERT_EQ("main-menu", game_.View().TopScene());
    StartCounting();
    Frames(600);
    const int menu = StopCounting();
    EXPECT_EQ(0, menu) << "in the main menu";
    if (menu != 0)
    {
        PrintTraces();
    }

    for (Tamrik::KeyCode key : {kDown, kUp, kReturn})
    {
        Tap(key);
    }
    for (int i = 0; i < 120 && game_.View().TopScene() != "hud"; ++i)
    {
        game_.Frame();
    }
    ASSERT_EQ("hud", game_.View().TopScene()) << game_.View().Describe();
    // The player stands at the level's start while the guards, lights and particles go on.
    Frames(120);
    StartCounting();
    Frames(600);
    const int play = StopCounting();
    EXPECT_EQ(0, play) << "in play";
    if (play != 0)
    {
        PrintTraces();
    }
    EXPECT_EQ("hud", game_.View().TopScene()) << game_.View().Describe();
}

} // namespace
} // namespace Replay

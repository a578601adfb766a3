// The whole program, in the main menu and in play, makes no heap allocation of its own per
// frame once it has warmed up. malloc is replaced for the whole process; an allocation
// counts when the first caller outside the C and C++ runtimes is this program's own code
// (the GL driver, SDL and X allocate as they please). The replay runner's own bookkeeping
// between frames does not count either.
//
// Every level's winning replay is played so, keys and all: after its first 120 frames and
// up to the frame that wins it (which writes the save and brings the win scene up) no
// frame may allocate, but for a frame that makes objects or loads a level, and there only
// on the way through making them: a game object's creation and initialisation (with what
// the systems do when told of it), a UI scene's (a notice or a dialogue, made and filled in
// as it comes up), an image's one-frame animation, the level's load.
#include "engine/core/KeyCode.h"
#include "tests/replay/Playback.h"
#include "tests/replay/ReplayFile.h"
#include "tests/replay/ReplayGame.h"
#include "tests/support/Display.h"
#include "tests/support/ListedLevels.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace
{

const int kDepth = 40;
const int kKept = 128;

struct Trace
{
    void* frames[kDepth];
    int count;
    int times;
    bool forObjects; // passes through the making of objects or the load of a level
};

// A table of distinct call chains with how often each allocated.
struct Traces
{
    Trace held[kKept];
    int kept = 0;
    int total = 0;

    void Add(const Trace& trace, int first, int times);
    void Clear()
    {
        kept = 0;
        total = 0;
    }
};

std::atomic<bool> gCounting{false};
std::atomic<int> gCount{0};
Traces gFrame;  // this frame's, until it is judged
Traces gFaults; // of frames that may not allocate, and not for objects in those that may
Traces gExempt; // for the objects that frames made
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

// Where objects are made and levels loaded (mangled, as the exported symbols read).
bool MakesObjects(const char* symbol)
{
    static const char* const kMakers[] = {"GameObjectManager12CreateObject", "GameObjectManager16InitializeObject",
                                          "GameObjectManager17CreateFromPalette", "GameObject5Clone",
                                          "GameSystem9LoadLevel", "UiFactory11CreateScene",
                                          // a notice or a dialogue made and filled in as it comes up
                                          "PopupComponent4Show", "MonologueActivatorComponent18OnDelayedMonologue",
                                          "ShMonologueHandler12OnUiActivate", "ShMonologueHandler11StartScript",
                                          // an image's one-frame animation, made when first asked for and kept
                                          "RenderResources19GetTextureAnimation"};
    for (const char* maker : kMakers)
    {
        if (symbol != nullptr && std::strstr(symbol, maker) != nullptr)
        {
            return true;
        }
    }
    return false;
}

void Traces::Add(const Trace& trace, int first, int times)
{
    total += times;
    for (int i = 0; i < kept; ++i)
    {
        Trace& same = held[i];
        if (same.count == trace.count && same.forObjects == trace.forObjects &&
            std::memcmp(same.frames + first, trace.frames + first, sizeof(void*) * (trace.count - first)) == 0)
        {
            same.times += times;
            return;
        }
    }
    if (kept < kKept)
    {
        held[kept] = trace;
        held[kept].times = times;
        ++kept;
    }
}

std::atomic_flag gKeeping = ATOMIC_FLAG_INIT;

void Keep(const Trace& trace, int first)
{
    while (gKeeping.test_and_set(std::memory_order_acquire))
    {
    }
    gFrame.Add(trace, first, 1);
    gKeeping.clear(std::memory_order_release);
}

// What the walk below needs of a return address. Asking dladdr was most of what a counted
// frame cost, and the same addresses come back frame after frame, so each is asked once a
// run: the table is emptied at each start, since libraries come and go between runs.
const unsigned kNamed = 1; // dladdr knows its file
const unsigned kHarness = 2;
const unsigned kMaker = 4;
const unsigned kProgram = 8;
const unsigned kRuntime = 16;

struct Place
{
    void* address;
    unsigned flags;
};

const int kPlaceBits = 14;
const int kProbes = 16;
Place gPlaces[1 << kPlaceBits];
std::atomic_flag gPlacing = ATOMIC_FLAG_INIT;

void LockPlaces()
{
    while (gPlacing.test_and_set(std::memory_order_acquire))
    {
    }
}

void UnlockPlaces()
{
    gPlacing.clear(std::memory_order_release);
}

void ForgetPlaces()
{
    LockPlaces();
    std::memset(gPlaces, 0, sizeof gPlaces);
    UnlockPlaces();
}

unsigned DescribePlace(void* address)
{
    Dl_info info;
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
    {
        return 0;
    }
    return kNamed | (IsHarness(info.dli_sname) ? kHarness : 0) | (MakesObjects(info.dli_sname) ? kMaker : 0) |
           (info.dli_fbase == gProgramBase ? kProgram : 0) | (IsRuntime(info.dli_fname) ? kRuntime : 0);
}

unsigned PlaceOf(void* address)
{
    const size_t mask = (size_t(1) << kPlaceBits) - 1;
    const size_t start = size_t((uint64_t(reinterpret_cast<uintptr_t>(address)) * 0x9E3779B97F4A7C15ull) >>
                                (64 - kPlaceBits));
    LockPlaces();
    for (int i = 0; i < kProbes; ++i)
    {
        const Place& place = gPlaces[(start + size_t(i)) & mask];
        if (place.address == address)
        {
            const unsigned flags = place.flags;
            UnlockPlaces();
            return flags;
        }
        if (place.address == nullptr)
        {
            break;
        }
    }
    UnlockPlaces();
    const unsigned flags = DescribePlace(address);
    LockPlaces();
    for (int i = 0; i < kProbes; ++i)
    {
        Place& place = gPlaces[(start + size_t(i)) & mask];
        if (place.address == nullptr || place.address == address)
        {
            place.address = address;
            place.flags = flags;
            break;
        }
    }
    UnlockPlaces();
    return flags;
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
    trace.forObjects = false;
    for (int i = first; i < trace.count; ++i)
    {
        const unsigned place = PlaceOf(trace.frames[i]);
        if ((place & kNamed) == 0)
        {
            break;
        }
        if ((place & kHarness) != 0)
        {
            ours = false;
            break;
        }
        trace.forObjects = trace.forObjects || (place & kMaker) != 0;
        if (!decided)
        {
            if ((place & kProgram) != 0)
            {
                ours = true;
                decided = true;
            }
            else if ((place & kRuntime) == 0)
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
    gFrame.Clear();
    gCounting = true;
}

int StopCounting()
{
    gCounting = false;
    return gCount.load();
}

void PrintTraces(const Traces& traces)
{
    for (int i = 0; i < traces.kept; ++i)
    {
        std::fprintf(stderr, "%d allocations from:\n", traces.held[i].times);
        backtrace_symbols_fd(traces.held[i].frames, traces.held[i].count, STDERR_FILENO);
    }
    if (traces.kept == kKept)
    {
        std::fprintf(stderr, "(only the first %d call chains are kept)\n", kKept);
    }
}

// The frame's chains through the making of objects go to the exempt, the others to the
// faults; answers how many were faults, and whether the frame made objects.
int JudgeFrame(bool& madeObjects)
{
    int faults = 0;
    madeObjects = false;
    for (int i = 0; i < gFrame.kept; ++i)
    {
        const Trace& trace = gFrame.held[i];
        Traces& into = trace.forObjects ? gExempt : gFaults;
        into.Add(trace, 0, trace.times);
        faults += trace.forObjects ? 0 : trace.times;
        madeObjects = madeObjects || trace.forObjects;
    }
    return faults;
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

class FrameAllocations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BRELLOMAR_REQUIRE_DISPLAY();
        Dl_info info;
        ASSERT_NE(0, dladdr(reinterpret_cast<void*>(&PrintTraces), &info));
        gProgramBase = info.dli_fbase;
        ForgetPlaces();
        void* warm[4];
        backtrace(warm, 4); // loads the unwinder before any counting
        std::string error;
        game_.SetPictures(false);
        ASSERT_TRUE(game_.Start(ReplayGame::SourceRoot(), 1, error)) << error;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            game_.Frame();
        }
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
        PrintTraces(gFrame);
    }

    std::string error;
    ASSERT_TRUE(game_.EnterFirstLevel(error)) << error;
    ASSERT_EQ("hud", game_.View().TopScene()) << game_.View().Describe();
    // The player stands at the level's start while the guards, lights and particles go on.
    Frames(120);
    StartCounting();
    Frames(600);
    const int play = StopCounting();
    EXPECT_EQ(0, play) << "in play";
    if (play != 0)
    {
        PrintTraces(gFrame);
    }
    EXPECT_EQ("hud", game_.View().TopScene()) << game_.View().Describe();
}

const int kWarmUp = 120;

class LevelAllocations : public ::testing::TestWithParam<std::string>
{
};

TEST_P(LevelAllocations, NoneAfterWarmingUpButForTheObjectsItMakes)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    Dl_info info;
    ASSERT_NE(0, dladdr(reinterpret_cast<void*>(&PrintTraces), &info));
    gProgramBase = info.dli_fbase;
    ForgetPlaces();
    void* warm[4];
    backtrace(warm, 4);

    const std::string level = GetParam();
    const std::string path =
        ReplayGame::SourceRoot() + "/tests/replay/replays/" + level.substr(0, level.rfind('.')) + ".replay";
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "no replay wins " << level << " (" << path << ")";
    ReplayScript replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(in, replay, error)) << path << ": " << error;

    gFaults.Clear();
    gExempt.Clear();
    int allocating = 0, exemptFrames = 0, most = 0, mostAt = 0;
    std::vector<int> perFrame;    // each counted frame's faults
    std::vector<int> faultFrames; // the first few, for the message
    PlaybackOptions options;
    options.resRoot = ReplayGame::SourceRoot();
    options.pictures = false;
    bool won = false;
    int atWin = 0;
    options.beforeFrame = [&](const ReplayGame& game) {
        if (game.FrameNumber() >= kWarmUp && !won)
        {
            StartCounting();
        }
    };
    options.afterFrame = [&](const ReplayGame& game) {
        if (!gCounting)
        {
            return;
        }
        const int all = StopCounting();
        // Play ends with the win: the save is written and the win scene comes up.
        if (game.View().wins > 0)
        {
            won = true;
            atWin = all;
            return;
        }
        bool madeObjects = false;
        const int faults = JudgeFrame(madeObjects);
        perFrame.push_back(faults);
        allocating += faults > 0 ? 1 : 0;
        exemptFrames += madeObjects ? 1 : 0;
        if (faults > most)
        {
            most = faults;
            mostAt = game.FrameNumber();
        }
        if (faults > 0 && faultFrames.size() < 10)
        {
            faultFrames.push_back(game.FrameNumber());
        }
    };
    std::ostringstream log;
    ASSERT_TRUE(PlayReplay(replay, options, log)) << log.str();

    // The figures, for comparing runs.
    const int counted = int(perFrame.size());
    std::sort(perFrame.begin(), perFrame.end());
    std::printf("%s: %d frames counted, %d allocations in %d frames, %.3f a frame (median %d, at most %d, at frame "
                "%d); %d frames made objects, %d allocations for them; %d at the win\n",
                level.c_str(), counted, gFaults.total, allocating, counted > 0 ? double(gFaults.total) / counted : 0.0,
                counted > 0 ? perFrame[counted / 2] : 0, most, mostAt, exemptFrames, gExempt.total, atWin);
    std::string frames;
    for (int frame : faultFrames)
    {
        frames += " " + std::to_string(frame);
    }
    EXPECT_EQ(0, gFaults.total) << "allocations in play, first at frames" << frames;
    if (gFaults.total != 0)
    {
        PrintTraces(gFaults);
    }
}

INSTANTIATE_TEST_SUITE_P(LevelData, LevelAllocations, ::testing::ValuesIn(TestSupport::ListedLevels()),
                         TestSupport::LevelTestName);

} // namespace
} // namespace Replay

/*
 * Runs the engine core through start-up, frames and shutdown with systems that write their calls
 * to a shared log, and compares that log with the expected order. In the tests of frame steps,
 * time comes from a counter moved by hand, which makes clamping and timers exact. Hooks on the
 * systems act from inside a call, for instance to ask for a stop halfway through a pass. Further
 * tests cover the timer, the clock and a run over a resource tree on disk. The log and the counter
 * are declared before the core, because its systems and timer may use them until it is destroyed.
 */
#include "ResTreeFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/IComponent.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/ISystem.h"
#include "engine/core/LogicSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/platform/StopRequest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tamrik;

namespace
{

// A counter the test moves by hand, at 1000 counts per second.
struct FakeCounter
{
    uint64_t now = 5000;
    // The timer's lambda holds `this`, so the counter must stay at its address and outlive the
    // core that owns the timer.
    std::unique_ptr<HiResTimer> MakeTimer()
    {
        return std::unique_ptr<HiResTimer>(new HiResTimer([this] { return now; }, 1000));
    }
    // Adding 0.5 before the cast rounds to the nearest count: 0.02 seconds gives 20 even if the
    // product lands slightly below 20. The step must not be negative, as the cast is to an
    // unsigned type.
    void Advance(double seconds) { now += static_cast<uint64_t>(seconds * 1000.0 + 0.5); }
};

// A system that logs every call and can run a hook inside its update.
class LogSystem : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(LogSystem)

public:
    LogSystem(TypeId type, std::string name, std::vector<std::string>* log)
        : type_(type), name_(std::move(name)), log_(log)
    {
    }
    // Deletion has an entry of its own, so tests can tell it from shutdown. It writes through
    // `log_`, so the log must outlive the system.
    ~LogSystem() override { log_->push_back("delete " + name_); }

    void Initialize(EngineCore* core) override
    {
        ISystem::Initialize(core);
        log_->push_back("init " + name_);
        if (onInitialize)
        {
            onInitialize();
        }
    }
    void LoadConfig() override
    {
        log_->push_back("config " + name_);
        if (onLoadConfig)
        {
            onLoadConfig();
        }
    }
    void Shutdown() override { log_->push_back("shutdown " + name_); }
    void Update(float dt) override
    {
        log_->push_back("update " + name_);
        dts.push_back(dt);
        if (onUpdate)
        {
            onUpdate();
        }
    }
    TypeId GetTypeId() const override { return type_; }
    std::string GetName() const override { return name_; }

    void OnBroadcast(int value) { log_->push_back("broadcast " + name_ + " " + std::to_string(value)); }

    std::vector<float> dts;
    std::function<void()> onInitialize;
    std::function<void()> onLoadConfig;
    std::function<void()> onUpdate;

private:
    TypeId type_;
    std::string name_;
    std::vector<std::string>* log_;
};

TAMRIK_DEFINE_BINDINGS(LogSystem)

void LogSystem::RegisterBindings(ClassBindings& table)
{
    table.Bind<LogSystem>("OnCoreTestBroadcast", &LogSystem::OnBroadcast);
}

// Records timer callbacks.
class TimerProbe : public IInvocable
{
public:
    // All four overloads end in the one that takes a name and arguments, so a call is recorded
    // once whichever form the caller uses. The result variant is left as it was.
    bool Invoke(const char* name, const ArgList& args, Variant&) override { return Invoke(name, args); }
    bool Invoke(const char* name, const ArgList& args) override
    {
        // Keeps the first argument as an integer, or -1 when there is none: timer 1 gives
        // "OnTimerExpired 1" and a bare frame event gives "OnFrameBegin -1".
        fired.push_back(std::string(name) + " " + std::to_string(args.empty() ? -1 : args[0].ToInt()));
        return true;
    }
    bool Invoke(const char* name, Variant& r) override { return Invoke(name, EmptyArgs(), r); }
    bool Invoke(const char* name) override { return Invoke(name, EmptyArgs()); }
    std::vector<std::string> fired;
};

std::string WriteTempFile(const std::string& dir, const std::string& name, const std::string& text)
{
    std::string path = dir + "/" + name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller opens it.
    std::ofstream(path) << text;
    return path;
}

std::string MakeTempDir()
{
    // A writable array, because mkdtemp replaces the six X characters in place. The function
    // returns an empty string when no directory could be made.
    char pattern[] = "/tmp/coretestXXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

} // namespace

// The codes are added out of alphabetical order, so the log shows that the order of adding counts:
// A, Z, M for start and update, then M, Z, A for shutdown and deletion. Each phase finishes for
// all three systems before the next begins, so none is deleted while another still waits for its
// shutdown.
TEST(EngineCoreTest, LifecycleOrderForwardAndShutdownReverse)
{
    std::vector<std::string> log;
    FakeCounter counter;
    {
        EngineCore core(counter.MakeTimer());
        EXPECT_EQ(&core, EngineCore::GetInstance());
        core.AddSystem(new LogSystem(MakeTypeId("aaaa"), "A", &log));
        core.AddSystem(new LogSystem(MakeTypeId("zzzz"), "Z", &log));
        core.AddSystem(new LogSystem(MakeTypeId("mmmm"), "M", &log));
        core.Initialize();
        core.RunFrame();
        core.Shutdown();
        EXPECT_TRUE(core.GetSystems().empty());
        EXPECT_EQ(nullptr, core.GetSystem(MakeTypeId("aaaa")));
    }
    EXPECT_EQ(nullptr, EngineCore::GetInstance());
    EXPECT_EQ((std::vector<std::string>{"init A", "init Z", "init M", "config A", "config Z", "config M",
                                        "update A", "update Z", "update M", "shutdown M", "shutdown Z",
                                        "shutdown A", "delete M", "delete Z", "delete A"}),
              log);
}

TEST(EngineCoreTest, GetSystemByTypeAndNone)
{
    std::vector<std::string> log;
    EngineCore core;
    LogSystem* gfx = new LogSystem(MakeTypeId("gfx "), "Graphics", &log);
    core.AddSystem(gfx);
    EXPECT_EQ(gfx, core.GetSystem(MakeTypeId("gfx ")));
    EXPECT_EQ(gfx, core.GetSystem<LogSystem>(MakeTypeId("gfx ")));
    EXPECT_EQ(nullptr, core.GetSystem(MakeTypeId("game")));
    EXPECT_EQ(nullptr, core.GetSystem<LogSystem>(MakeTypeId("game")));
}

TEST(EngineCoreTest, LongPassIsClampedForSystemsAndTimers)
{
    std::vector<std::string> log;
    FakeCounter counter;
    EngineCore core(counter.MakeTimer());
    LogSystem* a = new LogSystem(MakeTypeId("aaaa"), "A", &log);
    LogSystem* b = new LogSystem(MakeTypeId("bbbb"), "B", &log);
    core.AddSystem(a);
    core.AddSystem(b);
    core.Initialize();
    ASSERT_FLOAT_EQ(0.1f, core.GetMaxTimeStep());

    TimerProbe probe;
    // Tells clamped time from real time: the first pass takes 0.5 seconds, which would fire this
    // timer at once, but the queue moves on by only 0.1.
    core.GetTimerQueue().Add(0.15f, &probe);

    counter.Advance(0.5);
    core.RunFrame();
    ASSERT_EQ(1u, a->dts.size());
    EXPECT_FLOAT_EQ(0.1f, a->dts[0]);
    EXPECT_FLOAT_EQ(0.1f, b->dts[0]);
    EXPECT_FLOAT_EQ(0.1f, core.GetTimerQueue().GetNow());
    EXPECT_TRUE(probe.fired.empty());

    // A short pass goes through unclamped.
    counter.Advance(0.02);
    core.RunFrame();
    EXPECT_NEAR(0.02f, a->dts[1], 1e-6);
    // The queue stood at 0.1 + 0.02 = 0.12, and this pass brings it to 0.17, past the 0.15 the
    // timer waits for. Its id is 1 as the first one handed out.
    counter.Advance(0.05);
    core.RunFrame();
    EXPECT_EQ((std::vector<std::string>{"OnTimerExpired 1"}), probe.fired);
    core.Shutdown();
}

TEST(EngineCoreTest, MaxTimeStepFromConfig)
{
    std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    struct Case
    {
        const char* body;
        float expected;
    } cases[] = {
        {"<max-timestep>0.05</max-timestep>", 0.05f}, {"", 0.1f}, // missing
        {"<max-timestep>0</max-timestep>", 0.1f},                 // zero
        {"<max-timestep>-0.2</max-timestep>", 0.1f},              // negative
        {"<max-timestep>fast</max-timestep>", 0.1f},              // text that is no number
        {"<max-timestep>nan</max-timestep>", 0.1f},   {"<max-timestep></max-timestep>", 0.1f}, // no text
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        std::string path =
            WriteTempFile(dir, "EngineCore.cfg",
                          std::string("<?xml version=\"1.0\"?><EngineCore>") + c.body + "</EngineCore>");
        XmlConfig config;
        ASSERT_TRUE(config.Open(path));
        std::vector<std::string> log;
        FakeCounter counter;
        EngineCore core(counter.MakeTimer());
        // A value taken earlier must not survive an unusable one.
        XmlConfig earlier;
        ASSERT_TRUE(earlier.Open(WriteTempFile(dir, "early.cfg", "<e><max-timestep>0.3</max-timestep></e>")));
        // The order matters: 0.3 goes in first, so a case that expects 0.1 would read 0.3 if the
        // second call merely skipped a bad value.
        core.ApplyConfig(earlier);
        core.ApplyConfig(config);
        EXPECT_FLOAT_EQ(c.expected, core.GetMaxTimeStep());

        LogSystem* a = new LogSystem(MakeTypeId("aaaa"), "A", &log);
        core.AddSystem(a);
        counter.Advance(2.0);
        core.RunFrame();
        EXPECT_FLOAT_EQ(c.expected, a->dts[0]);
    }
    std::remove((dir + "/EngineCore.cfg").c_str());
    std::remove((dir + "/early.cfg").c_str());
    rmdir(dir.c_str());
}

TEST(EngineCoreTest, ProfilerHotKeySetting)
{
    std::string dir = MakeTempDir();
    struct Case
    {
        const char* body;
        bool expected;
    } cases[] = {
        {"<enable-profiler-hotkey>TRUE</enable-profiler-hotkey>", true},
        {"<enable-profiler-hotkey>true</enable-profiler-hotkey>", true},
        {"<enable-profiler-hotkey>1</enable-profiler-hotkey>", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        XmlConfig config;
        ASSERT_TRUE(config.Open(WriteTempFile(dir, "EngineCore.cfg", std::string("<c>") + c.body + "</c>")));
        // A fresh core for each case, so a true from an earlier row cannot carry over. The word
        // counts in upper or lower case, while 1 and a missing element leave the key off.
        EngineCore core;
        core.ApplyConfig(config);
        EXPECT_EQ(c.expected, core.IsProfilerHotKeyEnabled());
    }
    std::remove((dir + "/EngineCore.cfg").c_str());
    rmdir(dir.c_str());
}

TEST(EngineCoreTest, ClearingRunningFinishesThePass)
{
    std::vector<std::string> log;
    FakeCounter counter;
    EngineCore core(counter.MakeTimer());
    LogSystem* a = new LogSystem(MakeTypeId("aaaa"), "A", &log);
    LogSystem* b = new LogSystem(MakeTypeId("bbbb"), "B", &log);
    LogSystem* c = new LogSystem(MakeTypeId("cccc"), "C", &log);
    core.AddSystem(a);
    core.AddSystem(b);
    core.AddSystem(c);
    core.Initialize();
    TimerProbe probe;
    int passes = 0;
    a->onUpdate = [&]
    {
        ++passes;
        counter.Advance(0.01);
    };
    b->onUpdate = [&]
    {
        if (passes == 2)
        {
            // Clearing the flag does not cut the pass short: C still gets its second update, and
            // the timer queue still runs after B, so the timer added below fires before Run
            // returns.
            core.SetRunning(false);
            // Due at once: fires only if the timer queue still runs in this pass.
            core.GetTimerQueue().Add(0.0f, &probe);
        }
    };
    core.Run();
    EXPECT_EQ(2, passes);
    EXPECT_EQ(2u, c->dts.size());
    EXPECT_FALSE(core.IsRunning());
    EXPECT_EQ(1u, probe.fired.size());
    core.Shutdown();
}

TEST(EngineCoreTest, InvokeOnSystemsInListOrder)
{
    std::vector<std::string> log;
    EngineCore core;
    core.AddSystem(new LogSystem(MakeTypeId("zzzz"), "Z", &log));
    core.AddSystem(new LogSystem(MakeTypeId("aaaa"), "A", &log));
    core.AddSystem(new LogSystem(MakeTypeId("mmmm"), "M", &log));
    core.InvokeOnSystems("OnCoreTestBroadcast", ArgList{Variant(4)});
    core.InvokeOnSystems("NobodyBindsThis", EmptyArgs());
    EXPECT_EQ((std::vector<std::string>{"broadcast Z 4", "broadcast A 4", "broadcast M 4"}), log);
}

TEST(EngineCoreTest, PauseByEventAndIds)
{
    EngineCore core;
    core.Initialize();
    EXPECT_FALSE(core.IsPaused());
    core.GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    EXPECT_TRUE(core.IsPaused());
    core.GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    EXPECT_FALSE(core.IsPaused());

    // Timers and requests share one counter starting at 1.
    EXPECT_EQ(0, core.GetIdCounter());
    TimerProbe probe;
    EXPECT_EQ(1, core.GetTimerQueue().Add(1.0f, &probe));
    EXPECT_EQ(2, core.NextId());
    EXPECT_EQ(3, core.GetTimerQueue().Add(1.0f, &probe));
    core.Shutdown();

    // Shut down, the core no longer listens.
    core.GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    EXPECT_FALSE(core.IsPaused());
}

TEST(EngineCoreTest, FrameEventsAreSent)
{
    std::vector<std::string> fired;
    TimerProbe probe;
    FakeCounter counter;
    EngineCore core(counter.MakeTimer());
    core.GetFrameEvents().Subscribe("OnFrameBegin", &probe);
    core.GetFrameEvents().Subscribe("OnShutdown", &probe);
    core.Initialize();
    core.RunFrame();
    core.RunFrame();
    core.Shutdown();
    EXPECT_EQ((std::vector<std::string>{"OnFrameBegin -1", "OnFrameBegin -1", "OnShutdown -1"}), probe.fired);
}

TEST(EngineCoreTest, SystemsLeftUnshutAreDeletedWithTheCore)
{
    std::vector<std::string> log;
    {
        EngineCore core;
        core.AddSystem(new LogSystem(MakeTypeId("aaaa"), "A", &log));
        core.AddSystem(new LogSystem(MakeTypeId("bbbb"), "B", &log));
    }
    EXPECT_EQ((std::vector<std::string>{"delete B", "delete A"}), log);
}

// A stop request (as the SIGTERM and SIGINT handlers note it) at each moment of a run: the
// start-up goes no further, the loop runs no further pass, and only what was initialised
// is shut down, while everything is deleted.
TEST(EngineCoreTest, AStopRequestEndsTheRunAtTheNextStep)
{
    struct Case
    {
        const char* moment;
        std::vector<std::string> expected;
    };
    // In the configuration case A has been configured and B has not, yet both are shut down,
    // because being initialised is what counts. In the update case B still gets its update in the
    // pass where A asked for the stop.
    const Case cases[] = {
        {"before start-up", {"delete B", "delete A"}},
        {"in A's initialise", {"init A", "shutdown A", "delete B", "delete A"}},
        {"in A's configuration",
         {"init A", "init B", "config A", "shutdown B", "shutdown A", "delete B", "delete A"}},
        {"in A's update",
         {"init A", "init B", "config A", "config B", "update A", "update B", "shutdown B", "shutdown A",
          "delete B", "delete A"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.moment);
        // The request is held outside the core, so one left from the previous case would stop this
        // core before start-up.
        Platform::ClearStopRequest();
        std::vector<std::string> log;
        FakeCounter counter;
        EngineCore core(counter.MakeTimer());
        LogSystem* a = new LogSystem(MakeTypeId("aaaa"), "A", &log);
        core.AddSystem(a);
        core.AddSystem(new LogSystem(MakeTypeId("bbbb"), "B", &log));
        const std::string moment = c.moment;
        if (moment == "before start-up")
        {
            Platform::RequestStop();
        }
        a->onInitialize = [&]
        {
            if (moment == "in A's initialise")
            {
                Platform::RequestStop();
            }
        };
        a->onLoadConfig = [&]
        {
            if (moment == "in A's configuration")
            {
                Platform::RequestStop();
            }
        };
        // Needs no test of the moment: a request made earlier keeps the loop from running a pass,
        // so this hook is reached only in the last case.
        a->onUpdate = [&] { Platform::RequestStop(); };
        core.Initialize();
        // Start-up leaves the core running only when no stop came before its end. Run is called in
        // each case all the same, and makes no pass when the start-up was cut short.
        EXPECT_EQ(moment == "in A's update", core.IsRunning());
        core.Run();
        EXPECT_FALSE(core.IsRunning());
        core.Shutdown();
        EXPECT_EQ(c.expected, log);
    }
    Platform::ClearStopRequest();
}

// A system that cannot start (the window without a display) ends the start-up after
// itself: it is shut down, the systems after it are never initialised, no frame runs.
TEST(EngineCoreTest, AFailedStartEndsTheStartUpAfterTheSystemThatFailed)
{
    std::vector<std::string> log;
    EngineCore core;
    LogSystem* a = new LogSystem(MakeTypeId("aaaa"), "A", &log);
    core.AddSystem(a);
    core.AddSystem(new LogSystem(MakeTypeId("bbbb"), "B", &log));
    // Called from within A's own Initialize, so the failure is known before the core turns to B.
    // Run then makes no pass, which is why the log has no update entry.
    a->onInitialize = [&] { core.FailStartUp(); };
    EXPECT_FALSE(core.HasStartUpFailed());
    core.Initialize();
    EXPECT_TRUE(core.HasStartUpFailed());
    core.Run();
    core.Shutdown();
    EXPECT_EQ((std::vector<std::string>{"init A", "shutdown A", "delete B", "delete A"}), log);
}

TEST(HiResTimerTest, TickAndFieldsFromCounts)
{
    uint64_t now = 100;
    HiResTimer timer([&] { return now; }, 1000);
    EXPECT_EQ(0.0f, timer.GetDeltaSeconds());
    now = 350;
    // Tick returns the counts since the timer was made, not since the last tick: 350 - 100 = 250
    // here and 400 - 100 = 300 below, while the delta of that second tick is 50 counts or 0.05
    // seconds.
    EXPECT_EQ(250, timer.Tick());
    EXPECT_EQ(250, timer.GetDeltaCount());
    EXPECT_FLOAT_EQ(0.25f, timer.GetDeltaSeconds());
    EXPECT_FLOAT_EQ(0.25f, timer.GetSecondsSinceStart());
    now = 400;
    EXPECT_EQ(300, timer.Tick());
    EXPECT_FLOAT_EQ(0.25f, timer.GetPreviousSeconds());
    EXPECT_FLOAT_EQ(0.05f, timer.GetDeltaSeconds());
    EXPECT_FLOAT_EQ(0.3f, timer.GetSecondsSinceStart());
}

// A float near 259200 seconds has steps of 1/64 second, about as long as a frame at 60 Hz.
// Subtracting two such totals could not give 1/60, so the delta has to come from the integer
// counts.
TEST(HiResTimerTest, FrameTimeStaysExactAfterDays)
{
    // Nanosecond counts, as the platform clock gives them, three days in.
    const uint64_t frequency = 1000000000ull;
    uint64_t now = 0;
    HiResTimer timer([&] { return now; }, frequency);
    now = 3ull * 24 * 3600 * frequency;
    timer.Tick();
    now += frequency / 60; // one frame at 60 Hz
    timer.Tick();
    EXPECT_NEAR(1.0f / 60.0f, timer.GetDeltaSeconds(), 1e-7);
}

TEST(HiResTimerTest, ZeroFrequencyGivesNoTime)
{
    uint64_t now = 0;
    // With no frequency there is nothing to divide by, so the 1000 counts that pass are read as
    // zero seconds and not as infinity.
    HiResTimer timer([&] { return now; }, 0);
    now = 1000;
    timer.Tick();
    EXPECT_EQ(0.0f, timer.GetDeltaSeconds());
    EXPECT_EQ(0.0f, timer.GetSecondsSinceStart());
}

TEST(HiResTimerTest, PlatformCounterMovesForward)
{
    HiResTimer timer;
    EXPECT_GT(timer.GetFrequency(), 0u);
    timer.Tick();
    // Zero is allowed, because two readings of the platform counter may fall on the same count.
    EXPECT_GE(timer.GetDeltaCount(), 0);
}

TEST(ClockTest, RateAndPause)
{
    Clock clock;
    clock.Update(0.5f);
    EXPECT_FLOAT_EQ(0.5f, clock.GetTime());
    EXPECT_FLOAT_EQ(0.5f, clock.GetDelta());
    // The rate scales the step before it is added: 0.25 at rate 2 gives a delta of 0.5 and takes
    // the time from 0.5 to 1.0.
    clock.SetRate(2.0f);
    clock.Update(0.25f);
    EXPECT_FLOAT_EQ(1.0f, clock.GetTime());
    EXPECT_FLOAT_EQ(0.5f, clock.GetDelta());
    EXPECT_FLOAT_EQ(0.5f, clock.GetPreviousTime());
    clock.SetPaused(true);
    clock.Update(1.0f);
    EXPECT_FLOAT_EQ(1.0f, clock.GetTime());
    // A paused clock keeps its last delta.
    EXPECT_FLOAT_EQ(0.5f, clock.GetDelta());
}

namespace
{

// Counts the deliveries of "OnCoreTestPoke".
class PokeComponent : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(PokeComponent)

public:
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    // The class has no kTypeId, so the test passes the same code to the creator by hand and looks
    // the component up by it.
    TypeId GetId() const override { return MakeTypeId("POKE"); }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new PokeComponent(); }
    void Poke() { ++pokes; }
    int pokes = 0;
};

TAMRIK_DEFINE_BINDINGS(PokeComponent)

void PokeComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<PokeComponent>(table);
    table.Bind<PokeComponent>("OnCoreTestPoke", &PokeComponent::Poke);
}

class EngineRunTest : public ResTreeTest::InTempDir
{
};

} // namespace

TEST_F(EngineRunTest, RunsTheLoopOverAResTree)
{
    Write("res/config/EngineCore.cfg",
          "<?xml version=\"1.0\"?><EngineCore><max-timestep>0.05</max-timestep></EngineCore>");
    Write("res/objects/poker.gobj", "<Object><Name>poker</Name><Poke/></Object>");
    // Same file name in a hidden directory, with a limit of 7. The 0.05 read after Initialize
    // shows that this one does not take part.
    Write("res/.hidden/EngineCore.cfg", "<EngineCore><max-timestep>7</max-timestep></EngineCore>");

    std::vector<std::string> log;
    FakeCounter counter;
    EngineCore core(counter.MakeTimer());
    GameObjectManager* objects = new GameObjectManager();
    // The name is that of the Poke element in poker.gobj, and it must be registered before objects
    // are created from that file.
    objects->RegisterComponentCreator("Poke", new IComponentCreator<PokeComponent>(MakeTypeId("POKE")));
    core.AddSystem(objects);
    core.AddSystem(new ResourceManager());
    core.AddSystem(new LogicSystem());
    LogSystem* last = new LogSystem(MakeTypeId("last"), "Last", &log);
    core.AddSystem(last);
    core.Initialize();
    EXPECT_FLOAT_EQ(0.05f, core.GetMaxTimeStep());

    GameObject* kept = objects->CreateObject("poker.gobj", true);
    GameObject* doomed = objects->CreateObject("poker.gobj", true);
    ASSERT_NE(nullptr, kept);
    ASSERT_NE(nullptr, doomed);
    auto* poke = kept->GetComponent<PokeComponent>(MakeTypeId("POKE"));
    core.GetDeferredMessages().Post(kept->GetId(), "OnCoreTestPoke");
    // Messages are addressed by id, so the object may be destroyed before delivery: this one is
    // dropped and is no longer in the queue when it is counted at the end.
    core.GetDeferredMessages().Post(doomed->GetId(), "OnCoreTestPoke");
    objects->DestroyObject(doomed);

    int frames = 0;
    std::vector<int> pokesSeen;
    last->onUpdate = [&]
    {
        counter.Advance(0.2);
        pokesSeen.push_back(poke->pokes);
        if (++frames == 4)
        {
            core.SetRunning(false);
            // Posted in the last pass: never delivered.
            core.GetDeferredMessages().Post(kept->GetId(), "OnCoreTestPoke");
        }
    };
    // Gives the first pass a long gap as well, since the hook moves time only during a pass. Each
    // 0.2 seconds is then clamped to 0.05.
    counter.Advance(0.2);
    core.Run();
    EXPECT_EQ(4, frames);
    // The message posted before the loop has not arrived by Last's update in passes 1 and 2, has
    // arrived by pass 3, and is delivered once, so pass 4 reads 1 again.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1}), pokesSeen);
    EXPECT_EQ(1, poke->pokes);
    EXPECT_EQ(1u, core.GetDeferredMessages().GetCount()); // the last pass's message waits forever
    for (float dt : last->dts)
    {
        EXPECT_FLOAT_EQ(0.05f, dt);
    }
    core.Shutdown();
}

TEST(EngineCoreTest, ProfilerMeasuresEachSystemOnceShown)
{
    std::vector<std::string> log;
    FakeCounter counter;
    EngineCore core(counter.MakeTimer());
    LogSystem* a = new LogSystem(MakeTypeId("aaaa"), "Alpha", &log);
    core.AddSystem(a);
    core.AddSystem(new LogSystem(MakeTypeId("bbbb"), "Beta", &log));
    core.Initialize();
    std::string dir = MakeTempDir();
    XmlConfig config;
    ASSERT_TRUE(config.Open(WriteTempFile(dir, "EngineCore.cfg",
                                          "<c><enable-profiler-hotkey>true</enable-profiler-hotkey></c>")));
    // Applied before the loop, as the hot key is off without this setting and the key event in
    // pass 1 would show nothing.
    core.ApplyConfig(config);

    int frames = 0;
    a->onUpdate = [&]
    {
        ++frames;
        if (frames == 1)
        {
            core.GetEvents().SendWithArgs("OnKeyEvent", ArgList{Variant(290u), Variant(1)});
        }
        // The profiler is switched on during pass 1, so a second pass follows that can be measured
        // from its start.
        if (frames == 2)
        {
            core.SetRunning(false);
        }
    };
    core.Run();
    EXPECT_TRUE(core.GetProfiler().IsShown());
    std::vector<std::string> names;
    for (const auto& entry : core.GetProfiler().GetLastSections())
    {
        names.push_back(entry.first);
    }
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), names);
    // The loop's end takes the profiler off the event table.
    EXPECT_FALSE(core.GetEvents().HasListeners("OnKeyEvent"));
    EXPECT_FALSE(core.GetEvents().HasListeners("OnSceneComplete"));
    core.Shutdown();
    std::remove((dir + "/EngineCore.cfg").c_str());
    rmdir(dir.c_str());
}

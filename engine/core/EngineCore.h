#pragma once

#include "engine/core/ClassBindings.h"
#include "engine/core/DeferredMessageQueue.h"
#include "engine/core/EventTable.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/ScopedProfiler.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/TypeId.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{

class ISystem;
class XmlConfig;

// Owns the systems and runs the program: initialise, the frame loop, shut down.
class EngineCore : public IInvocable
{
    TAMRIK_DECLARE_BINDINGS(EngineCore)

public:
    // Used when "EngineCore.cfg" gives no usable "max-timestep".
    static constexpr float kDefaultMaxTimeStep = 0.1f;

    EngineCore();
    // Runs on the given frame timer instead of the platform counter (tests use this).
    explicit EngineCore(std::unique_ptr<HiResTimer> timer);
    ~EngineCore() override;

    // The core of this run, or null when none exists.
    static EngineCore* GetInstance();

    // Takes ownership. The order of adding is the order of initialising and updating.
    void AddSystem(ISystem* system);
    ISystem* GetSystem(TypeId type) const;
    template <class T> T* GetSystem(TypeId type) const { return dynamic_cast<T*>(GetSystem(type)); }
    const std::vector<ISystem*>& GetSystems() const { return systems_; }

    // Initialises the systems in order, then configures them. A stop request (Platform
    // StopRequest) ends it between two systems and clears the running flag; a system
    // that fails its start (FailStartUp) ends it after itself.
    void Initialize();
    void LoadConfig();
    // Takes the settings of an "EngineCore.cfg" document.
    void ApplyConfig(const XmlConfig& config);
    // Runs passes until the running flag is cleared or a stop is requested; a pass that
    // clears the flag is finished.
    void Run();
    // One pass of the frame loop.
    void RunFrame();
    // Shuts down, in reverse order, every system except those a stopped start-up never
    // initialised, then deletes them all.
    void Shutdown();

    // Calls the name on every system in the order they were added; answers are ignored.
    void InvokeOnSystems(const char* name, const ArgList& args);

    void OnPause(bool paused);
    bool IsPaused() const { return paused_; }

    // A system that cannot start (the window without a display) ends the start-up: no
    // later system is initialised, no frame runs, and the program ends with status 1.
    void FailStartUp()
    {
        startUpFailed_ = true;
        running_ = false;
    }
    bool HasStartUpFailed() const { return startUpFailed_; }

    bool IsRunning() const { return running_; }
    void SetRunning(bool running) { running_ = running; }

    float GetMaxTimeStep() const { return maxTimeStep_; }
    bool IsProfilerHotKeyEnabled() const { return profiler_->IsHotKeyEnabled(); }

    // Hands out request and timer ids: 1, 2, 3, ...; 0 means none.
    int NextId() { return ++idCounter_; }
    int GetIdCounter() const { return idCounter_; }

    HiResTimer& GetTimer() { return *timer_; }
    ScopedProfiler& GetProfiler() { return *profiler_; }
    // Carries "OnFrameBegin" and "OnShutdown" only.
    EventTable& GetFrameEvents() { return frameEvents_; }
    // The program's main event table.
    EventTable& GetEvents() { return events_; }
    TimerQueue& GetTimerQueue() { return *timerQueue_; }
    DeferredMessageQueue& GetDeferredMessages() { return deferredMessages_; }

private:
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    // The live object a handle names, through the object manager.
    IInvocable* ResolveObject(const GSlotMapKey& key) const;

    std::vector<ISystem*> systems_;
    std::map<TypeId, ISystem*> systemsByType_;
    bool running_ = true;
    bool startUpFailed_ = false;
    // Index of the first system a stopped Initialize never reached.
    size_t firstUninitialized_ = static_cast<size_t>(-1);
    float maxTimeStep_ = kDefaultMaxTimeStep;
    std::unique_ptr<HiResTimer> timer_;
    EventTable frameEvents_;
    EventTable events_;
    bool paused_ = false;
    std::unique_ptr<ScopedProfiler> profiler_;
    std::unique_ptr<TimerQueue> timerQueue_;
    int idCounter_ = 0;
    DeferredMessageQueue deferredMessages_;
};

} // namespace Tamrik

/*
 * Drives the program through start-up, frames and shutdown. Initialize starts the systems in the
 * order they were added and then configures them, Run repeats RunFrame while the running flag
 * holds, and Shutdown walks backwards and deletes them. A start-up that stops early clears the
 * running flag, so no frame runs, and sets firstUninitialized_, so Shutdown skips the systems that
 * never started. The systems are owned through the raw pointers in systems_, while systemsByType_
 * only finds them.
 */
#include "engine/core/EngineCore.h"

#include "engine/core/AssetNames.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ISystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/XmlConfig.h"
#include "engine/platform/StopRequest.h"
#include "engine/platform/WindowClose.h"

#include <cmath>
#include <cstdlib>

namespace Tamrik
{

namespace
{
EngineCore* gInstance = nullptr;
const char* const kConfigName = RequireFile("EngineCore.cfg");
} // namespace

TAMRIK_DEFINE_BINDINGS(EngineCore)

void EngineCore::RegisterBindings(ClassBindings& table)
{
    table.Bind<EngineCore>(Events::kOnPause, &EngineCore::OnPause);
}

EngineCore::EngineCore() : EngineCore(std::unique_ptr<HiResTimer>(new HiResTimer())) {}

EngineCore::EngineCore(std::unique_ptr<HiResTimer> timer) : timer_(std::move(timer))
{
    if (!timer_)
    {
        timer_.reset(new HiResTimer());
    }
    profiler_.reset(new ScopedProfiler());
    timerQueue_.reset(new TimerQueue([this] { return NextId(); }));
    gInstance = this;
}

EngineCore::~EngineCore()
{
    // Systems not yet deleted by Shutdown (a run that never got that far) are still ours.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
    {
        delete *it;
    }
    systems_.clear();
    systemsByType_.clear();
    // Constructing another core replaces gInstance, so an older one must not clear the pointer on
    // its way out.
    if (gInstance == this)
    {
        gInstance = nullptr;
    }
}

EngineCore* EngineCore::GetInstance()
{
    return gInstance;
}

void EngineCore::AddSystem(ISystem* system)
{
    if (system == nullptr)
    {
        return;
    }
    systems_.push_back(system);
    // emplace keeps an existing entry: a second system of the same type is still updated and
    // deleted, but GetSystem goes on returning the first.
    systemsByType_.emplace(system->GetTypeId(), system);
}

ISystem* EngineCore::GetSystem(TypeId type) const
{
    auto it = systemsByType_.find(type);
    return it != systemsByType_.end() ? it->second : nullptr;
}

void EngineCore::Initialize()
{
    events_.Subscribe(Events::kOnPause, this);
    // A stop request, or a close of the window once it is open, ends the start-up between
    // two steps; the systems not reached are never initialised, and Shutdown leaves them
    // alone.
    for (size_t i = 0; i < systems_.size(); ++i)
    {
        if (Platform::IsStopOrCloseRequested())
        {
            firstUninitialized_ = i;
            running_ = false;
            return;
        }
        systems_[i]->Initialize(this);
        if (startUpFailed_)
        {
            // The failed system has already run Initialize, so it counts as reached: a failure at
            // index 2 stores 3, and Shutdown still calls system 2.
            firstUninitialized_ = i + 1;
            running_ = false;
            return;
        }
    }
    timer_->Tick();
    srand(static_cast<unsigned>(timer_->GetSecondsSinceStart()));
    LoadConfig();
}

void EngineCore::LoadConfig()
{
    for (ISystem* system : systems_)
    {
        if (Platform::IsStopOrCloseRequested())
        {
            running_ = false;
            return;
        }
        system->LoadConfig();
    }
    ResourceManager* resources = GetSystem<ResourceManager>(MakeTypeId("RscM"));
    if (resources == nullptr)
    {
        return;
    }
    XmlConfig* config = resources->GetConfig(kConfigName);
    if (config == nullptr)
    {
        return;
    }
    ApplyConfig(*config);
}

void EngineCore::ApplyConfig(const XmlConfig& config)
{
    // A step of 0 (or less) would hand every system a zero frame time and freeze the game.
    float step = 0.0f;
    // The finite test turns away infinity, which would pass step > 0 and lift the cap on long
    // frames.
    if (ReadFloatElement(config, "max-timestep", step) && std::isfinite(step) && step > 0.0f)
    {
        maxTimeStep_ = step;
    }
    else
    {
        maxTimeStep_ = kDefaultMaxTimeStep;
    }
    bool hotKey = false;
    ReadBoolElement(config, "enable-profiler-hotkey", hotKey);
    profiler_->SetHotKeyEnabled(hotKey);
}

void EngineCore::Run()
{
    events_.Subscribe(Events::kOnSceneComplete, profiler_.get());
    events_.Subscribe(Events::kOnKeyEvent, profiler_.get());
    while (running_)
    {
        if (Platform::IsStopRequested())
        {
            running_ = false;
            break;
        }
        RunFrame();
    }
    events_.Unsubscribe(Events::kOnSceneComplete, profiler_.get());
    events_.Unsubscribe(Events::kOnKeyEvent, profiler_.get());
}

void EngineCore::RunFrame()
{
    timer_->Tick();
    float dt = timer_->GetDeltaSeconds();
    // A stall is cut to one step: with the default of 0.1, a 2-second hitch moves systems and
    // timers on by 0.1 seconds, so game time falls behind instead of jumping.
    if (maxTimeStep_ < dt)
    {
        dt = maxTimeStep_;
    }
    frameEvents_.Send(Events::kOnFrameBegin);
    profiler_->BeginFrame();
    // Runs before the updates, so a message posted in frame 10's updates counts down in frames 11
    // and 12 and is delivered in frame 13.
    deferredMessages_.Dispatch([this](const GSlotMapKey& key) { return ResolveObject(key); });
    // By index: a system added during the pass waits for the next one.
    const size_t count = systems_.size();
    for (size_t i = 0; i < count && i < systems_.size(); ++i)
    {
        ISystem* system = systems_[i];
        // The names are asked for only while the overlay measures: copying them is not free.
        const bool measured = profiler_->IsShown();
        // Begin and End share one sampled flag, so they stay paired even if this Update shows or
        // hides the overlay.
        if (measured)
        {
            profiler_->Begin(system->GetName());
        }
        system->Update(dt);
        if (measured)
        {
            profiler_->End();
        }
    }
    timerQueue_->Advance(dt);
    timerQueue_->Update();
    profiler_->EndFrame();
}

void EngineCore::Shutdown()
{
    // The test lowers i before the body runs, so the unsigned index goes from size - 1 to 0 and an
    // empty list is skipped.
    for (size_t i = systems_.size(); i-- > 0;)
    {
        if (i < firstUninitialized_)
        {
            systems_[i]->Shutdown();
        }
    }
    // Emptied before deleting, so nothing reached during the deletes finds a dying system.
    std::vector<ISystem*> dying;
    dying.swap(systems_);
    systemsByType_.clear();
    for (auto it = dying.rbegin(); it != dying.rend(); ++it)
    {
        delete *it;
    }
    events_.Unsubscribe(Events::kOnPause, this);
    // Sent once the systems are gone: listeners find nothing through GetSystem, and a system that
    // subscribed must have unsubscribed before its deletion.
    frameEvents_.Send(Events::kOnShutdown);
}

void EngineCore::InvokeOnSystems(const char* name, const ArgList& args)
{
    const size_t count = systems_.size();
    for (size_t i = 0; i < count && i < systems_.size(); ++i)
    {
        systems_[i]->Invoke(name, args);
    }
}

void EngineCore::OnPause(bool paused)
{
    // Only records the state. RunFrame does not read it, so systems are still updated during a
    // pause and have to ask IsPaused themselves.
    paused_ = paused;
}

IInvocable* EngineCore::ResolveObject(const GSlotMapKey& key) const
{
    GameObjectManager* objects = GetSystem<GameObjectManager>(MakeTypeId("gmgr"));
    // On null the queue drops the message, even one that is still counting down.
    return objects != nullptr ? objects->GetObject(key) : nullptr;
}

} // namespace Tamrik

/*
 * Steps the registered brains once per Update, using the delta of a clock that OnPause can stop.
 * Initialize subscribes to the pause and suspend events, and Shutdown undoes that on the same
 * core. Object messages add and remove entries in brains_; while Update walks that list, joiners
 * wait in pendingBrains_ and leavers are only blanked, so indices stay put. The suspend messages
 * switch the brains themselves and leave the clock alone.
 */
#include "engine/core/LogicSystem.h"

#include "engine/core/Brain.h"
#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"

#include <algorithm>

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(LogicSystem)

void LogicSystem::RegisterBindings(ClassBindings& table)
{
    // Subscribe is given an event name and no method, so the entry of the same name here supplies
    // the handler.
    table.Bind<LogicSystem>(Events::kOnGameObjectInitialized, &LogicSystem::OnGameObjectInitialized);
    table.Bind<LogicSystem>(Events::kOnGameObjectUninitializing, &LogicSystem::OnGameObjectUninitializing);
    table.Bind<LogicSystem>(Events::kOnPause, &LogicSystem::OnPause);
    table.Bind<LogicSystem>(Events::kOnSuspendBrains, &LogicSystem::OnSuspendBrains);
    table.Bind<LogicSystem>(Events::kOnSuspendGameplay, &LogicSystem::OnSuspendGameplay);
}

LogicSystem::~LogicSystem() = default;

void LogicSystem::Initialize(EngineCore* core)
{
    core_ = core;
    // The flag keeps a repeated Initialize from subscribing a second time.
    if (core_ != nullptr && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnPause, this);
        core_->GetEvents().Subscribe(Events::kOnSuspendBrains, this);
        core_->GetEvents().Subscribe(Events::kOnSuspendGameplay, this);
        subscribed_ = true;
    }
}

void LogicSystem::Shutdown()
{
    if (core_ != nullptr && subscribed_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
        core_->GetEvents().Unsubscribe(Events::kOnSuspendBrains, this);
        core_->GetEvents().Unsubscribe(Events::kOnSuspendGameplay, this);
        subscribed_ = false;
    }
}

void LogicSystem::Update(float dt)
{
    clock_.Update(dt);
    if (clock_.IsPaused())
    {
        return;
    }
    updating_ = true;
    // By index: brains that leave during the walk are blanked, not erased.
    for (size_t i = 0; i < brains_.size(); ++i)
    {
        Brain* brain = brains_[i].brain;
        if (brain == nullptr)
        {
            continue;
        }
        GameObject* object = brain->GetParent();
        // A brain that fails this test stays listed, so it is stepped again later without having
        // to register anew.
        if (object != nullptr && object->IsAlive() && brain->IsActive())
        {
            // Neither brain nor object is used after this call, which may have led to their
            // removal.
            brain->GetActions().Update(clock_.GetDelta());
        }
    }
    updating_ = false;
    brains_.erase(
        std::remove_if(brains_.begin(), brains_.end(), [](const Entry& e) { return e.brain == nullptr; }),
        brains_.end());
    // Brains that joined during the walk get their first step in the next Update.
    brains_.insert(brains_.end(), pendingBrains_.begin(), pendingBrains_.end());
    pendingBrains_.clear();
}

// During a walk the new brain goes to pendingBrains_. The reserve at the end can still move the
// storage of brains_ at that moment, which Update survives because it holds an index and no
// reference or iterator.
void LogicSystem::OnGameObjectInitialized(GSlotMapKey key)
{
    GameObject* object = GameObjectManager::Find(key);
    Brain* brain = object != nullptr ? object->GetComponent<Brain>(Brain::kTypeId) : nullptr;
    if (brain == nullptr)
    {
        return;
    }
    // One object told twice must not be stepped twice a frame.
    auto same = [brain](const Entry& e) { return e.brain == brain; };
    if (std::any_of(brains_.begin(), brains_.end(), same) ||
        std::any_of(pendingBrains_.begin(), pendingBrains_.end(), same))
    {
        return;
    }
    (updating_ ? pendingBrains_ : brains_).push_back(Entry{key, brain});
    // The pending ones join the list after the walk: their room is taken now, as they are made.
    brains_.reserve(brains_.size() + pendingBrains_.size());
}

void LogicSystem::OnGameObjectUninitializing(GSlotMapKey key)
{
    // Matched by handle, so nothing has to be looked up in an object that is going away.
    for (Entry& entry : brains_)
    {
        if (entry.key == key)
        {
            entry.brain = nullptr;
        }
    }
    // Erasing during the walk would skip a brain: with entry 1 removed while i is 1, entry 2
    // slides into slot 1 and the loop goes on to slot 2.
    if (!updating_)
    {
        brains_.erase(
            std::remove_if(brains_.begin(), brains_.end(), [](const Entry& e) { return e.brain == nullptr; }),
            brains_.end());
    }
    // A brain that joined during this walk and leaves before it ends must not join at all.
    pendingBrains_.erase(std::remove_if(pendingBrains_.begin(), pendingBrains_.end(),
                                        [&key](const Entry& e) { return e.key == key; }),
                         pendingBrains_.end());
}

void LogicSystem::OnPause(bool paused)
{
    clock_.SetPaused(paused);
}

void LogicSystem::OnSuspendBrains(bool suspend)
{
    SetBrainsActive(!suspend);
}

void LogicSystem::OnSuspendGameplay(bool suspend)
{
    // Sets the same flag as OnSuspendBrains, so the latest of the two messages decides.
    SetBrainsActive(!suspend);
}

void LogicSystem::SetBrainsActive(bool active)
{
    for (Entry& entry : brains_)
    {
        if (entry.brain != nullptr)
        {
            entry.brain->SetActive(active);
        }
    }
}

size_t LogicSystem::GetBrainCount() const
{
    return static_cast<size_t>(
        std::count_if(brains_.begin(), brains_.end(), [](const Entry& e) { return e.brain != nullptr; }));
}

} // namespace Tamrik

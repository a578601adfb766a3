/*
 * Keeps the set of emitters to be stepped and advances them on its own clock. Object events add an
 * emitter together with its drawable and take both out again, while the pause event only sets a
 * flag that Update reads. The set holds plain pointers and owns nothing, so an emitter has to be
 * removed before it is destroyed.
 */
#include "engine/world/render/ParticleSystem.h"

#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/RenderableEmitter.h"

#include <vector>

namespace Tamrik
{

namespace
{

ParticleSystem* g_instance = nullptr;

// Null when the key finds no object or the object has no emitter; both event handlers rely on that
// to ignore other objects.
ParticleEmitter* FindEmitter(const GSlotMapKey& key)
{
    GameObject* object = GameObjectManager::Find(key);
    return object != nullptr ? object->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId) : nullptr;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(ParticleSystem)

void ParticleSystem::RegisterBindings(ClassBindings& table)
{
    table.Bind<ParticleSystem>(Events::kOnPause, &ParticleSystem::OnPause);
    table.Bind<ParticleSystem>(Events::kOnGameObjectInitialized, &ParticleSystem::OnGameObjectInitialized);
    table.Bind<ParticleSystem>(Events::kOnGameObjectUninitializing,
                               &ParticleSystem::OnGameObjectUninitializing);
}

ParticleSystem::ParticleSystem()
{
    g_instance = this;
}

ParticleSystem::~ParticleSystem()
{
    // Covers destruction without a Shutdown, which clears the flag. The core must still be alive
    // at this point.
    if (subscribed_ && core_ != nullptr)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
    }
    // A newer system may have taken the place, and destroying the older one must not clear it.
    if (g_instance == this)
    {
        g_instance = nullptr;
    }
}

ParticleSystem* ParticleSystem::GetInstance()
{
    return g_instance;
}

void ParticleSystem::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_ != nullptr && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnPause, this);
        subscribed_ = true;
    }
}

void ParticleSystem::Shutdown()
{
    if (subscribed_ && core_ != nullptr)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
        subscribed_ = false;
    }
}

void ParticleSystem::OnPause(bool paused)
{
    paused_ = paused;
}

void ParticleSystem::Update(float dt)
{
    // Leaves before the clock moves, so paused time is not caught up afterwards.
    if (paused_)
    {
        return;
    }
    previousTime_ = time_;
    time_ += timeScale_ * dt;
    delta_ = time_ - previousTime_;
    // A snapshot, so an emitter leaving during the walk is simply not stepped. Its room is
    // kept for the next frame; an update inside this one would take a fresh list.
    std::vector<ParticleEmitter*> walk;
    walk.swap(walk_);
    walk.assign(emitters_.begin(), emitters_.end());
    for (ParticleEmitter* emitter : walk)
    {
        // Looks the pointer up before using it, as an earlier emitter's update may have removed or
        // destroyed this one.
        if (emitters_.count(emitter) != 0)
        {
            emitter->Update(delta_);
        }
    }
    // Clearing keeps the capacity, which the swap then hands back to walk_.
    walk.clear();
    walk_.swap(walk);
}

// Expects an initialised emitter, since its drawable is made in Initialize. Adding one twice
// leaves a single entry.
void ParticleSystem::AddEmitter(ParticleEmitter* emitter)
{
    if (emitter == nullptr)
    {
        return;
    }
    emitters_.insert(emitter);
    walk_.reserve(emitters_.size()); // the walk's room, taken as the emitter is made
    if (Graphics* graphics = Graphics::GetInstance())
    {
        graphics->AddRenderable(emitter->GetRenderable(), true);
    }
}

// Erasing an absent pointer does nothing, so the emitter's own cleanup may repeat the call. The
// drawable is left alone here.
void ParticleSystem::RemoveEmitter(ParticleEmitter* emitter)
{
    emitters_.erase(emitter);
}

void ParticleSystem::OnGameObjectInitialized(GSlotMapKey key)
{
    AddEmitter(FindEmitter(key));
}

// Needs the drawable, so it has to run before ParticleEmitter::Uninitialize destroys it.
void ParticleSystem::OnGameObjectUninitializing(GSlotMapKey key)
{
    ParticleEmitter* emitter = FindEmitter(key);
    if (emitter == nullptr)
    {
        return;
    }
    RemoveEmitter(emitter);
    if (Graphics* graphics = Graphics::GetInstance())
    {
        graphics->RemoveRenderable(emitter->GetRenderable(), true);
    }
}

} // namespace Tamrik

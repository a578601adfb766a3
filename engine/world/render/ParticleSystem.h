#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/ISystem.h"

#include <set>
#include <vector>

namespace Tamrik
{

class ParticleEmitter;

// Steps the emitters of every initialised object each frame on a clock that stops while
// the world is paused.
class ParticleSystem : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(ParticleSystem)

public:
    static constexpr TypeId kTypeId = MakeTypeId("ptcl");

    ParticleSystem();
    ~ParticleSystem() override;

    static ParticleSystem* GetInstance();

    // ISystem
    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Particles"; }

    void OnPause(bool paused);
    void OnGameObjectInitialized(GSlotMapKey key);
    void OnGameObjectUninitializing(GSlotMapKey key);

    // Files the emitter and its drawable (what "OnGameObjectInitialized" does).
    void AddEmitter(ParticleEmitter* emitter);
    void RemoveEmitter(ParticleEmitter* emitter);
    const std::set<ParticleEmitter*>& GetEmitters() const { return emitters_; }
    bool IsPaused() const { return paused_; }

private:
    std::set<ParticleEmitter*> emitters_;
    std::vector<ParticleEmitter*> walk_;
    float time_ = 0.0f;
    float previousTime_ = 0.0f;
    float delta_ = 0.0f;
    float timeScale_ = 1.0f;
    bool paused_ = false;
    bool subscribed_ = false;
};

} // namespace Tamrik

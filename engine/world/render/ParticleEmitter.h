#pragma once

#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace Tamrik
{

class Animation;
class RenderableEmitter;
class Transform;

// One slot of an emitter's ring; live while life > 0.
struct Particle
{
    float life = 0.0f;
    float lifetime = 0.0f;
    float opacity = 0.0f;
    float opacityStart = 0.0f;
    float opacityEnd = 0.0f;
    float age = 0.0f;
    Vector3 position;
    Vector3 velocity;
};

// Sprays short-lived animated particles from its object: a fixed ring, a continuous rate
// or bursts, random spread of direction, speed, life and offset, a constant force,
// damping and an opacity ramp. Angles in degrees.
class ParticleEmitter : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(ParticleEmitter)

public:
    static constexpr TypeId kTypeId = MakeTypeId("PEMR");
    // A ring larger than this is cut down to it (a bad file must not exhaust memory).
    static const int kMaxRing = 100000;

    ParticleEmitter();
    ~ParticleEmitter() override;

    // IComponent
    void Initialize(EngineCore* core) override;
    void Uninitialize() override;
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    IComponent* Clone() const override;

    void OnZDepthChanging();
    void OnZDepthChanged();

    void Update(float dt);
    // A burst of count particles (each replaces the oldest slot).
    void Emit(int count);

    const std::vector<Particle>& GetParticles() const { return particles_; }
    RenderableEmitter* GetRenderable() const { return renderable_.get(); }
    Animation* GetAnimation() const { return animation_; }
    void SetAnimation(Animation* animation) { animation_ = animation; }
    int GetEmitted() const { return emitted_; }
    float GetSpawnClock() const { return spawnClock_; }
    int GetNextSlot() const { return nextSlot_; }
    // ZDepth plus the owner's ZDepth value when it has one.
    float GetTotalDepth() const;
    // The step at which Dampening is reached (the core's maximum time step).
    void SetMaxTimeStep(float step) { maxTimeStep_ = step; }
    // With FollowOwner, how far the owner moved since the particles were last carried along:
    // what to add to a particle's stored position to draw it where it is now. 0 otherwise.
    Vector3 GetCarry() const;

    bool Active = true;
    int MaxActiveParticles = 100;
    int EmitCount = 0;
    float ParticleLife = 0.0f;
    int ParticleLifeRand = 0;
    float Dampening = 0.0f;
    float InitialSpeed = 0.0f;
    float InitialAngle = 0.0f;
    int InitialAngleSpread = 0;
    int InitialAngleSoft = 0;
    int InitialSpeedRand = 0;
    Vector3 InitialOffset;
    Vector3 InitialOffsetRand;
    int SpawnPerSecond = 0;
    Vector3 Force;
    float ZDepth = 0.0f;
    float OpacityStart = 1.0f;
    float OpacityEnd = 1.0f;
    // Live particles move with the owner (a mark over a running actor's head stays over it);
    // off, they stay where they were emitted.
    bool FollowOwner = false;
    std::string AnimationName;

private:
    bool IsFiledWithOwner() const;

    std::vector<Particle> particles_;
    Transform* transform_ = nullptr;
    int nextSlot_ = 0;
    int emitted_ = 0;
    float spawnClock_ = 0.0f;
    float maxTimeStep_ = 0.1f;
    Animation* animation_ = nullptr;
    std::unique_ptr<RenderableEmitter> renderable_;
    bool refileAfterDepth_ = false;
    // Where the owner stood when the particles were last carried along.
    Vector3 carriedFrom_;
    bool carried_ = false;
};

} // namespace Tamrik

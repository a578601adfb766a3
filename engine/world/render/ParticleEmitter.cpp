/*
 * Simulates the particles of one game object in a fixed ring of slots and decides when new ones
 * appear. The settings come from Serialize or Clone, and Initialize then builds the ring and the
 * drawable that shows it. Each Update first carries the particles along with the owner, then
 * moves, damps and fades the live ones, and last turns elapsed time into calls to Emit. Emit can
 * also be called directly for a burst. Depth changes arrive as a pair of events, between which the
 * drawable is out of the world set.
 */
#include "engine/world/render/ParticleEmitter.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Numbers.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleSystem.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/RenderableEmitter.h"
#include "engine/world/render/ZDepthLookup.h"

#include <cmath>
#include <cstdlib>

namespace Tamrik
{

namespace
{

// Degrees to radians, rounded: 180 degrees becomes 3.141.
const float kRadiansPerDegree = 0.01745f;

// rand() % range, or 0 for an empty range; rand() is drawn either way so that a seeded
// sequence stays the same whatever the ranges are.
long long RandomRemainder(long long range)
{
    // The remainder takes the sign of the drawn value, so a negative range also gives a result of
    // 0 or more: 7 % -5 is 2.
    const long long value = std::rand();
    return range == 0 ? 0 : value % range;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(ParticleEmitter)

void ParticleEmitter::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<ParticleEmitter>(table);
    table.Bind<ParticleEmitter>(Events::kOnZDepthChanging, &ParticleEmitter::OnZDepthChanging);
    table.Bind<ParticleEmitter>(Events::kOnZDepthChanged, &ParticleEmitter::OnZDepthChanged);
}

ParticleEmitter::ParticleEmitter() = default;

// The particle system holds plain pointers, so the emitter must leave its set before the memory
// goes. Doing so again after Uninitialize is harmless.
ParticleEmitter::~ParticleEmitter()
{
    if (ParticleSystem* system = ParticleSystem::GetInstance())
    {
        system->RemoveEmitter(this);
    }
}

void ParticleEmitter::Initialize(EngineCore* core)
{
    int size = MaxActiveParticles;
    // A negative size would become an enormous one in the cast to size_t below.
    if (size < 0)
    {
        size = 0;
    }
    if (size > kMaxRing)
    {
        size = kMaxRing;
    }
    // Every slot starts with life 0, which Update treats as dead and skips.
    particles_.assign(static_cast<size_t>(size), Particle());
    nextSlot_ = 0;
    // Until the first Update has noted the owner's position there is nothing to measure a move
    // from, so GetCarry gives 0.
    carried_ = false;
    transform_ = owner_ != nullptr ? owner_->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    animation_ = RenderResources::GetAnimation(AnimationName);
    // Has to exist before ParticleSystem::AddEmitter runs, which hands it to the graphics system.
    renderable_.reset(new RenderableEmitter(this));
    if (core != nullptr)
    {
        maxTimeStep_ = core->GetMaxTimeStep();
    }
}

void ParticleEmitter::Uninitialize()
{
    if (ParticleSystem* system = ParticleSystem::GetInstance())
    {
        system->RemoveEmitter(this);
    }
    // With an empty ring, Emit returns at once and Update has no particles to step.
    particles_.clear();
    renderable_.reset();
}

void ParticleEmitter::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Animation", AnimationName);
    SerializeField(serializer, "Active", Active);
    SerializeField(serializer, "MaxActiveParticles", MaxActiveParticles);
    SerializeField(serializer, "EmitCount", EmitCount);
    SerializeField(serializer, "ParticleLife", ParticleLife);
    SerializeField(serializer, "ParticleLifeRand", ParticleLifeRand);
    SerializeField(serializer, "Dampening", Dampening);
    SerializeField(serializer, "InitialSpeed", InitialSpeed);
    SerializeField(serializer, "InitialAngle", InitialAngle);
    SerializeField(serializer, "InitialAngleSpread", InitialAngleSpread);
    SerializeField(serializer, "InitialAngleSoft", InitialAngleSoft);
    SerializeField(serializer, "InitialSpeedRand", InitialSpeedRand);
    SerializeField(serializer, "InitialOffset", InitialOffset);
    SerializeField(serializer, "InitialOffsetRand", InitialOffsetRand);
    SerializeField(serializer, "SpawnPerSecond", SpawnPerSecond);
    SerializeField(serializer, "Force", Force);
    SerializeField(serializer, "ZDepth", ZDepth);
    SerializeField(serializer, "OpacityStart", OpacityStart);
    SerializeField(serializer, "OpacityEnd", OpacityEnd);
    SerializeField(serializer, "FollowOwner", FollowOwner);
}

// Copies the same settings that Serialize handles, so a new setting belongs in both. The ring, the
// spawn clock and the emitted count are not copied; the copy needs its own Initialize.
IComponent* ParticleEmitter::Clone() const
{
    // A fresh emitter, flagged as read from a file whatever the original's flag.
    ParticleEmitter* copy = new ParticleEmitter();
    copy->serialized_ = true;
    copy->Active = Active;
    copy->MaxActiveParticles = MaxActiveParticles;
    copy->EmitCount = EmitCount;
    copy->ParticleLife = ParticleLife;
    copy->ParticleLifeRand = ParticleLifeRand;
    copy->Dampening = Dampening;
    copy->InitialSpeed = InitialSpeed;
    copy->InitialAngle = InitialAngle;
    copy->InitialAngleSpread = InitialAngleSpread;
    copy->InitialAngleSoft = InitialAngleSoft;
    copy->InitialSpeedRand = InitialSpeedRand;
    copy->InitialOffset = InitialOffset;
    copy->InitialOffsetRand = InitialOffsetRand;
    copy->SpawnPerSecond = SpawnPerSecond;
    copy->Force = Force;
    copy->ZDepth = ZDepth;
    copy->OpacityStart = OpacityStart;
    copy->OpacityEnd = OpacityEnd;
    copy->FollowOwner = FollowOwner;
    copy->AnimationName = AnimationName;
    return copy;
}

float ParticleEmitter::GetTotalDepth() const
{
    float value = 0.0f;
    if (owner_ != nullptr && FindZDepthValue(*owner_, value))
    {
        return ZDepth + value;
    }
    return ZDepth;
}

bool ParticleEmitter::IsFiledWithOwner() const
{
    return owner_ != nullptr && owner_->IsInitialized() && renderable_ != nullptr;
}

void ParticleEmitter::OnZDepthChanging()
{
    if (!IsFiledWithOwner())
    {
        return;
    }
    // Read before the removal, which would change the answer. A drawable that was not filed then
    // stays out after the depth change too.
    refileAfterDepth_ = renderable_->IsFiled();
    if (Graphics* graphics = Graphics::GetInstance())
    {
        graphics->RemoveRenderable(renderable_.get(), true);
    }
}

void ParticleEmitter::OnZDepthChanged()
{
    if (!IsFiledWithOwner() || !refileAfterDepth_)
    {
        return;
    }
    // Cleared so that a second changed event without a changing event before it does not file the
    // drawable again.
    refileAfterDepth_ = false;
    if (Graphics* graphics = Graphics::GetInstance())
    {
        graphics->AddRenderable(renderable_.get(), true);
    }
}

Vector3 ParticleEmitter::GetCarry() const
{
    if (!FollowOwner || !carried_ || transform_ == nullptr)
    {
        return Vector3(0.0f, 0.0f, 0.0f, 0.0f);
    }
    const Vector3& at = transform_->GetPosition();
    return Vector3(at.x - carriedFrom_.x, at.y - carriedFrom_.y, at.z - carriedFrom_.z, 0.0f);
}

void ParticleEmitter::Update(float dt)
{
    // If the owner went from x 10 to 14, every stored position gains 4 and 14 becomes the new
    // reference, so GetCarry is 0 until the owner moves again. Dead slots shift as well, which
    // does not matter because Emit overwrites their position.
    if (FollowOwner && transform_ != nullptr)
    {
        const Vector3 carry = GetCarry();
        for (Particle& p : particles_)
        {
            p.position.x += carry.x;
            p.position.y += carry.y;
            p.position.z += carry.z;
        }
        carriedFrom_ = transform_->GetPosition();
        carried_ = true;
    }
    // The fallback keeps the damping below from dividing by zero.
    const float step = maxTimeStep_ > 0.0f ? maxTimeStep_ : 0.1f;
    const Vector3 a(Force.x * dt, Force.y * dt, Force.z * dt);
    for (Particle& p : particles_)
    {
        // Written as a negation so that a NaN life also counts as dead.
        if (!(p.life > 0.0f))
        {
            continue;
        }
        p.velocity.x += a.x;
        p.velocity.y += a.y;
        p.velocity.z += a.z;
        p.age += dt;
        p.life -= dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.position.z += p.velocity.z * dt;
        // Damping scales with the frame time. With Dampening 0.9 and a step of 0.1, a dt of 0.1
        // takes away a tenth of the velocity and a dt of 0.05 a twentieth.
        const float loss = (1.0f - Dampening) * (dt / step);
        p.velocity.x -= p.velocity.x * loss;
        p.velocity.y -= p.velocity.y * loss;
        p.velocity.z -= p.velocity.z * loss;
        if (p.lifetime != 0.0f)
        {
            // Linear over the lifetime: going from 1 to 0 with lifetime 2 and 0.5 left gives 1 -
            // 1.5 / 2 = 0.25.
            p.opacity = p.opacityStart + (p.opacityEnd - p.opacityStart) * (p.lifetime - p.life) / p.lifetime;
        }
    }
    // Switching Active off stops only the continuous rate; particles already out finish their
    // lives, and direct calls to Emit still work.
    if (!Active)
    {
        return;
    }
    if (SpawnPerSecond <= 0)
    {
        // No rate: nothing to spawn, and no time piles up for later.
        spawnClock_ = 0.0f;
        return;
    }
    spawnClock_ += dt;
    // An EmitCount of 0 sets no limit. Particles from direct bursts count towards it too, since
    // Emit raises emitted_.
    if (EmitCount != 0 && emitted_ >= EmitCount)
    {
        return;
    }
    const float interval = 1.0f / static_cast<float>(SpawnPerSecond);
    if (spawnClock_ >= interval)
    {
        // At 20 per second the interval is 0.05; a clock of 0.12 gives 2.4, so 2 particles are
        // emitted and about 0.02 stays for the next frame.
        const long long n = TruncateCoordinate(spawnClock_ * static_cast<float>(SpawnPerSecond));
        spawnClock_ = std::fmod(spawnClock_, interval);
        Emit(static_cast<int>(n));
    }
}

void ParticleEmitter::Emit(int count)
{
    if (count <= 0 || particles_.empty())
    {
        return;
    }
    // A carried particle is stored where the owner stood at the last carry, as the others are.
    const Vector3 carry = GetCarry();
    // With the owner at 14 and the last carry at 10, the particle is stored at 10; the next Update
    // adds the 4 with the rest.
    const float px = transform_ != nullptr ? transform_->GetPosition().x - carry.x : 0.0f;
    const float py = transform_ != nullptr ? transform_->GetPosition().y - carry.y : 0.0f;
    const float pz = transform_ != nullptr ? transform_->GetPosition().z - carry.z : 0.0f;
    const float theta = transform_ != nullptr ? transform_->GetRotation() : 0.0f;
    // Offsets are drawn in hundredths: a range of 0.5 becomes 50 and yields 0 to 0.49, added on
    // one side only. The z range is not used.
    const long long offsetRangeX = TruncateCoordinate(InitialOffsetRand.x * 100.0f);
    const long long offsetRangeY = TruncateCoordinate(InitialOffsetRand.y * 100.0f);
    const int ring = static_cast<int>(particles_.size());
    for (int i = 0; i < count; ++i)
    {
        // A spread of 30 gives -30 to 29 degrees, while a soft value of 5 gives -5 to 5 because of
        // the extra 1. Six numbers are drawn per particle in a fixed order; reordering these
        // statements changes what a seeded run produces.
        const long long spread = RandomRemainder(2LL * InitialAngleSpread) - InitialAngleSpread;
        const long long soft = RandomRemainder(2LL * InitialAngleSoft + 1) - InitialAngleSoft;
        const float angle = (theta + InitialAngle) * kRadiansPerDegree +
                            static_cast<float>(spread + soft) * kRadiansPerDegree;
        const float speed =
            InitialSpeed + static_cast<float>(RandomRemainder(2LL * InitialSpeedRand) - InitialSpeedRand);
        // The random part is in hundredths: 50 gives -0.25 to 0.24 around ParticleLife. A result
        // of 0 or less still uses up a slot and counts as emitted.
        const float life =
            ParticleLife +
            static_cast<float>(RandomRemainder(ParticleLifeRand) - ParticleLifeRand / 2) / 100.0f;
        const float dx = static_cast<float>(RandomRemainder(offsetRangeX)) / 100.0f;
        const float dy = static_cast<float>(RandomRemainder(offsetRangeY)) / 100.0f;

        if (nextSlot_ < 0 || nextSlot_ >= ring)
        {
            nextSlot_ = 0;
        }
        Particle& p = particles_[static_cast<size_t>(nextSlot_)];
        p.life = life;
        p.lifetime = life;
        p.age = 0.0f;
        p.position =
            Vector3(px + InitialOffset.x + dx, py + InitialOffset.y + dy, pz + InitialOffset.z, 0.0f);
        p.velocity = Vector3(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f, 0.0f);
        p.opacity = OpacityStart;
        // The ramp is copied into the slot, so later changes to the settings affect new particles
        // only.
        p.opacityStart = OpacityStart;
        p.opacityEnd = OpacityEnd;
        // Slots are filled in turn, so after wrapping round the next one written is the oldest.
        nextSlot_ = nextSlot_ + 1 >= ring ? 0 : nextSlot_ + 1;
        ++emitted_;
    }
}

} // namespace Tamrik

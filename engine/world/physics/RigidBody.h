#pragma once

#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"

namespace Tamrik
{

class Transform;

// Makes physics move its object: velocity, the body's own gravity and an inverse mass.
class RigidBody : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(RigidBody)

public:
    static constexpr TypeId kTypeId = MakeTypeId("BODY");

    RigidBody() = default;
    ~RigidBody() override;

    // IComponent
    void Initialize(EngineCore* core) override;
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    // Everything but the transform, which Initialize takes again.
    IComponent* Clone() const override;

    void SetVelocity(const Vector3& velocity) { Velocity = velocity; }
    void SetGravity(const Vector3& gravity) { Gravity = gravity; }
    const Vector3& GetVelocity() const { return Velocity; }
    const Vector3& GetGravity() const { return Gravity; }

    // The inertia of a 16 by 16 box: Inverse_Mass * 12 / 512.
    float GetInverseInertia() const { return inverseInertia_; }
    void SetInverseMass(float inverseMass);
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    Transform* GetTransform() const { return transform_; }

    Vector3 Velocity;          // world units per second
    Vector3 Angular_Velocity;  // only z changes, by impulses
    float Inverse_Mass = 0.0f; // 0: not moved by gravity, impulses or correction
    Vector3 Gravity;           // world units per second squared

private:
    Transform* transform_ = nullptr;
    float inverseInertia_ = 0.0f;
    bool active_ = true;
};

} // namespace Tamrik

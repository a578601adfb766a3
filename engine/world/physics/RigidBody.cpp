/*
 * Ties a body to its owner's Transform, which Step moves, and derives its inverse inertia from
 * Inverse_Mass.
 */
#include "engine/world/physics/RigidBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/base/Transform.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(RigidBody)

void RigidBody::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<RigidBody>(table);
}

RigidBody::~RigidBody() = default;

void RigidBody::Initialize(EngineCore* /*core*/)
{
    transform_ = owner_ ? owner_->GetComponent<Transform>(Transform::kTypeId) : nullptr;
}

void RigidBody::SetInverseMass(float inverseMass)
{
    Inverse_Mass = inverseMass;
    // An inverse mass of 1 gives 0.0234375; 0 gives 0, so impulses cannot spin the body.
    inverseInertia_ = Inverse_Mass * 12.0f / 512.0f;
}

void RigidBody::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Velocity", Velocity);
    SerializeField(serializer, "Angular_Velocity", Angular_Velocity);
    SerializeField(serializer, "Inverse_Mass", Inverse_Mass);
    SerializeField(serializer, "Gravity", Gravity);
    // The field was handed over directly, past the setter, so the inertia is derived again here.
    SetInverseMass(Inverse_Mass);
}

IComponent* RigidBody::Clone() const
{
    RigidBody* copy = new RigidBody(*this);
    // The copied pointer would make the clone move the source's object.
    copy->transform_ = nullptr;
    return copy;
}

} // namespace Tamrik

/*
 * Gives an object its collision box, made of half extents around the position of the owner's
 * transform. GetTransform finds that transform on demand and remembers it, and UpdateBox reads the
 * centre through it. Serialize converts between the full widths in the data and the half widths in
 * memory.
 */
#include "engine/world/physics/TileCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/base/Transform.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(TileCollider)

void TileCollider::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<TileCollider>(table);
}

TileCollider::TileCollider() : contactCall_(Events::kOnCollision) {}

TileCollider::~TileCollider() = default;

void TileCollider::Initialize(EngineCore* core)
{
    core_ = core;
}

Transform* TileCollider::GetTransform() const
{
    if (!owner_)
    {
        return nullptr;
    }
    // While no object's components changed, the owner need not be read at all.
    const unsigned changes = GameObject::GetComponentChanges();
    // Either count is enough. After a mere addition the global count differs but the owner's
    // removal count still matches, so the pointer stands; storing the new global count spares the
    // next call the owner.
    if (transform_ && transformOwner_ == owner_ &&
        (transformChanges_ == changes || transformRemovals_ == owner_->GetRemovalCount()))
    {
        transformChanges_ = changes;
        return transform_;
    }
    // None is not kept: a transform may be added later.
    transform_ = owner_->GetComponent<Transform>(Transform::kTypeId);
    transformOwner_ = owner_;
    transformRemovals_ = owner_->GetRemovalCount();
    transformChanges_ = changes;
    return transform_;
}

void TileCollider::UpdateBox()
{
    const Transform* transform = GetTransform();
    if (!transform)
    {
        // The box stays as it was when there is no transform.
        return;
    }
    const Vector3& p = transform->GetPosition();
    boxMin = Vector3(p.x - extents.x, p.y - extents.y, p.z - extents.z, 0.0f);
    boxMax = Vector3(p.x + extents.x, p.y + extents.y, p.z + extents.z, 0.0f);
}

void TileCollider::Serialize(SerializerBase* serializer)
{
    if (serializer->IsReading())
    {
        SerializeField(serializer, "Width", extents);
    }
    else
    {
        // Doubled in a copy so that writing leaves the live extents alone: 16 is written as 32 and
        // read back as 16.
        Vector3 width(extents.x * 2.0f, extents.y * 2.0f, extents.z * 2.0f, extents.w);
        SerializeField(serializer, "Width", width);
    }
    SerializeField(serializer, "Ghost", Ghost);
    SerializeField(serializer, "StaticGhost", StaticGhost);
    if (serializer->IsReading())
    {
        // "Width" is the full size; without it the default 8 becomes 4.
        extents.x *= 0.5f;
        extents.y *= 0.5f;
        extents.z *= 0.5f;
    }
}

IComponent* TileCollider::Clone() const
{
    TileCollider* copy = new TileCollider(*this);
    // The member-wise copy brought the source's transform and handlers along; cleared, they are
    // found again for the copy's own owner.
    copy->transform_ = nullptr;
    copy->transformOwner_ = nullptr;
    copy->contactCall_.Reset();
    return copy;
}

} // namespace Tamrik

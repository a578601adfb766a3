#include "engine/world/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Matrix3.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/base/Transform.h"

#include <cmath>

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(Collider)

void Collider::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<Collider>(table);
}

Collider::~Collider() = default;

void Collider::Initialize(EngineCore* /*core*/)
{
    transform_ = owner_ ? owner_->GetComponent<Transform>(Transform::kTypeId) : nullptr;
}

void Collider::MakeBox()
{
    localVertices_ = {Vector3(0.5f, 0.5f, 1.0f, 0.0f), Vector3(-0.5f, 0.5f, 1.0f, 0.0f),
                      Vector3(-0.5f, -0.5f, 1.0f, 0.0f), Vector3(0.5f, -0.5f, 1.0f, 0.0f)};
}

void Collider::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Primitive", Primitive);
    if (serializer->IsReading())
    {
        if (Primitive == "box")
        {
            MakeBox();
        }
        else
        {
            localVertices_.clear(); // never touches anything
        }
    }
}

IComponent* Collider::Clone() const
{
    Collider* copy = new Collider(*this);
    copy->transform_ = nullptr;
    return copy;
}

void Collider::UpdateShape()
{
    worldVertices_.clear();
    normals_.clear();
    if (!transform_)
    {
        return;
    }
    const Matrix3& matrix = transform_->GetTransformMatrix();
    for (const Vector3& local : localVertices_)
    {
        worldVertices_.push_back(Matrix3::Transform(matrix, local));
    }
    const size_t count = worldVertices_.size();
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3& from = worldVertices_[i];
        const Vector3& to = worldVertices_[(i + 1) % count];
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        Vector3 normal(dy, -dx, 0.0f, 0.0f);
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length != 0.0f)
        {
            normal.x /= length;
            normal.y /= length;
        }
        normals_.push_back(normal);
    }
}

} // namespace Tamrik

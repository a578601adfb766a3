#include "engine/world/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Matrix3.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/base/Transform.h"

#include <cmath>
#include <cstring>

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
    shapeKnown_ = false;
}

void Collider::MakeBox()
{
    localVertices_ = {Vector3(0.5f, 0.5f, 1.0f, 0.0f), Vector3(-0.5f, 0.5f, 1.0f, 0.0f),
                      Vector3(-0.5f, -0.5f, 1.0f, 0.0f), Vector3(0.5f, -0.5f, 1.0f, 0.0f)};
    shapeKnown_ = false;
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
        shapeKnown_ = false;
    }
}

IComponent* Collider::Clone() const
{
    Collider* copy = new Collider(*this);
    copy->transform_ = nullptr;
    copy->shapeKnown_ = false;
    return copy;
}

Collider::ShapeInputs Collider::InputsNow() const
{
    const Vector3& position = transform_->GetPosition();
    const Vector3& scale = transform_->GetScale();
    const Vector3& offset = transform_->GetOffset();
    ShapeInputs inputs;
    const float values[7] = {
        position.x, position.y, scale.x, scale.y, offset.x, offset.y, transform_->GetRotation()};
    std::memcpy(inputs.values, values, sizeof values);
    return inputs;
}

void Collider::UpdateShape()
{
    if (!transform_)
    {
        worldVertices_.clear();
        normals_.clear();
        shapeKnown_ = false;
        return;
    }
    // The same inputs make the same shape, to the bit (compared as bits, so that no number
    // and -0 count as themselves): a body at rest costs nothing here.
    const ShapeInputs inputs = InputsNow();
    if (shapeKnown_ && std::memcmp(&inputs, &shapeOf_, sizeof inputs) == 0)
    {
        return;
    }
    shapeOf_ = inputs;
    shapeKnown_ = true;

    const size_t count = localVertices_.size();
    worldVertices_.resize(count);
    normals_.resize(count);
    // A box that is not turned and has no offset, at a place and of a size that are
    // numbers: the transform's matrix is then the scale on its diagonal and the position in
    // its last column, and a vertex (x, y, 1, 0) through it is exactly (x sx + px, y sy + py,
    // 1, 0), the products and sums it would make itself. Anything else goes through it.
    const Vector3& position = transform_->GetPosition();
    const Vector3& scale = transform_->GetScale();
    const Vector3& offset = transform_->GetOffset();
    bool plain = transform_->GetRotation() == 0.0f && offset.x == 0.0f && offset.y == 0.0f &&
                 std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(scale.x) &&
                 std::isfinite(scale.y) && scale.x != 0.0f && scale.y != 0.0f;
    for (size_t i = 0; plain && i < count; ++i)
    {
        plain = localVertices_[i].z == 1.0f && localVertices_[i].w == 0.0f;
    }
    if (plain)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const Vector3& local = localVertices_[i];
            worldVertices_[i] =
                Vector3(local.x * scale.x + position.x, local.y * scale.y + position.y, 1.0f, 0.0f);
        }
    }
    else
    {
        const Matrix3& matrix = transform_->GetTransformMatrix();
        for (size_t i = 0; i < count; ++i)
        {
            worldVertices_[i] = Matrix3::Transform(matrix, localVertices_[i]);
        }
    }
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
        normals_[i] = normal;
    }
}

} // namespace Tamrik

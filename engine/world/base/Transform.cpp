/*
 * Stores an object's placement and turns it into a matrix only when one is asked for. Setters,
 * Translate and reading serialized data change the fields and raise dirty_; GetTransformMatrix
 * clears it and rebuilds matrix_. A new way of changing position, scale, offset or angle must
 * raise the flag as well, or readers keep getting the old matrix.
 */
#include "engine/world/base/Transform.h"

#include "engine/core/SerializerBase.h"

#include <cmath>

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(Transform)

void Transform::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<Transform>(table);
    table.Bind<Transform>("SetPosition", &Transform::SetPosition);
    table.Bind<Transform>("SetScale", &Transform::SetScale);
    table.Bind<Transform>("SetRotation", &Transform::SetRotation);
    table.Bind<Transform>("GetPosition", &Transform::GetPosition);
    table.Bind<Transform>("GetScale", &Transform::GetScale);
    table.Bind<Transform>("GetRotation", &Transform::GetRotation);
    table.Bind<Transform>("GetTransformMatrix", &Transform::GetTransformMatrix);
}

Transform::Transform()
    : position_(0.0f, 0.0f, 1.0f, 0.0f), previousPosition_(0.0f, 0.0f, 1.0f, 0.0f),
      scale_(1.0f, 1.0f, 1.0f, 0.0f), offset_(0.0f, 0.0f, 0.0f, 0.0f), angle_(0.0f), dirty_(true)
{
}

Transform::~Transform() = default;

void Transform::Initialize(EngineCore*)
{
}

void Transform::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Position", position_);
    SerializeField(serializer, "Scale", scale_);
    SerializeField(serializer, "Offset", offset_);
    SerializeField(serializer, "Angle", angle_);
    // Reading writes the fields without the setters, so the flag is raised here. The previous
    // position is not serialized and keeps its value.
    if (serializer->IsReading())
    {
        dirty_ = true;
    }
}

IComponent* Transform::Clone() const
{
    // The copy starts dirty from its constructor, so matrix_ needs no copying: the first read
    // builds it from the copied fields.
    Transform* copy = new Transform();
    copy->serialized_ = serialized_;
    copy->owner_ = owner_;
    copy->position_ = position_;
    copy->previousPosition_ = previousPosition_;
    copy->scale_ = scale_;
    copy->offset_ = offset_;
    copy->angle_ = angle_;
    return copy;
}

void Transform::SetPosition(const Vector3& position)
{
    // Saved before the overwrite; after two moves it holds the place between them, not the
    // starting one.
    previousPosition_ = position_;
    position_ = Vector3(position.x, position.y, position.z, 1.0f);
    dirty_ = true;
}

void Transform::SetScale(const Vector3& scale)
{
    scale_ = scale;
    dirty_ = true;
}

void Transform::SetRotation(float angle)
{
    angle_ = angle;
    dirty_ = true;
}

void Transform::SetOffset(const Vector3& offset)
{
    offset_ = offset;
    dirty_ = true;
}

void Transform::Translate(const Vector3& delta)
{
    previousPosition_ = position_;
    position_.x += delta.x;
    position_.y += delta.y;
    position_.z += delta.z;
    dirty_ = true;
}

Matrix3& Transform::GetTransformMatrix()
{
    if (!dirty_)
    {
        return matrix_;
    }
    dirty_ = false;

    Matrix3 translation;
    translation.m[0][2] = position_.x;
    translation.m[1][2] = position_.y;

    Matrix3 rotation;
    rotation.SetRotationZ(angle_);

    Matrix3 offset;
    offset.m[0][2] = offset_.x;
    offset.m[1][2] = offset_.y;

    Matrix3 scale;
    scale.m[0][0] = scale_.x;
    scale.m[1][1] = scale_.y;

    // The rightmost factor acts first, so the offset is rotated but not scaled. With scale 3,
    // offset (2, 0), angle 0 and position (10, 5), the point (1, 0) goes to (3, 0), (5, 0), then
    // (15, 5).
    matrix_ = Matrix3::Multiply(Matrix3::Multiply(Matrix3::Multiply(translation, rotation), offset), scale);
    return matrix_;
}

} // namespace Tamrik

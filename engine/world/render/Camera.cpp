#include "engine/world/render/Camera.h"

#include "engine/core/SerializerBase.h"

#include <cmath>

namespace Tamrik
{

namespace
{

// trunc towards zero, clamped in float first so NaN and huge positions stay defined.
int TruncateToInt(float value)
{
    if (!(value == value))
    {
        return 0;
    }
    const float limit = 1.0e9f;
    if (value > limit)
    {
        value = limit;
    }
    if (value < -limit)
    {
        value = -limit;
    }
    return static_cast<int>(value);
}

} // namespace

TAMRIK_DEFINE_BINDINGS(Camera)

void Camera::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<Camera>(table);
}

Camera::~Camera() = default;

void Camera::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Left", Left);
    SerializeField(serializer, "Right", Right);
    SerializeField(serializer, "Top", Top);
    SerializeField(serializer, "Bottom", Bottom);
    SerializeField(serializer, "Width", Width);
    SerializeField(serializer, "Height", Height);
    SerializeField(serializer, "Z_Depth", Z_Depth);
}

IComponent* Camera::Clone() const
{
    Camera* copy = new Camera();
    copy->serialized_ = serialized_;
    copy->owner_ = owner_;
    copy->Left = Left;
    copy->Right = Right;
    copy->Top = Top;
    copy->Bottom = Bottom;
    copy->Width = Width;
    copy->Height = Height;
    copy->Z_Depth = Z_Depth;
    return copy;
}

int Camera::ViewLeft(float x) const
{
    return TruncateToInt(x) - Width / 2;
}

int Camera::ViewTop(float y) const
{
    return TruncateToInt(y) - Height / 2;
}

} // namespace Tamrik

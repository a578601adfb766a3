/*
 * Holds a camera's bounds, size and depth as plain fields and turns a centre point into the view's
 * left and top edges. Serialize and Clone each name the fields one by one, so a new field must be
 * added to both or it is lost.
 */
#include "engine/world/render/Camera.h"

#include "engine/core/Numbers.h"
#include "engine/core/SerializerBase.h"

namespace Tamrik
{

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
    // With a Width of 640, an x that becomes 100 gives 100 - 320 = -220.
    return TruncateCoordinate(x) - Width / 2;
}

int Camera::ViewTop(float y) const
{
    return TruncateCoordinate(y) - Height / 2;
}

} // namespace Tamrik

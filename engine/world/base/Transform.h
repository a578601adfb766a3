#pragma once

#include "engine/core/IComponent.h"
#include "engine/core/Matrix3.h"
#include "engine/core/Vector3.h"

namespace Tamrik
{

// Places an object in the 2D world: position, scale, pivot offset and rotation (radians),
// combined on demand into one cached matrix: Translation x Rotation x Offset x Scale.
class Transform : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Transform)

public:
    static constexpr TypeId kTypeId = MakeTypeId("TRFM");

    Transform();
    ~Transform() override;

    // IComponent
    void Initialize(EngineCore* core) override;
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    IComponent* Clone() const override;

    // PreviousPosition takes the old position; the new one gets w = 1.
    void SetPosition(const Vector3& position);
    void SetScale(const Vector3& scale);
    void SetRotation(float angle);
    // Moves by x, y and z; w stays as it was.
    void Translate(const Vector3& delta);

    const Vector3& GetPosition() const { return position_; }
    const Vector3& GetPreviousPosition() const { return previousPosition_; }
    const Vector3& GetScale() const { return scale_; }
    const Vector3& GetOffset() const { return offset_; }
    void SetOffset(const Vector3& offset);
    float GetRotation() const { return angle_; }

    // Rebuilt first when a setter ran since the last read.
    Matrix3& GetTransformMatrix();
    bool IsDirty() const { return dirty_; }
    // For code that changes the angle behind the setters' back (the light sweep).
    void MarkDirty() { dirty_ = true; }

private:
    Vector3 position_;
    Vector3 previousPosition_;
    Vector3 scale_;
    Vector3 offset_;
    float angle_;
    bool dirty_;
    // Only the product is kept: the four factors are made anew for each rebuild, and a
    // transform is read by every system each frame.
    Matrix3 matrix_;
};

} // namespace Tamrik

#pragma once

#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"

#include <string>
#include <vector>

namespace Tamrik
{

class Transform;

// A convex polygon around its object for physics contacts; in practice the unit box
// ("Primitive" "box") scaled by the transform.
class Collider : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Collider)

public:
    static constexpr TypeId kTypeId = MakeTypeId("COLD");

    Collider() = default;
    ~Collider() override;

    // IComponent
    void Initialize(EngineCore* core) override;
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    IComponent* Clone() const override;

    // The unit box's corners; z is 1 so that the transform's translation applies.
    void MakeBox();
    // World vertices through the transform and the outward edge normals; nothing to do
    // when the transform is as it was for the last shape.
    void UpdateShape();

    Transform* GetTransform() const { return transform_; }
    const std::vector<Vector3>& GetLocalVertices() const { return localVertices_; }
    const std::vector<Vector3>& GetWorldVertices() const { return worldVertices_; }
    const std::vector<Vector3>& GetNormals() const { return normals_; }

    std::string Primitive;

private:
    // What the last shape was made from, bit for bit: the transform's position, scale,
    // offset and angle.
    struct ShapeInputs
    {
        float values[7] = {};
    };
    ShapeInputs InputsNow() const;

    Transform* transform_ = nullptr;
    ShapeInputs shapeOf_;
    bool shapeKnown_ = false; // the shape is made from shapeOf_ and the local vertices
    std::vector<Vector3> localVertices_;
    std::vector<Vector3> worldVertices_;
    std::vector<Vector3> normals_;
};

} // namespace Tamrik

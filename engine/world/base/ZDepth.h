#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{

// The drawing depth of an object; tells the object around every change.
class ZDepth : public IComponent
{
public:
    static constexpr TypeId kTypeId = MakeTypeId("ZDep");

    ZDepth() = default;
    ~ZDepth() override;

    // IComponent
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    IComponent* Clone() const override;

    // "OnZDepthChanging" on the object, the new value, then "OnZDepthChanged".
    void SetValue(float value);
    float GetValue() const { return Value; }

    float Value = 0.0f;
};

} // namespace Tamrik

#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{

// Names a view: the viewport in content pixels (Top and Bottom counted upwards from the
// bottom of the content area, so Top > Bottom) and the world units it shows.
class Camera : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Camera)

public:
    static constexpr TypeId kTypeId = MakeTypeId("CMRA");

    Camera() = default;
    ~Camera() override;

    // IComponent
    void Initialize(EngineCore* core) override { core_ = core; }
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    IComponent* Clone() const override;

    // The world's left and top edges for a view centred on (x, y): trunc(x) - Width / 2,
    // both cut towards zero.
    int ViewLeft(float x) const;
    int ViewTop(float y) const;

    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    int Width = 0;
    int Height = 0;
    int Z_Depth = 0;

private:
    EngineCore* core_ = nullptr;
};

} // namespace Tamrik

#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{

class WarpToAction;

// Makes its object jump to the mouse: each movement adds a warp to the pointed world
// position to the object's brain. While the game is paused the brain does not step, so a
// warp still waiting there is sent to the new position instead of queueing another.
class MouseBehavior : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(MouseBehavior)

public:
    static constexpr TypeId kTypeId = MakeTypeId("MseB");

    MouseBehavior() = default;
    MouseBehavior(const MouseBehavior& other);
    ~MouseBehavior() override;

    // IComponent
    void Initialize(EngineCore* core) override;
    void Uninitialize() override;
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override;

    // x and y in window pixels.
    void OnMouseMovement(int x, int y);

private:
    MouseBehavior& operator=(const MouseBehavior&) = delete;

    void Unsubscribe();

    EngineCore* core_ = nullptr;
    bool subscribed_ = false;
    // The last warp added; only ever compared with what the brain still holds.
    WarpToAction* pendingWarp_ = nullptr;
};

} // namespace Tamrik

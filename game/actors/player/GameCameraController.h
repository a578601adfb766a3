#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"
#include "engine/world/actions/ActionBounds.h"

namespace Tamrik
{
class Brain;
class EngineCore;
}

namespace Morv
{

// Sits on the level's camera object: keeps the view inside the map while following the
// player with a dead zone, stops on a capture, and can be sent to a tile.
class GameCameraController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(GameCameraController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("gcct");

    GameCameraController() = default;
    ~GameCameraController() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    void OnPlayerCaught();
    void OnLevelLoaded();
    void OnLevelContinued();
    void OnSuspendGameplay(bool suspend);

    // Replaces whatever the camera's brain runs by a follow of that object.
    void FollowTarget(Tamrik::GSlotMapKey target);
    // The range of the camera centre that keeps the view on the map (centred on the origin).
    void ComputeBounds();
    // Adds a seek to that tile of the first collision layer ahead of the follow; arrival is
    // announced with the request id ("OnSeekActionTileReached"). False when the camera has
    // no brain to run it, so no arrival will come.
    bool SeekToTile(int column, int row, int requestId);

    float Distance = 30.0f;

    const Tamrik::ActionBounds& GetBounds() const { return bounds_; }
    Tamrik::GSlotMapKey GetTarget() const { return target_; }

private:
    // The camera's brain and body run even while gameplay is suspended.
    void KeepRunning(Tamrik::Brain& brain);

    Tamrik::EngineCore* core_ = nullptr;
    Tamrik::GSlotMapKey target_;
    Tamrik::ActionBounds bounds_;
    bool subscribed_ = false;
};

} // namespace Morv

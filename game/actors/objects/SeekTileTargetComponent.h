#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"
#include "game/flow/GameEvents.h"

#include <string>

namespace Tamrik
{
class EngineCore;
class Transform;
}

namespace Morv
{

// Marks its object as a place the camera can be sent to; tells its own object when the
// camera arrives.
class SeekTileTargetComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(SeekTileTargetComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("STTC");

    SeekTileTargetComponent() = default;
    ~SeekTileTargetComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    void OnLevelLoaded();
    void OnLevelContinued() {}
    void OnSeekActionTileReached(int id);

    // Sends the camera to this object's tile plus the offsets (cancelling a running seek).
    // False when no camera could be sent, so no arrival will come.
    bool Seek();
    // Ends the seek under way, if any.
    void CancelSeek();

    int GetRequestId() const { return requestId_; }
    Tamrik::GSlotMapKey GetCamera() const { return camera_; }

    int XOffset = 0;
    int YOffset = 0;
    std::string ReachedMessage = Events::kOnSeekTileReached;

private:
    Tamrik::EngineCore* core_ = nullptr;
    int requestId_ = 0;
    Tamrik::GSlotMapKey camera_;
    Tamrik::Transform* transform_ = nullptr;
    bool subscribed_ = false;
};

} // namespace Morv

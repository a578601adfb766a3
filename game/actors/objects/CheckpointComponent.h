#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"

#include <string>

namespace Tamrik
{
class Animation;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

// A numbered marker: the player touching it stores where the player and the camera come
// back after a capture. Reaching number N checks every checkpoint up to N.
class CheckpointComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(CheckpointComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("ChPC");
    // The sound a checkpoint plays when its prototype names none.
    static const char* const kDefaultSound;

    CheckpointComponent() = default;
    ~CheckpointComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    // Looks the checked animation up.
    void PostInitialize() override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnCheckpoint(int number, Tamrik::GSlotMapKey player);

    bool IsChecked() const { return checked_; }
    Tamrik::Animation* GetCheckedAnimation() const { return checkedAnimation_; }

    int number = -1;
    std::string sound = kDefaultSound;
    int offsetX = 0; // tiles
    int offsetY = 0; // tiles
    std::string checkedAnimationName;

private:
    Tamrik::EngineCore* core_ = nullptr;
    bool checked_ = false;
    Tamrik::Animation* checkedAnimation_ = nullptr;
};

} // namespace Morv

#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"

namespace Tamrik
{
struct Manifold;
} // namespace Tamrik

namespace Morv
{

class TallGrassAiAction;

// A patch of tall grass hiding a few raptors: its watch releases one toward the player it
// sees, and raptors that come near it again go back in.
class TallGrassController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(TallGrassController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("TLGS");

    TallGrassController() = default;
    ~TallGrassController() override;

    // Reads "num-raptors", "minimum-wait-time", "wait-time-range",
    // "minimum-raptor-spawn-delay", "raptor-spawn-delay-range", "raycast-range", then
    // "left-check" and "right-check" for the watch.
    void Initialize(Tamrik::EngineCore* core) override;
    // Hands the watch over.
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnObjectSpawned(Tamrik::GSlotMapKey spawned);
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnLevelContinued();
    void OnRaptorReturned();

    // Lets one raptor out toward the direction (-1 left, +1 right) after a random delay.
    void Release(int direction);
    // A pending release made no raptor: the patch waits as after a release, then watches
    // again, with its count unchanged.
    void OnReleaseFailed();

    TallGrassAiAction* GetWatch() const { return watch; }
    // Changes at every continue; a release decided before it is dropped.
    int GetGeneration() const { return generation_; }

    int NumRaptors = 1;
    float MinWaitTime = 1.5f;
    int WaitTimeRange = 3;
    float MinimumRaptorSpawnDelay = 0.0f;
    int RaptorSpawnDelayRange = 2;
    float RaycastRange = 0.0f;
    TallGrassAiAction* watch = nullptr; // owned by the brain

private:
    void SetStill(bool still);
    void CountBack();

    Tamrik::EngineCore* core_ = nullptr;
    int generation_ = 0;
    bool checkLeft_ = true;
    bool checkRight_ = true;
};

} // namespace Morv

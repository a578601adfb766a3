#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"

namespace Morv
{

// Throws lava balls at a steady rhythm once the level is loaded, when active, and lights a
// smaller area when it stands beside a wall.
class LavaSpawnController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(LavaSpawnController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("LSPN");

    LavaSpawnController() = default;
    ~LavaSpawnController() override;

    // IComponent
    // Reads "lavaspawn-active", "lavaspawn-start-delay" and "lavaspawn-spawn-delay".
    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnLevelLoaded();
    void OnObjectSpawned(Tamrik::GSlotMapKey spawned);

    float startDelay = 0.0f; // seconds before the first throw
    float spawnDelay = 1.0f; // seconds between throws
    bool active = false;
    float minLight = 10.0f; // light radius beside a wall
    float maxLight = 15.0f;

private:
    // The next throw after the delay, from the spawner's own place and depth.
    void ScheduleThrow(float delay);

    Tamrik::EngineCore* core_ = nullptr;
};

} // namespace Morv

#pragma once

#include "engine/core/HiResTimer.h"
#include "engine/core/IComponent.h"
#include "game/flow/GameEvents.h"

#include <memory>
#include <string>

namespace Tamrik
{
struct Manifold;
}

namespace Morv
{

// An invisible box that raises a named event on its own object when the player walks
// into it: once per touch, or on every contact with "duplicate".
class CollisionTriggerComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(CollisionTriggerComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("CTrC");
    // A gap between contacts longer than this ends a touch.
    static constexpr float kTouchGap = 0.1f;

    CollisionTriggerComponent();
    // Measures contact gaps with the given stopwatch (tests use this).
    explicit CollisionTriggerComponent(std::unique_ptr<Tamrik::HiResTimer> stopwatch);
    ~CollisionTriggerComponent() override;

    // IComponent
    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnPause(bool paused);
    void OnLevelLoaded();

    bool IsTouching() const { return touching_; }

    std::string eventName = Events::kOnTriggerTriggered;
    bool canReset = true; // kept for the level files; nothing depends on it
    int width = 0;        // tiles
    int height = 0;       // tiles
    bool duplicate = false;

private:
    void Fire();

    bool touching_ = false;
    std::unique_ptr<Tamrik::HiResTimer> stopwatch_;
    Tamrik::EngineCore* core_ = nullptr;
};

} // namespace Morv

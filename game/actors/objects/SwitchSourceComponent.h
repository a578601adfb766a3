#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/IComponent.h"

#include <memory>

namespace Tamrik
{
struct Manifold;
}

namespace Morv
{

// The logical switch: an id and an on/off state the player toggles by touching it. Every
// new touch publishes "SwitchTriggered"(own key, id, state) on the main event table.
class SwitchSourceComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(SwitchSourceComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("SwSC");
    // Time off the switch longer than this (the gap between contacts, less the frame that
    // brought the later one) ends a touch.
    static constexpr float kTouchGap = 0.1f;

    SwitchSourceComponent();
    // Measures contact gaps with the given timer (tests use this).
    explicit SwitchSourceComponent(std::unique_ptr<Tamrik::HiResTimer> touchTimer);
    ~SwitchSourceComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnSwitchTrigger();
    void OnCollision(const Tamrik::Manifold* manifold);
    void SetSwitchEnabled(int id, bool enabled);
    void GetSwitchSwitched(int id, bool* answer);
    void OnLevelLoaded();
    // Marks the touch timer: time spent paused is no gap between contacts.
    void OnPause(bool paused);

    bool IsEnabled() const { return enabled_; }

    int id = -1;
    bool switched = false;
    bool autoReset = false; // kept for the level files; nothing depends on it
    bool canReset = false;
    bool disableable = true;
    // A floor lever: only a player on the ground throws it. A player who drops onto it throws
    // it when he lands, not in mid-fall as his feet cross the top of its cell (a dramatic wall
    // behind it would then hold him there in the air while the camera shows it).
    bool underfoot = false;

private:
    void Publish(const char* event);

    Tamrik::EngineCore* core_ = nullptr;
    std::unique_ptr<Tamrik::HiResTimer> touchTimer_;
    bool touching_ = false;
    bool enabled_ = true;
};

} // namespace Morv

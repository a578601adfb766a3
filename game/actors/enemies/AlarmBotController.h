#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{
class EngineCore;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

// The flying robot of a full alert: chases the player over the tile grid, catches it on
// contact, and flees out of the level once the alert ends.
class AlarmBotController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(AlarmBotController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("AbCn");
    static const char* const kAlarmSound; // "alarm-bot-alarm"

    AlarmBotController() = default;
    ~AlarmBotController() override;

    void Initialize(Tamrik::EngineCore* core) override;
    // Starts the bot's action in its brain and its alarm sound.
    void PostInitialize() override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnFullAlertEnd() { fleeing = true; }
    void OnPlayerCaught();
    void OnLevelContinued();

    Tamrik::EngineCore* GetCore() const { return core_; }

    float Speed = 30.0f; // kept with the settings; no movement uses it
    // The speed of every leg. Prototypes give it; without one the bot moves like Speed.
    float EasySpeed = 30.0f;
    bool fleeing = false; // never cleared: a fleeing bot only leaves

private:
    Tamrik::EngineCore* core_ = nullptr;
    bool subscribed_ = false;
};

} // namespace Morv

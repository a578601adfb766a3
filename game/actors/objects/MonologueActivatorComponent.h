#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"
#include "game/flow/GameEvents.h"

#include <string>

namespace Morv
{

// Starts a dialogue scene once, a few frames after the player walks into the trigger on
// its object; with a switch sink on the same object, only while that sink is on.
class MonologueActivatorComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(MonologueActivatorComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("MlgC");
    static constexpr const char* kSceneKey = "mlg-activator-scene";
    static constexpr const char* kScriptKey = "mlg-activator-script";
    static const char* const kDefaultScene;
    static constexpr const char* kScriptElement = "hdn_script";
    static constexpr const char* kDelayedMessage = Events::kOnDelayedMonologue;

    MonologueActivatorComponent() = default;
    ~MonologueActivatorComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void PostInitialize() override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    void OnTriggerTriggered();
    void OnSwitchFlipped(Tamrik::GSlotMapKey source, bool state);
    void OnDelayedMonologue();

    bool IsTriggered() const { return triggered_; }
    bool IsEnabled() const { return enabled_; }

    std::string scene = kDefaultScene;
    std::string script;

private:
    Tamrik::EngineCore* core_ = nullptr;
    bool triggered_ = false;
    bool enabled_ = true;
};

} // namespace Morv

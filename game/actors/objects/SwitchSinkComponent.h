#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"
#include "game/actors/objects/SwitchExpressionParser.h"

#include <string>
#include <vector>

namespace Morv
{

// The output side of the switch network: reduces the states of the listed switch ids to
// one value and invokes its event with it on its own object whenever that value changes.
class SwitchSinkComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(SwitchSinkComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("SnkT");

    SwitchSinkComponent() = default;
    ~SwitchSinkComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void SwitchTriggered(Tamrik::GSlotMapKey source, int id, bool state);
    void OnSwitchSet(Tamrik::GSlotMapKey source, int id, bool state);
    void OnLevelLoaded();

    // Listens to exactly this id, its stored state off.
    void SetSingleSource(int id);
    // Replaces the ids by the numbers of a text split at ';', ',' and ' '.
    void SetIds(const std::string& text);
    void SetIds(const std::vector<int>& ids);

    const std::vector<int>& GetIds() const { return ids_; }
    const std::vector<bool>& GetStates() const { return states_; }
    bool GetLastSent() const { return lastSent_; }

    bool requireAll = true;
    std::string eventName;
    bool disableOnActivate = false;
    std::string expression;

private:
    void Update(Tamrik::GSlotMapKey source, int id, bool state, bool notify);
    bool EvaluateExpression() const;
    void Notify(Tamrik::GSlotMapKey source, bool value);
    void FallBackToDefaultEvent();

    Tamrik::EngineCore* core_ = nullptr;
    std::vector<int> ids_;
    std::vector<bool> states_;
    bool lastSent_ = false;
    // Kept from one evaluation to the next, with the room of its lists and states.
    mutable SwitchExpressionParser parser_;
};

} // namespace Morv

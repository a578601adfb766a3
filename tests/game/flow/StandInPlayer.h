#pragma once

// The player's controller as the game flow sees it (the alarm rules ask whether he hides),
// under the player's component code; the flow tests' prototypes name it "StandInPlayer".
#include "engine/core/IComponent.h"
#include "game/flow/PlayerCharacter.h"

namespace FlowTest
{

class StandInPlayer : public Tamrik::IComponent, public Morv::IPlayerCharacter
{
public:
    static constexpr Tamrik::TypeId kTypeId = Morv::kCharacterControllerTypeId;

    void Initialize(Tamrik::EngineCore*) override {}
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override { return new StandInPlayer(*this); }
    bool IsHiding() const override { return hiding; }

    bool hiding = false;
};

} // namespace FlowTest

#pragma once

#include "engine/core/IComponent.h"
#include "game/flow/GameEvents.h"

#include <string>

namespace Morv
{

// A level object the player's whip can catch. It shows whether the player is within whip
// reach: the highlight animation inside, its normal animation outside, watched by a chain
// of proximity actions on its brain.
class WhipComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(WhipComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("WhCp");
    static constexpr const char* kProximityEvent = Events::kOnNewProximity;

    WhipComponent() = default;
    ~WhipComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    void OnLevelLoaded();
    void OnNewProximity();
    // Adds the next proximity watch to the brain; nothing without player, brain or owner.
    void StartWatch();

    std::string normalAnimation;
    std::string HighlightAnimation;
};

// The whip's short-lived hit box: its object goes away half a second after it was made.
class WhipCollisionComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(WhipCollisionComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("WcCp");
    static constexpr float kLifetime = 0.5f;

    WhipCollisionComponent() = default;
    ~WhipCollisionComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override { return new WhipCollisionComponent(*this); }
};

} // namespace Morv

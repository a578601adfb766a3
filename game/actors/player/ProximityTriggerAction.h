#pragma once

#include "engine/core/GameAction.h"

#include <memory>
#include <string>

namespace Tamrik
{
class Animation;
}

namespace Morv
{

// Shows an animation by name on the owner's sprite from its start, then finishes. The
// animation is looked up when the action is made: it keeps no copy of the name.
class SetAnimationAction : public Tamrik::GameAction
{
public:
    SetAnimationAction(const Tamrik::GSlotMapKey& owner, const std::string& animation);
    ~SetAnimationAction() override;

    int Update(float dt) override;

private:
    Tamrik::Animation* animation_;
};

// Watches the distance from its owner to another object and hands the owner's brain the
// inside action once the other comes within the radius and the outside action once it is
// at the radius or beyond. When both are handed over it invokes its event on the owner and
// finishes.
class ProximityTriggerAction : public Tamrik::GameAction
{
public:
    // Takes ownership of both actions.
    ProximityTriggerAction(const Tamrik::GSlotMapKey& owner, float radius, const Tamrik::GSlotMapKey& other,
                           Tamrik::GameAction* inside, Tamrik::GameAction* outside, const std::string& eventName);
    ~ProximityTriggerAction() override;

    int Update(float dt) override;

    bool HoldsInside() const { return inside_ != nullptr; }
    bool HoldsOutside() const { return outside_ != nullptr; }

private:
    float radius_;
    Tamrik::GSlotMapKey other_;
    std::unique_ptr<Tamrik::GameAction> inside_;
    std::unique_ptr<Tamrik::GameAction> outside_;
    std::string eventName_;
};

} // namespace Morv

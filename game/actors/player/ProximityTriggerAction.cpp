/*
 * Starts one action when two objects are near each other and another when they are apart, each at
 * most once, and then raises an event on the owner. ProximityTriggerAction keeps both actions
 * until their condition is first met and hands them to the owner's brain. SetAnimationAction is a
 * one-step action that switches its owner's sprite to an animation.
 */
#include "game/actors/player/ProximityTriggerAction.h"

#include "engine/core/Brain.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/GameComponentSupport.h"

using namespace Tamrik;

namespace Morv
{

// Looks the animation up by name once, here, so Update only has to apply it.
SetAnimationAction::SetAnimationAction(const GSlotMapKey& owner, const std::string& animation)
    : GameAction(owner), animation_(RenderResources::GetAnimation(animation))
{
}

SetAnimationAction::~SetAnimationAction() = default;

int SetAnimationAction::Update(float)
{
    GameObject* object = GameObjectManager::Find(owner_);
    // An owner that is gone or has no sprite is skipped, and the action still finishes.
    if (Sprite* sprite = object ? object->GetComponent<Sprite>(Sprite::kTypeId) : nullptr)
    {
        // SetAnimation starts at frame 0 and re-files the sprite for the new texture.
        sprite->SetAnimation(animation_);
    }
    return kFinished;
}

ProximityTriggerAction::ProximityTriggerAction(const GSlotMapKey& owner, float radius, const GSlotMapKey& other,
                                               GameAction* inside, GameAction* outside,
                                               const std::string& eventName)
    : GameAction(owner), radius_(radius), other_(other), inside_(inside), outside_(outside), eventName_(eventName)
{
}

ProximityTriggerAction::~ProximityTriggerAction() = default;

int ProximityTriggerAction::Update(float)
{
    GameObject* owner = GameObjectManager::Find(owner_);
    GameObject* other = GameObjectManager::Find(other_);
    const Transform* a = owner ? owner->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    const Transform* b = other ? other->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    Brain* brain = owner ? owner->GetComponent<Brain>(Brain::kTypeId) : nullptr;
    // A watch over an object that is gone has nothing left to show.
    if (!a || !b || !brain)
    {
        return kFinished;
    }
    const float dx = a->GetPosition().x - b->GetPosition().x;
    const float dy = a->GetPosition().y - b->GetPosition().y;
    const float d2 = dx * dx + dy * dy;
    // The edge counts as outside: with a radius of 50, an offset of (30, 40) gives 2500, which is
    // not below 2500.
    if (d2 < radius_ * radius_ && inside_)
    {
        // Releasing empties inside_, so coming near a second time does not start it again.
        AddToBrain(owner, inside_.release());
    }
    else if (d2 >= radius_ * radius_ && outside_)
    {
        AddToBrain(owner, outside_.release());
    }
    // An action passed as null counts as already started; with both null, the first update raises
    // the event.
    if (inside_ || outside_)
    {
        return kContinue;
    }
    owner->Invoke(eventName_.c_str());
    return kFinished;
}

} // namespace Morv

/*
 * Keeps a chain of proximity watches running on a catchable object, and gives the whip's hit box a
 * limited life. Initialize captures the name of the sprite's current animation, the level-loaded
 * event starts the first watch, and the proximity event that ends a watch starts the next one. The
 * chain therefore lives in the owner's brain, and the component itself needs no update.
 */
#include "game/actors/player/WhipComponent.h"

#include "engine/core/Brain.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/DeleteObjectAction.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/player/CharacterController.h"
#include "game/actors/player/ProximityTriggerAction.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(WhipComponent)

void WhipComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<WhipComponent>(table);
    table.Bind<WhipComponent>(Events::kOnLevelLoaded, &WhipComponent::OnLevelLoaded);
    table.Bind<WhipComponent>(kProximityEvent, &WhipComponent::OnNewProximity);
}

WhipComponent::~WhipComponent() = default;

// The normal animation is whatever the sprite shows at this moment; without a sprite or an
// animation the name keeps its earlier value, such as one copied by Clone.
void WhipComponent::Initialize(EngineCore*)
{
    const Sprite* sprite = owner_ ? owner_->GetComponent<Sprite>(Sprite::kTypeId) : nullptr;
    if (sprite && sprite->GetAnimation())
    {
        normalAnimation = sprite->GetAnimation()->GetName();
    }
}

void WhipComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "HighlightAnimation", HighlightAnimation);
}

IComponent* WhipComponent::Clone() const
{
    WhipComponent* copy = new WhipComponent();
    copy->normalAnimation = normalAnimation;
    copy->HighlightAnimation = HighlightAnimation;
    copy->SetSerialized(IsSerialized());
    return copy;
}

void WhipComponent::OnLevelLoaded()
{
    StartWatch();
}

void WhipComponent::OnNewProximity()
{
    StartWatch();
}

void WhipComponent::StartWatch()
{
    GameObject* player = FindPlayer();
    const CharacterController* controller =
        player ? player->GetComponent<CharacterController>(CharacterController::kTypeId) : nullptr;
    // Returning here adds no watch, so no proximity event follows and the chain rests until the
    // next level-loaded event.
    if (!controller || !owner_ || !owner_->GetComponent<Brain>(Brain::kTypeId))
    {
        return;
    }
    const GSlotMapKey self = owner_->GetId();
    // The range is read afresh for each watch, so a changed SwingRange counts from the next one.
    // Both animation names must be set by now, because the actions look them up when they are
    // made.
    AddToBrain(owner_, new ProximityTriggerAction(self, controller->SwingRange, player->GetId(),
                                                  new SetAnimationAction(self, HighlightAnimation),
                                                  new SetAnimationAction(self, normalAnimation), kProximityEvent));
}

TAMRIK_DEFINE_BINDINGS(WhipCollisionComponent)

void WhipCollisionComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<WhipCollisionComponent>(table);
}

WhipCollisionComponent::~WhipCollisionComponent() = default;

void WhipCollisionComponent::Initialize(EngineCore*)
{
    if (owner_)
    {
        AddToBrain(owner_, new DeleteObjectAction(kLifetime, owner_->GetId(), owner_->GetId()));
    }
}

} // namespace Morv

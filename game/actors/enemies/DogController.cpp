/*
 * Translates the events a dog receives into state changes on its DogAIAction, and gives that
 * action the means to be seen and heard. Sight, escape, guard, alert and stun events each go to
 * one entry method, and are dropped when the dog has no action. In the other direction,
 * UpdateMotion, SetAlertEffect and Bark turn a state into animation, particles, sound and a noise
 * event. Collisions are sorted here too: a whip stuns, and a wall marks the action as blocked.
 */
#include "game/actors/enemies/DogController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/render/ParticleEmitter.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/DogAIAction.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

namespace
{

// Standing, it sits, or looks alert once it has found the player.
const Patroller::Looks kSitting = {RequireFile("dog-sit-left.anim"),  RequireFile("dog-sit-right.anim"),
                                   RequireFile("dog-walk-left.anim"), RequireFile("dog-walk-right.anim"),
                                   RequireFile("dog-run-left.anim"),  RequireFile("dog-run-right.anim")};
// Only the standing pair differs; walking and running reuse the entries of kSitting. That table
// has to stay above this one, because namespace-scope objects in a file are initialised in the
// order they are defined.
const Patroller::Looks kAlert = {RequireFile("dog-alert-left.anim"), RequireFile("dog-alert-right.anim"),
                                 kSitting.walkLeft, kSitting.walkRight, kSitting.runLeft, kSitting.runRight};
const char* const kBarkSound = RequireSound("bark");
const char* const kWhipCollisionName = "whip-collision";

} // namespace

TAMRIK_DEFINE_BINDINGS(DogController)

void DogController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<DogController>(table);
    table.Bind<DogController>(Events::kOnPlayerVisible, &DogController::OnPlayerVisible);
    table.Bind<DogController>(Events::kOnPlayerEscaped, &DogController::OnPlayerEscaped);
    table.Bind<DogController>(Events::kOnAlertEnd, &DogController::OnAlertEnd);
    table.Bind<DogController>(Events::kOnGuardFound, &DogController::OnGuardFound);
    table.Bind<DogController>(Events::kOnStun, &DogController::OnStun);
    table.Bind<DogController>(Events::kOnNotGrounded, &DogController::OnNotGrounded);
    table.Bind<DogController>(Events::kOnCollision, &DogController::OnCollision);
    table.Bind<DogController>(Events::kOnPause, &DogController::OnPause);
}

DogController::~DogController() = default;

void DogController::Serialize(SerializerBase* serializer)
{
    SerializeSpeeds(serializer);
    SerializeField(serializer, "BarkTime", BarkTime);
    SerializeField(serializer, "StunTime", StunTime);
}

IComponent* DogController::Clone() const
{
    DogController* copy = new DogController();
    CopyPatrollerTo(*copy);
    // The alert look is not among the fields Serialize names, yet a clone starts with the look its
    // source has at that moment.
    copy->alertLook = alertLook;
    copy->BarkTime = BarkTime;
    copy->StunTime = StunTime;
    return copy;
}

// Reads alertLook afresh on each call, so a change to that flag shows only once this runs again.
void DogController::UpdateMotion()
{
    ShowMotion(alertLook ? kAlert : kSitting);
}

void DogController::SetAlertEffect(bool active)
{
    if (ParticleEmitter* emitter =
            owner_ ? owner_->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId) : nullptr)
    {
        emitter->Active = active;
    }
}

void DogController::Bark()
{
    if (!owner_)
    {
        return;
    }
    Voicebox* voice = owner_->GetComponent<Voicebox>(Voicebox::kTypeId);
    // A bark still sounding ends the attempt before the particle and the noise event, so the three
    // stay together: one particle, one sound, one noise. A dog without a Voicebox is not held back
    // here, and each call then emits and sends the noise in silence.
    if (voice && voice->HasChannels())
    {
        return;
    }
    if (ParticleEmitter* emitter = owner_->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId))
    {
        emitter->Emit(1);
    }
    if (voice)
    {
        voice->Play(kBarkSound, false);
    }
    const Transform* transform = owner_->GetComponent<Transform>(Transform::kTypeId);
    // Falls back to the global engine when this component has no core of its own, so the noise can
    // still be sent.
    EngineCore* core = core_ ? core_ : EngineCore::GetInstance();
    if (transform && core)
    {
        const Vector3& p = transform->GetPosition();
        // Listeners get only the x and y of the bark, not which dog made it.
        core->GetEvents().SendWithArgs(Events::kOnLoudNoise, ReusedArgs{Variant(p.x), Variant(p.y)});
    }
}

void DogController::OnPlayerVisible(const GSlotMapKey& player)
{
    if (ai)
    {
        ai->Chase(player);
    }
}

void DogController::OnPlayerEscaped()
{
    if (ai)
    {
        // Losing the player does not send the dog straight back to patrol: it first barks for
        // BarkTime, the serialized duration.
        ai->BarkFor(BarkTime);
    }
}

void DogController::OnAlertEnd()
{
    if (ai)
    {
        ai->EndAlert();
    }
}

void DogController::OnGuardFound(const GSlotMapKey& guard)
{
    if (ai)
    {
        ai->GoToGuard(guard);
    }
}

void DogController::OnStun()
{
    if (ai)
    {
        ai->StunFor(StunTime);
    }
}

void DogController::OnNotGrounded()
{
    Fall(kFallGravity);
}

void DogController::OnCollision(const Manifold* manifold)
{
    if (!manifold || !owner_)
    {
        return;
    }
    // A non-null other means the contact is with another collider, not a tile. This branch returns
    // whether or not it was a whip, so the tile test below sees tile contacts only.
    if (manifold->other)
    {
        GameObject* whip = GetContactObjectNamed(manifold, kWhipCollisionName);
        if (whip)
        {
            // The key is copied before the stun is sent, because handlers run in between. The
            // destruction then goes by key and does not touch the whip pointer again.
            const GSlotMapKey whipKey = whip->GetId();
            // Sent as an event on the dog's own object instead of a direct call; the binding
            // brings it back to OnStun, which applies StunTime.
            owner_->Invoke(Events::kOnStun);
            if (GameObjectManager* objects = GameObjectManager::GetInstance())
            {
                objects->DestroyObject(whipKey);
            }
        }
        return;
    }
    if (manifold->tileValue != CollisionTile::kSolid)
    {
        return;
    }
    // MeetSolidTile stands first so that it runs for each solid tile, even on a dog without an
    // action. With the operands swapped, such a dog would skip it. Only a contact it reports as a
    // wall blocks the action.
    if (MeetSolidTile(*manifold).wall && ai)
    {
        ai->SetBlocked();
    }
}

} // namespace Morv

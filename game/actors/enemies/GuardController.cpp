/*
 * Holds the state a guard moves by and reacts to what happens to it. Initialize creates a
 * GuardAIAction, which on each update reads facing, alerted and the speeds from here, changes
 * facing at turns and writes playerSeen. A sighting comes back from the action as the guard-alert
 * event, and when its alert timer runs out it calls OnGuardAlertEnd directly. Noise, pause,
 * full-alert and caught-player events are listened for from Initialize until Uninitialize.
 */
#include "game/actors/enemies/GuardController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/RenderResources.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/GuardAIAction.h"
#include "game/flow/GameEvents.h"

#include <cmath>

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kWalkRight = RequireFile("guard-walk-right.anim");
const char* const kWalkLeft = RequireFile("guard-walk-left.anim");
const char* const kSurpriseSound = RequireSound("surprise.xm");

// Both limits are measured from the guard in either direction and are inclusive: a noise exactly
// 16 above or below and 500 to the side still turns it.
const float kNoiseHeight = 16.0f;
const float kNoiseReach = 500.0f;

} // namespace

TAMRIK_DEFINE_BINDINGS(GuardController)

void GuardController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<GuardController>(table);
    table.Bind<GuardController>(Events::kOnGuardAlert, &GuardController::OnGuardAlert);
    table.Bind<GuardController>(Events::kOnGuardAlertEnd, &GuardController::OnGuardAlertEnd);
    table.Bind<GuardController>(Events::kOnFullAlert, &GuardController::OnFullAlert);
    table.Bind<GuardController>(Events::kOnLoudNoise, &GuardController::OnLoudNoise);
    table.Bind<GuardController>(Events::kOnCollision, &GuardController::OnCollision);
    table.Bind<GuardController>(Events::kOnPause, &GuardController::OnPause);
    table.Bind<GuardController>(Events::kOnLevelContinued, &GuardController::OnLevelContinued);
    table.Bind<GuardController>(Events::kOnPlayerCaught, &GuardController::OnPlayerCaught);
}

GuardController::~GuardController() = default;

void GuardController::Initialize(EngineCore* core)
{
    // Collisions and guard alerts are bound above but not listened for here; the action invokes
    // the alert on the guard object itself.
    Listen(core, {Events::kOnPause, Events::kOnFullAlert, Events::kOnLoudNoise, Events::kOnPlayerCaught});
    // Handed over as the guard is made, ahead of what its components hand over later.
    if (owner_ && !action)
    {
        GuardAIAction* ai = new GuardAIAction(OwnerKey());
        // If the hand-over fails the member stays null, so GetAction does not return an action
        // that was not taken.
        action = HandOver(ai, nullptr) ? ai : nullptr;
    }
    walkRight = RenderResources::GetAnimation(kWalkRight);
    walkLeft = RenderResources::GetAnimation(kWalkLeft);
}

void GuardController::Uninitialize()
{
    StopListening();
    // The brain deletes the action with itself.
    action = nullptr;
}

void GuardController::Serialize(SerializerBase* serializer)
{
    // Written in the guard's own order, MaxLightLevel among the speeds, so not through
    // SerializeSpeeds.
    SerializeField(serializer, "WalkSpeed", WalkSpeed);
    SerializeField(serializer, "RunSpeed", RunSpeed);
    SerializeField(serializer, "MaxLightLevel", MaxLightLevel);
    SerializeField(serializer, "LineOfSight", LineOfSight);
    SerializeField(serializer, "AlertTime", AlertTime);
}

IComponent* GuardController::Clone() const
{
    // The action and the two animations are not copied here; the copy gets its own when its
    // Initialize runs.
    GuardController* copy = new GuardController();
    CopyPatrollerTo(*copy);
    // A new guard sets out facing right, whichever way this one turned.
    copy->facing = 1;
    copy->MaxLightLevel = MaxLightLevel;
    copy->AlertTime = AlertTime;
    return copy;
}

// The action invokes this on each update in which it sees the player, so the alerted check makes
// the report, the particles and the sound start once per alert. OnGuardAlertEnd clears the flag
// and lets them start again.
void GuardController::OnGuardAlert()
{
    if (alerted)
    {
        return;
    }
    alerted = true;
    EngineCore* core = core_ ? core_ : EngineCore::GetInstance();
    if (core)
    {
        // Sent ahead of the owner check, so the sighting is reported even when there is no object
        // to show it on.
        core->GetEvents().Send(Events::kOnPlayerSeen);
    }
    if (!owner_)
    {
        return;
    }
    if (ParticleEmitter* emitter = owner_->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId))
    {
        emitter->Active = true;
    }
    if (Voicebox* voice = owner_->GetComponent<Voicebox>(Voicebox::kTypeId))
    {
        voice->Play(kSurpriseSound, false);
    }
}

// Also reached through OnLevelContinued, so it has to work for a guard that was not alerted. The
// flag is cleared even without an owner or an emitter.
void GuardController::OnGuardAlertEnd()
{
    if (owner_)
    {
        if (ParticleEmitter* emitter = owner_->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId))
        {
            emitter->Active = false;
        }
    }
    alerted = false;
}

void GuardController::OnLevelContinued()
{
    OnGuardAlertEnd();
    facing = 1;
}

void GuardController::OnLoudNoise(float x, float y)
{
    const Transform* transform = owner_ ? owner_->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    if (!transform)
    {
        return;
    }
    const Vector3& q = transform->GetPosition();
    if (std::fabs(q.y - y) <= kNoiseHeight && std::fabs(q.x - x) <= kNoiseReach)
    {
        // A guard at x 100 hearing a noise at 300 gets -200 and faces right (1); a noise at 50
        // gives 50 and turns it left (-1). A noise at exactly its own x also turns it left.
        facing = q.x - x < 0.0f ? 1 : -1;
    }
}

void GuardController::OnCollision(const Manifold* manifold)
{
    if (!manifold)
    {
        return;
    }
    // Contact with another object is handled as a possible catch and ends here, so the tile value
    // is looked at just for contacts without one.
    if (manifold->other)
    {
        AttemptCatchOnContact(manifold);
        return;
    }
    // Landing on the floor: from then on the guard walks it without gravity. Its probes,
    // not its contacts, find the walls and slopes it turns at.
    if (manifold->tileValue == CollisionTile::kSolid)
    {
        MeetSolidTile(*manifold);
    }
}

} // namespace Morv

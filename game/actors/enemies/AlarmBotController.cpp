/*
 * Connects an alarm bot to the game's events, while the action it puts into the brain does the
 * steering. The two share the fleeing flag and EasySpeed: the end of the full alert sets the flag
 * here, and the action reads it when it picks its next leg. Initialize subscribes and Uninitialize
 * takes the subscription back; PostInitialize starts the action and the alarm sound.
 */
#include "game/actors/enemies/AlarmBotController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/AlarmBotAIAction.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

const char* const AlarmBotController::kAlarmSound = RequireSound("alarm-bot-alarm");

TAMRIK_DEFINE_BINDINGS(AlarmBotController)

void AlarmBotController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<AlarmBotController>(table);
    table.Bind<AlarmBotController>(Events::kOnCollision, &AlarmBotController::OnCollision);
    table.Bind<AlarmBotController>(Events::kOnFullAlertEnd, &AlarmBotController::OnFullAlertEnd);
    table.Bind<AlarmBotController>(Events::kOnPlayerCaught, &AlarmBotController::OnPlayerCaught);
    table.Bind<AlarmBotController>(Events::kOnLevelContinued, &AlarmBotController::OnLevelContinued);
}

AlarmBotController::~AlarmBotController() = default;

void AlarmBotController::Initialize(EngineCore* core)
{
    core_ = core;
    // The flag keeps a repeated Initialize from subscribing the same component twice.
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnFullAlertEnd, this);
        core_->GetEvents().Subscribe(Events::kOnPlayerCaught, this);
        subscribed_ = true;
    }
}

void AlarmBotController::PostInitialize()
{
    if (!owner_)
    {
        return;
    }
    // AddToBrain takes the action over in either case, deleting it when there is no brain, so no
    // pointer is kept here.
    AddToBrain(owner_, new AlarmBotAIAction(owner_->GetId()));
    if (Voicebox* voice = owner_->GetComponent<Voicebox>(Voicebox::kTypeId))
    {
        voice->Play(kAlarmSound, false);
    }
}

void AlarmBotController::Uninitialize()
{
    if (core_ && subscribed_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnFullAlertEnd, this);
        core_->GetEvents().Unsubscribe(Events::kOnPlayerCaught, this);
    }
    subscribed_ = false;
}

void AlarmBotController::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Speed", Speed);
    SerializeField(serializer, "EasySpeed", EasySpeed);
}

// The core and the subscribed flag are left at their defaults on purpose: a copy that started with
// subscribed_ set would skip its own subscription in Initialize. The fleeing flag does carry over.
IComponent* AlarmBotController::Clone() const
{
    AlarmBotController* copy = new AlarmBotController();
    copy->SetSerialized(serialized_);
    copy->Speed = Speed;
    copy->EasySpeed = EasySpeed;
    copy->fleeing = fleeing;
    return copy;
}

void AlarmBotController::OnCollision(const Manifold* manifold)
{
    // Once the bot flees, touching the player no longer counts as a catch.
    if (!fleeing)
    {
        AttemptCatchOnContact(manifold);
    }
}

// Stopping the body is enough to hold a bot in mid-leg: the action sets a velocity only when it
// picks a leg, and the target tile is not reached while the bot stands still.
void AlarmBotController::OnPlayerCaught()
{
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        body->SetVelocity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

// A continue removes the bot at once, without the kOnAlarmBotDestroyed event that the action sends
// when a fleeing bot has left the level.
void AlarmBotController::OnLevelContinued()
{
    GameObjectManager* manager = GameObjectManager::GetInstance();
    if (manager && owner_)
    {
        manager->DestroyObject(owner_->GetId());
    }
}

} // namespace Morv

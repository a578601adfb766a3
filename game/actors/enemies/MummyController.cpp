/*
 * Translates engine events into the mummy's looks, sound and contacts, and leaves the choice of
 * state to the AI action it works with. That action is told what happened through small calls: a
 * wall sets its blocked flag, a continued level puts it back to wandering. Both calls are skipped
 * while there is no action. The voice pointer is looked up on Initialize and dropped on
 * Uninitialize.
 */
#include "game/actors/enemies/MummyController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/Manifold.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/MummyAiAction.h"
#include "game/flow/GameEvents.h"

#include <string>

using namespace Tamrik;

namespace Morv
{

namespace
{

// Standing, it is stunned.
const Patroller::Looks kLooks = {RequireFile("mummy-stun-left.anim"), RequireFile("mummy-stun-right.anim"),
                                 RequireFile("mummy-walk-left.anim"), RequireFile("mummy-walk-right.anim"),
                                 RequireFile("mummy-run-left.anim"),  RequireFile("mummy-run-right.anim")};
const char* const kMoanSound = RequireSound("mummy-moan");
const std::string& MoanSound()
{
    // Built on the first call and shared by later ones, so a moan does not make a new string.
    static const std::string moan(kMoanSound);
    return moan;
}


} // namespace

TAMRIK_DEFINE_BINDINGS(MummyController)

void MummyController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<MummyController>(table);
    table.Bind<MummyController>(Events::kOnNotGrounded, &MummyController::OnNotGrounded);
    table.Bind<MummyController>(Events::kOnCollision, &MummyController::OnCollision);
    table.Bind<MummyController>(Events::kOnPause, &MummyController::OnPause);
    table.Bind<MummyController>(Events::kOnLevelContinued, &MummyController::OnLevelContinued);
}

MummyController::~MummyController() = default;

void MummyController::Initialize(EngineCore* core)
{
    PatrolledBy::Initialize(core);
    voice = owner_ ? owner_->GetComponent<Voicebox>(Voicebox::kTypeId) : nullptr;
}

void MummyController::Uninitialize()
{
    PatrolledBy::Uninitialize();
    // Cleared so that a Moan after this point does nothing instead of reaching for an old
    // component.
    voice = nullptr;
}

void MummyController::Serialize(SerializerBase* serializer)
{
    SerializeSpeeds(serializer);
    SerializeField(serializer, "RunTime", RunTime);
    SerializeField(serializer, "StunnedTime", StunnedTime);
}

IComponent* MummyController::Clone() const
{
    MummyController* copy = new MummyController();
    CopyPatrollerTo(*copy);
    // The copy takes the settings only; voice is not carried over, as it points into this mummy's
    // own object.
    copy->RunTime = RunTime;
    copy->StunnedTime = StunnedTime;
    return copy;
}

void MummyController::ApplyMode()
{
    ShowMotion(kLooks);
}

void MummyController::Moan()
{
    // A moan that comes while a channel is still held is dropped, not queued.
    if (voice && !voice->HasChannels())
    {
        voice->Play(MoanSound(), false);
    }
}

void MummyController::OnLevelContinued()
{
    if (ai)
    {
        ai->Wander();
    }
}

void MummyController::OnNotGrounded()
{
    Fall(kFallGravity);
}

void MummyController::OnCollision(const Manifold* manifold)
{
    if (!manifold || !owner_)
    {
        return;
    }
    // Contact with another object ends here, so the tile value is read for tile contacts only.
    if (manifold->other)
    {
        AttemptCatchOnContact(manifold);
        return;
    }
    if (manifold->tileValue != CollisionTile::kSolid)
    {
        return;
    }
    if (MeetSolidTile(*manifold).wall && ai)
    {
        ai->SetBlocked();
    }
}

} // namespace Morv

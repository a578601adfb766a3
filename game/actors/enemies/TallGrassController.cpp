/*
 * Keeps the count of raptors in a patch of grass and moves them out and back in. Initialize reads
 * the settings and hands a watch to the brain; the watch calls Release, which queues a delayed
 * spawn action. The count drops only when OnObjectSpawned reports a real raptor, and rises again
 * through CountBack when one comes home. The watch's spawnPending, wait and lastRaptor are written
 * here and steer its next search. An empty patch holds its sprite still.
 */
#include "game/actors/enemies/TallGrassController.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/RaptorController.h"
#include "game/actors/enemies/SpawnRaptorAction.h"
#include "game/actors/enemies/TallGrassAiAction.h"
#include "game/flow/GameEvents.h"

#include <cstdlib>

using namespace Tamrik;

namespace Morv
{

namespace
{

const float kHomeDistanceSquared = 400.0f; // 20 pixels

// A random whole number of seconds below the range; a range under 1 adds nothing.
float RandomBelow(int range)
{
    // A range of 3 gives 0, 1 or 2; the check also keeps the remainder from dividing by zero.
    return range > 0 ? static_cast<float>(std::rand() % range) : 0.0f;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(TallGrassController)

void TallGrassController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<TallGrassController>(table);
    table.Bind<TallGrassController>(Events::kOnObjectSpawned, &TallGrassController::OnObjectSpawned);
    table.Bind<TallGrassController>(Events::kOnCollision, &TallGrassController::OnCollision);
    table.Bind<TallGrassController>(Events::kOnLevelContinued, &TallGrassController::OnLevelContinued);
    table.Bind<TallGrassController>(Events::kOnRaptorReturned, &TallGrassController::OnRaptorReturned);
}

TallGrassController::~TallGrassController() = default;

void TallGrassController::Initialize(EngineCore* core)
{
    core_ = core;
    const ComponentProperties properties(*this);
    properties.Read("num-raptors", NumRaptors);
    properties.Read("minimum-wait-time", MinWaitTime);
    properties.Read("wait-time-range", WaitTimeRange);
    properties.Read("minimum-raptor-spawn-delay", MinimumRaptorSpawnDelay);
    properties.Read("raptor-spawn-delay-range", RaptorSpawnDelayRange);
    properties.Read("raycast-range", RaycastRange);
    properties.Read("left-check", checkLeft_);
    properties.Read("right-check", checkRight_);
    // Handed over as the grass is made, ahead of what its components hand over later.
    if (owner_ && !watch)
    {
        // The watch takes the range and both sides by value, so the properties must be read before
        // it is made; later changes to these fields do not reach it.
        TallGrassAiAction* action =
            new TallGrassAiAction(owner_->GetId(), RaycastRange, checkLeft_, checkRight_);
        if (AddToBrain(owner_, action))
        {
            // The pointer is kept only if the brain took the action. Every use of watch therefore
            // checks for null.
            watch = action;
        }
    }
    SetStill(NumRaptors <= 0);
}

void TallGrassController::Uninitialize()
{
    // The brain deletes the watch with itself.
    watch = nullptr;
}

void TallGrassController::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "NumRaptors", NumRaptors);
    SerializeField(serializer, "MinWaitTime", MinWaitTime);
    SerializeField(serializer, "WaitTimeRange", WaitTimeRange);
    SerializeField(serializer, "MinimumRaptorSpawnDelay", MinimumRaptorSpawnDelay);
    SerializeField(serializer, "RaptorSpawnDelayRange", RaptorSpawnDelayRange);
    SerializeField(serializer, "RaycastRange", RaycastRange);
}

IComponent* TallGrassController::Clone() const
{
    // The watch and the generation are not copied. A clone starts with a null watch, which is what
    // lets its own Initialize make one for its own object.
    TallGrassController* copy = new TallGrassController();
    copy->SetSerialized(serialized_);
    copy->NumRaptors = NumRaptors;
    copy->MinWaitTime = MinWaitTime;
    copy->WaitTimeRange = WaitTimeRange;
    copy->MinimumRaptorSpawnDelay = MinimumRaptorSpawnDelay;
    copy->RaptorSpawnDelayRange = RaptorSpawnDelayRange;
    copy->RaycastRange = RaycastRange;
    return copy;
}

void TallGrassController::Release(int direction)
{
    if (NumRaptors <= 0 || !owner_)
    {
        return;
    }
    const Transform* transform = owner_->GetComponent<Transform>(Transform::kTypeId);
    if (!transform)
    {
        return;
    }
    const ZDepth* depth = owner_->GetComponent<ZDepth>(ZDepth::kTypeId);
    // With the default range of 2 and minimum of 0, the delay is 0 or 1 second.
    const float delay = RandomBelow(RaptorSpawnDelayRange) + MinimumRaptorSpawnDelay;
    // The spawn carries the current generation, so a continue during the delay can be told apart.
    // The count is left alone here, because the spawn may still fail.
    if (AddToBrain(owner_, new SpawnRaptorAction(owner_->GetId(), transform->GetPosition(), direction, delay,
                                                 (depth ? depth->GetValue() : 0.0f) - 0.1f, generation_)) &&
        watch)
    {
        watch->spawnPending = true;
    }
}

void TallGrassController::OnObjectSpawned(GSlotMapKey spawned)
{
    GameObject* object = GameObjectManager::Find(spawned);
    RaptorController* raptor =
        object ? object->GetComponent<RaptorController>(RaptorController::kTypeId) : nullptr;
    if (!raptor)
    {
        // Something other than a raptor, or an object already gone, counts as a failed release, so
        // the watch does not stay pending for good.
        OnReleaseFailed();
        return;
    }
    --NumRaptors;
    if (NumRaptors <= 0)
    {
        SetStill(true);
    }
    if (watch)
    {
        watch->spawnPending = false;
        // With the defaults of 3 and 1.5, the next search is held back 1.5, 2.5 or 3.5 seconds.
        watch->wait = RandomBelow(WaitTimeRange) + MinWaitTime;
        // The new raptor starts out touching its own patch; remembering its key keeps OnCollision
        // from taking it straight back in.
        watch->lastRaptor = spawned;
    }
    if (owner_)
    {
        raptor->spawner = owner_->GetId();
    }
}

void TallGrassController::OnReleaseFailed()
{
    // A failure that arrives when nothing is pending, such as after a continue has cleared the
    // flag, starts no new wait.
    if (watch && watch->spawnPending)
    {
        watch->spawnPending = false;
        watch->wait = RandomBelow(WaitTimeRange) + MinWaitTime;
    }
}

void TallGrassController::OnCollision(const Manifold* manifold)
{
    GameObject* other = GetContactObject(manifold);
    RaptorController* raptor =
        other ? other->GetComponent<RaptorController>(RaptorController::kTypeId) : nullptr;
    // A raptor already on its way out is not counted twice.
    if (!raptor || raptor->returned || !owner_)
    {
        return;
    }
    const Transform* mine = owner_->GetComponent<Transform>(Transform::kTypeId);
    const Transform* theirs = other->GetComponent<Transform>(Transform::kTypeId);
    if (!mine || !theirs)
    {
        return;
    }
    const float dx = mine->GetPosition().x - theirs->GetPosition().x;
    const float dy = mine->GetPosition().y - theirs->GetPosition().y;
    // Squared distances avoid a square root. Offsets of 12 and 16 give 144 + 256 = 400, which is
    // just too far; the raptor must be nearer than 20 pixels.
    if (dx * dx + dy * dy >= kHomeDistanceSquared || (watch && watch->lastRaptor == other->GetId()))
    {
        return;
    }
    // Marked before it is destroyed, so another contact with the same raptor cannot raise the
    // count a second time.
    raptor->returned = true;
    if (GameObjectManager* objects = GameObjectManager::GetInstance())
    {
        objects->DestroyObject(other);
    }
    CountBack();
}

void TallGrassController::OnLevelContinued()
{
    if (owner_)
    {
        if (Sprite* sprite = owner_->GetComponent<Sprite>(Sprite::kTypeId))
        {
            sprite->SetFrame(0);
        }
    }
    // A release still on its way is dropped, and the watch looks again.
    ++generation_;
    if (watch)
    {
        watch->spawnPending = false;
    }
}

void TallGrassController::OnRaptorReturned()
{
    CountBack();
}

void TallGrassController::CountBack()
{
    ++NumRaptors;
    // The count can start below zero from its property, so one return does not always make the
    // patch move again.
    if (NumRaptors > 0)
    {
        SetStill(false);
    }
}

void TallGrassController::SetStill(bool still)
{
    if (Sprite* sprite = owner_ ? owner_->GetComponent<Sprite>(Sprite::kTypeId) : nullptr)
    {
        // The watch reads this flag too: a paused sprite also silences the rustle.
        sprite->animationPaused = still;
    }
}

} // namespace Morv

/*
 * Counts down a delay and then releases one raptor for a patch of tall grass. The order matters:
 * the generation is compared before anything is created, then the raptor is given its depth, place
 * and facing, and the grass hears of it last, when it is fully set up. If the grass is gone, the
 * comparison and the reports are skipped and the raptor is still made.
 */
#include "game/actors/enemies/SpawnRaptorAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "game/actors/enemies/RaptorController.h"
#include "game/actors/enemies/TallGrassController.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

const char* const SpawnRaptorAction::kRaptorPrototype = RequireFile("raptor.gobj");

SpawnRaptorAction::SpawnRaptorAction(const GSlotMapKey& grass, const Vector3& position, int direction,
                                     float delay, float depth, int generation)
    : GameAction(grass), position(position), direction(direction), delay(delay), depth(depth),
      generation_(generation)
{
}

int SpawnRaptorAction::Update(float dt)
{
    // A delay of 0.05 with steps of 0.02 goes to 0.03, 0.01 and -0.01, so the release comes on the
    // third update.
    delay -= dt;
    if (delay > 0.0f)
    {
        return kContinue;
    }
    GameObject* grass = GameObjectManager::Find(owner_);
    TallGrassController* controller =
        grass ? grass->GetComponent<TallGrassController>(TallGrassController::kTypeId) : nullptr;
    // A continue since the decision calls the release off.
    if (controller && controller->GetGeneration() != generation_)
    {
        return kFinished;
    }
    GameObjectManager* objects = GameObjectManager::GetInstance();
    GameObject* raptor = objects ? objects->CreateObject(kRaptorPrototype, true) : nullptr;
    if (!raptor)
    {
        if (controller)
        {
            // The grass gets no spawn event in this case, so the failure is reported to it
            // instead.
            controller->OnReleaseFailed();
        }
        return kFinished;
    }
    if (ZDepth* z = raptor->GetComponent<ZDepth>(ZDepth::kTypeId))
    {
        z->SetValue(depth); // announced around the change
    }
    if (Transform* transform = raptor->GetComponent<Transform>(Transform::kTypeId))
    {
        transform->SetPosition(Vector3(position.x, position.y, position.z, 1.0f));
    }
    if (RaptorController* controlled = raptor->GetComponent<RaptorController>(RaptorController::kTypeId))
    {
        // Zero counts as right. The look has to follow, because the run velocity is derived from
        // facing too.
        controlled->facing = direction < 0 ? -1 : 1;
        controlled->ApplyAnimation();
    }
    if (grass)
    {
        grass->Invoke(Events::kOnObjectSpawned, ReusedArgs{Variant(raptor->GetId())});
    }
    return kFinished;
}

} // namespace Morv

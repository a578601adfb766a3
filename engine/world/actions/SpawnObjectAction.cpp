/*
 * Counts a delay down, then creates the object and finishes in the same step. Depth, position and
 * sound are set first and the owner is told last, so its handler finds the object already in
 * place. A missing component skips just its own part.
 */
#include "engine/world/actions/SpawnObjectAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/actions/ActionSupport.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"

namespace Tamrik
{

const char* const SpawnObjectAction::kPrototype = RequireFile("lavaball.gobj");

SpawnObjectAction::SpawnObjectAction(const Vector3& position, float delay, float depth, const std::string& sound,
                                     const GSlotMapKey& owner)
    : GameAction(owner), position_(position), delay_(delay), depth_(depth), sound_(sound)
{
}

int SpawnObjectAction::Update(float dt)
{
    delay_ -= dt;
    // The step's time is already subtracted here, so a delay of 0 spawns in the first step.
    if (delay_ > 0.0f)
    {
        return kContinue;
    }
    GameObjectManager* objects = GameObjectManager::GetInstance();
    // Cloned, named after its prototype and initialised (every system has heard of it).
    GameObject* spawned = objects ? objects->CreateObject(kPrototype, true) : nullptr;
    if (!spawned)
    {
        return kFinished;
    }
    if (ZDepth* depth = spawned->GetComponent<ZDepth>(ZDepth::kTypeId))
    {
        depth->SetValue(depth_); // announced around the change
    }
    if (Transform* transform = FindActionTransform(spawned))
    {
        PlaceObject(*transform, position_.x, position_.y, position_.z);
    }
    if (!sound_.empty())
    {
        if (Voicebox* voice = spawned->GetComponent<Voicebox>(Voicebox::kTypeId))
        {
            voice->Play(sound_, false);
        }
    }
    // The owner's handle is looked up only now, after the delay, so the owner may be gone; the
    // spawned object stays either way.
    if (GameObject* owner = FindActionObject(owner_))
    {
        owner->Invoke(Events::kOnObjectSpawned, ReusedArgs{Variant(spawned->GetId())});
    }
    return kFinished;
}

} // namespace Tamrik

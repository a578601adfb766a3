/*
 * Decides, update by update, whether a patch of grass should let a raptor out. It plays the rustle
 * first, then stops early while a wait runs or a release is pending, and only then searches the
 * enabled sides for the player. The controller does the releasing and answers by setting
 * spawnPending, wait and lastRaptor here, so the two share that state.
 */
#include "game/actors/enemies/TallGrassAiAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/TallGrassController.h"

#include <vector>

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kRustleSound = RequireSound("grassrustle");

} // namespace

TallGrassAiAction::TallGrassAiAction(const GSlotMapKey& grass, float range, bool checkLeft, bool checkRight)
    : GameAction(grass), range(range), checkLeft(checkLeft), checkRight(checkRight)
{
}

int TallGrassAiAction::Update(float dt)
{
    GameObject* grass = GameObjectManager::Find(owner_);
    if (!grass)
    {
        return kFinished;
    }
    const Sprite* sprite = grass->GetComponent<Sprite>(Sprite::kTypeId);
    Voicebox* voice = grass->GetComponent<Voicebox>(Voicebox::kTypeId);
    // The rustle goes with animation frame 1. Frame 1 can last several updates, so a voice that
    // still has channels is not started again, and a patch with a paused sprite stays silent.
    if (sprite && voice && sprite->GetFrame() == 1 && !sprite->animationPaused && !voice->HasChannels())
    {
        voice->Play(kRustleSound, false);
    }
    if (wait > 0.0f)
    {
        wait -= dt;
        return kContinue;
    }
    // Without the pending check, a player who stays in view would cause another release on every
    // update until the first raptor appeared.
    if (spawnPending || (!checkLeft && !checkRight))
    {
        return kContinue;
    }
    // A new search ends the last raptor's exemption: from here on the controller may take it back
    // in on contact.
    lastRaptor = GSlotMapKey();

    const TileCollider* collider = grass->GetComponent<TileCollider>(TileCollider::kTypeId);
    const Transform* transform = grass->GetComponent<Transform>(Transform::kTypeId);
    TallGrassController* controller = grass->GetComponent<TallGrassController>(TallGrassController::kTypeId);
    if (!collider || !transform || !controller)
    {
        return kContinue;
    }
    const Vector3 at = transform->GetPosition();
    ColliderScratch scratch;
    std::vector<TileCollider*>& found = scratch.list;
    if (checkRight)
    {
        TileCollision::QueryColliders(collider, Vector3(at.x + range, at.y, at.z), found);
    }
    if (checkLeft)
    {
        TileCollision::QueryColliders(collider, Vector3(at.x - range, at.y, at.z), found);
    }
    GameObject* player = nullptr;
    for (TileCollider* other : found)
    {
        GameObject* owner = other ? other->GetParent() : nullptr;
        if (owner && owner->GetComponent(kCharacterControllerTypeId))
        {
            player = owner;
            break;
        }
    }
    const Transform* playerTransform = player ? player->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    if (!playerTransform)
    {
        return kContinue;
    }
    const Vector3 seen = playerTransform->GetPosition();
    if (!TileCollision::HasLineOfSight(seen, at))
    {
        return kContinue;
    }
    // With the grass at x 100 and the player at 60 the difference is 40, so the raptor goes left.
    // An equal x counts as the right side.
    if (at.x - seen.x > 0.0f && checkLeft)
    {
        controller->Release(-1);
    }
    else if (checkRight)
    {
        controller->Release(1);
    }
    return kContinue;
}

} // namespace Morv

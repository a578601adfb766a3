/*
 * Sends an eyeball across the view when the trigger fires and the cooldown has run out. The
 * eyeball starts beyond a random side edge of the camera at the player's height, flies toward the
 * opposite side, and is given its base height, collision flags, depth and look here. The cooldown
 * is shared with EyeballSpawnerAIAction: this code sets it, and the action lowers it each frame.
 */
#include "game/actors/enemies/EyeballSpawnerController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/EyeballController.h"
#include "game/actors/enemies/EyeballSpawnerAIAction.h"
#include "game/flow/GameEvents.h"

#include <cstdlib>

namespace Morv
{

using namespace Tamrik;

namespace
{

const char* const kLookLeft = RequireFile("eyeball-left.anim");
const char* const kLookRight = RequireFile("eyeball-right.anim");
// The rest after sending an eyeball, in whole milliseconds: from 1 s up to 7 s.
const int kRestShortestMs = 1000;
// The remainder runs from 0 to 5999, so the rest is 1000 to 6999 ms: 7 s itself is never reached.
const int kRestRangeMs = 6000;
const float kMsPerSecond = 1000.0f;

} // namespace

const char* const EyeballSpawnerController::kEyeballPrototype = RequireFile("eyeball.gobj");

TAMRIK_DEFINE_BINDINGS(EyeballSpawnerController)

void EyeballSpawnerController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<EyeballSpawnerController>(table);
    table.Bind<EyeballSpawnerController>(Events::kOnTriggerTriggered,
                                         &EyeballSpawnerController::OnTriggerTriggered);
}

EyeballSpawnerController::~EyeballSpawnerController() = default;

void EyeballSpawnerController::PostInitialize()
{
    if (owner_)
    {
        // Without this action nothing in the spawner lowers the cooldown, and it would send one
        // eyeball and then stay at rest.
        AddToBrain(owner_, new EyeballSpawnerAIAction(owner_->GetId()));
    }
}

IComponent* EyeballSpawnerController::Clone() const
{
    EyeballSpawnerController* copy = new EyeballSpawnerController();
    copy->serialized_ = serialized_;
    // A clone of a resting spawner starts with the same rest still to run.
    copy->cooldown = cooldown;
    return copy;
}

void EyeballSpawnerController::OnTriggerTriggered()
{
    if (cooldown > 0.0f)
    {
        return;
    }
    // Without a player there is no height to fly at: nothing is sent and the spawner stays ready.
    const GameObject* player = FindPlayer();
    const Transform* playerTransform = player ? player->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    GameObjectManager* objects = GameObjectManager::GetInstance();
    if (!playerTransform || !objects)
    {
        return;
    }
    // Set before the eyeball is made, so a failed creation also costs a rest and is not tried
    // again at the next trigger. For example, a remainder of 2500 gives 3500 ms, or 3.5 s.
    cooldown = static_cast<float>(std::rand() % kRestRangeMs + kRestShortestMs) / kMsPerSecond;
    GameObject* eyeball = objects->CreateObject(kEyeballPrototype, true);
    if (!eyeball)
    {
        return;
    }
    const float playerY = playerTransform->GetPosition().y;

    float cx = 0.0f;
    float cz = 0.0f;
    float width = 0.0f;
    // With no camera, the centre and width stay zero and the eyeball starts kEdgeMargin to one
    // side of x = 0.
    const Camera* camera = Graphics::GetInstance() ? Graphics::GetInstance()->GetCamera() : nullptr;
    if (camera)
    {
        width = static_cast<float>(camera->Width);
        const GameObject* view = camera->GetParent();
        if (const Transform* at = view ? view->GetComponent<Transform>(Transform::kTypeId) : nullptr)
        {
            cx = at->GetPosition().x;
            cz = at->GetPosition().z;
        }
    }
    // 1 starts the eyeball on the right of the view, -1 on the left. The velocity and the fallback
    // look below both derive from this sign.
    const float side = (std::rand() % 2 != 0) ? -1.0f : 1.0f;

    if (Transform* transform = eyeball->GetComponent<Transform>(Transform::kTypeId))
    {
        // Half the width reaches the edge, and the margin goes beyond it. With the camera at x =
        // 400 and a width of 640, the right start is 720 plus kEdgeMargin and the left one 80
        // minus it.
        transform->SetPosition(Vector3(cx + side * (width / 2.0f + kEdgeMargin), playerY, cz, 1.0f));
    }
    if (EyeballController* controller = eyeball->GetComponent<EyeballController>(EyeballController::kTypeId))
    {
        // The action reads this each frame and not in its constructor, so setting it after
        // CreateObject still works. Left at zero, the wave would run around y = 0 instead of the
        // player's height.
        controller->baseHeight = playerY;
    }
    RigidBody* body = eyeball->GetComponent<RigidBody>(RigidBody::kTypeId);
    if (body)
    {
        // The sign is the reverse of the side, so the eyeball heads into the view: from the right
        // it gets -kSpeed, from the left +kSpeed.
        body->SetVelocity(Vector3(side * -kSpeed, 0.0f, 0.0f, 0.0f));
    }
    if (TileCollider* collider = eyeball->GetComponent<TileCollider>(TileCollider::kTypeId))
    {
        // Both flags are set on each eyeball sent, whatever its prototype holds.
        collider->StaticGhost = true;
        collider->Ghost = true;
    }
    const ZDepth* ownDepth = owner_ ? owner_->GetComponent<ZDepth>(ZDepth::kTypeId) : nullptr;
    ZDepth* depth = eyeball->GetComponent<ZDepth>(ZDepth::kTypeId);
    // The eyeball takes the spawner's depth only when both have one; otherwise it keeps its own.
    if (ownDepth && depth)
    {
        depth->SetValue(ownDepth->GetValue());
    }
    if (Sprite* sprite = eyeball->GetComponent<Sprite>(Sprite::kTypeId))
    {
        // Read back from the body, so this must come after SetVelocity. Without a body the side
        // decides: a start on the right faces left.
        const bool left = body ? body->GetVelocity().x < 0.0f : side > 0.0f;
        // If the animation cannot be had, the sprite keeps the one it was created with.
        if (Animation* animation = RenderResources::GetAnimation(left ? kLookLeft : kLookRight))
        {
            sprite->SetAnimation(animation);
        }
    }
}

} // namespace Morv

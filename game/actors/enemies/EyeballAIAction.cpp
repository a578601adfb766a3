/*
 * Sets an eyeball's height from its x position each frame and leaves x to whatever moves the body.
 * The constructor looks up the transform and controller once; Update first checks by key that the
 * object still exists, and only then uses those pointers.
 */
#include "game/actors/enemies/EyeballAIAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EyeballController.h"

#include <cmath>

namespace Morv
{

using namespace Tamrik;

EyeballAIAction::EyeballAIAction(const GSlotMapKey& owner) : GameAction(owner)
{
    if (GameObject* eyeball = GameObjectManager::Find(owner))
    {
        transform_ = eyeball->GetComponent<Transform>(Transform::kTypeId);
        controller_ = eyeball->GetComponent<EyeballController>(EyeballController::kTypeId);
    }
}

int EyeballAIAction::Update(float)
{
    GameObject* eyeball = GameObjectManager::Find(owner_);
    if (!eyeball)
    {
        return kFinished;
    }
    if (!transform_ || !controller_)
    {
        return kContinue;
    }
    const Vector3 p = transform_->GetPosition();
    const GameObject* player = FindPlayer();
    const Transform* playerTransform = player ? player->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    // Only the vertical gap counts, and it must exceed the limit: 500 apart stays, 501 goes. With
    // no player found, the eyeball flies on.
    if (playerTransform && std::fabs(playerTransform->GetPosition().y - p.y) > kMaxPlayerDistance)
    {
        GameObjectManager* objects = GameObjectManager::GetInstance();
        if (objects && eyeball->IsAlive())
        {
            objects->DestroyObject(owner_);
        }
    }
    // The wave follows x, not time, so an eyeball that stops sideways also stops bobbing. With a
    // base of 100, x = 0 gives 100 and x near 31.4 gives sin(1.57), about 1, so 124. A full wave
    // takes about 126 units of x.
    transform_->SetPosition(
        Vector3(p.x, controller_->baseHeight + kAmplitude * std::sin(p.x / kWaveScale), p.z, 1.0f));
    return kContinue;
}

} // namespace Morv

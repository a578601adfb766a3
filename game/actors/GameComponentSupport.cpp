/*
 * Helpers that game components share: reading settings from the owner's properties, finding the
 * player, judging contacts, showing sprites and handing actions to a brain. ComponentProperties
 * fetches the owner's PropertiesComponent once, on construction, and its reads go through that
 * pointer, so a reader should not be kept longer than the owner's component lives. The contact,
 * sprite and brain helpers accept a null object, sprite or manifold.
 */
#include "game/actors/GameComponentSupport.h"

#include "engine/core/Brain.h"
#include "engine/core/GameAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/RenderableSprite.h"
#include "engine/world/render/Sprite.h"

namespace Morv
{

using namespace Tamrik;

ComponentProperties::ComponentProperties(const IComponent& component)
    : ComponentProperties(component.GetParent())
{
}

ComponentProperties::ComponentProperties(const GameObject* owner)
{
    if (owner)
    {
        properties_ = owner->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId);
    }
}

// The result tells whether the properties gave a value; an owner without properties gives false,
// as in the other overloads.
bool ComponentProperties::Read(const std::string& key, int& field) const
{
    return properties_ && properties_->TryGetInt(key, field);
}

bool ComponentProperties::Read(const std::string& key, float& field) const
{
    return properties_ && properties_->TryGetFloat(key, field);
}

bool ComponentProperties::Read(const std::string& key, bool& field) const
{
    return properties_ && properties_->TryGetBool(key, field);
}

bool ComponentProperties::Read(const std::string& key, std::string& field) const
{
    return properties_ && properties_->TryGetString(key, field);
}

// The fallback applies only when the owner has properties and the key yields no value. With field
// at 5 and fallback 3, a missing key gives 3, but an owner without any properties leaves the 5.
// The other overloads follow the same rule.
void ComponentProperties::ReadOr(const std::string& key, int& field, int fallback) const
{
    if (properties_ && !properties_->TryGetInt(key, field))
    {
        field = fallback;
    }
}

void ComponentProperties::ReadOr(const std::string& key, float& field, float fallback) const
{
    if (properties_ && !properties_->TryGetFloat(key, field))
    {
        field = fallback;
    }
}

void ComponentProperties::ReadOr(const std::string& key, bool& field, bool fallback) const
{
    if (properties_ && !properties_->TryGetBool(key, field))
    {
        field = fallback;
    }
}

void ComponentProperties::ReadOr(const std::string& key, std::string& field, const std::string& fallback) const
{
    if (properties_ && !properties_->TryGetString(key, field))
    {
        field = fallback;
    }
}

// Tests the field itself and not whether a read succeeded, so it also works where ReadOr left the
// field alone.
void FallbackIfEmpty(std::string& field, const std::string& fallback)
{
    if (field.empty())
    {
        field = fallback;
    }
}

GameObject* FindPlayer()
{
    GameObjectManager* manager = GameObjectManager::GetInstance();
    return manager ? FindPlayer(*manager) : nullptr;
}

GameObject* FindPlayer(const GameObjectManager& manager)
{
    // Asked by every eyeball every frame: no list.
    return manager.FindFirstWithComponent(kCharacterControllerTypeId);
}

GameObject* GetContactObject(const Manifold* manifold)
{
    if (!manifold || !manifold->other)
    {
        return nullptr;
    }
    return manifold->other->GetParent();
}

GameObject* GetContactObjectNamed(const Manifold* manifold, const std::string& name, bool ignoreGhosts)
{
    GameObject* other = GetContactObject(manifold);
    if (!other || other->GetName() != name)
    {
        return nullptr;
    }
    // The manifold and its other collider can be used without a test, since GetContactObject
    // returns an object only when both are set.
    if (ignoreGhosts && manifold->other->Ghost)
    {
        return nullptr;
    }
    return other;
}

void ShowSprite(Sprite* sprite, bool visible)
{
    if (!sprite)
    {
        return;
    }
    sprite->Visible = visible;
    // A sprite may have no renderable, in which case only its own flag records the choice.
    if (RenderableSprite* renderable = sprite->GetRenderable())
    {
        renderable->SetVisible(visible);
    }
}

// Takes over the action in either case: the brain gets it, or it is deleted here. After a false
// the caller must not touch the pointer again.
bool AddToBrain(GameObject* object, GameAction* action)
{
    Brain* brain = object ? object->GetComponent<Brain>(Brain::kTypeId) : nullptr;
    if (!brain)
    {
        delete action;
        return false;
    }
    brain->GetActions().Add(action);
    return true;
}

// Goes by the object's name, whereas FindPlayer goes by the character controller component.
GameObject* GetContactPlayer(const Manifold* manifold, bool ignoreGhosts)
{
    return GetContactObjectNamed(manifold, kPlayerObjectName, ignoreGhosts);
}

} // namespace Morv

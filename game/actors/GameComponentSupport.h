#pragma once

#include "engine/core/TypeId.h"
#include "game/flow/PlayerCharacter.h"

#include <string>

namespace Tamrik
{
class GameAction;
class GameObject;
class GameObjectManager;
class IComponent;
class PropertiesComponent;
class Sprite;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

// Reads a component's settings from the per-tile properties of its placed object, over the
// constructor's defaults and the prototype's values. Without a PropertiesComponent on the
// owner nothing is read and no fall-back is written.
class ComponentProperties
{
public:
    explicit ComponentProperties(const Tamrik::IComponent& component);
    explicit ComponentProperties(const Tamrik::GameObject* owner);

    bool IsPresent() const { return properties_ != nullptr; }
    const Tamrik::PropertiesComponent* Get() const { return properties_; }

    // An absent key leaves the field unchanged (for a string, an empty value too); answers
    // whether the field was written.
    bool Read(const std::string& key, int& field) const;
    bool Read(const std::string& key, float& field) const;
    bool Read(const std::string& key, bool& field) const;
    bool Read(const std::string& key, std::string& field) const;

    // As Read, but an absent key writes the fall-back, even over a prototype value.
    void ReadOr(const std::string& key, int& field, int fallback) const;
    void ReadOr(const std::string& key, float& field, float fallback) const;
    void ReadOr(const std::string& key, bool& field, bool fallback) const;
    void ReadOr(const std::string& key, std::string& field, const std::string& fallback) const;

private:
    const Tamrik::PropertiesComponent* properties_ = nullptr;
};

// Writes the fall-back into a string setting still empty after reading.
void FallbackIfEmpty(std::string& field, const std::string& fallback);

// The first object, in the object manager's order, with a CharacterController; null when
// there is none or no manager.
Tamrik::GameObject* FindPlayer();
Tamrik::GameObject* FindPlayer(const Tamrik::GameObjectManager& manager);

// Hands the action to the brain of the object, or deletes it when the object has none.
// Answers whether the brain took it. A brain runs its actions in the order they came: what
// a component hands over in Initialize runs ahead of what any hands over in PostInitialize.
bool AddToBrain(Tamrik::GameObject* object, Tamrik::GameAction* action);

// Shows or hides a sprite and what draws it at once (a sprite's flag alone is read only when
// it is filed for drawing again). Nothing for none.
void ShowSprite(Tamrik::Sprite* sprite, bool visible);

// The owner of the other collider of a contact; null for a tile contact or no manifold.
Tamrik::GameObject* GetContactObject(const Tamrik::Manifold* manifold);
// That owner when it has this name; with ignoreGhosts a ghost collider does not count.
Tamrik::GameObject* GetContactObjectNamed(const Tamrik::Manifold* manifold, const std::string& name,
                                          bool ignoreGhosts = false);
// The player touched by this contact, or null.
Tamrik::GameObject* GetContactPlayer(const Tamrik::Manifold* manifold, bool ignoreGhosts = false);

} // namespace Morv

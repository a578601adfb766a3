#pragma once

#include "engine/core/Vector3.h"

#include <vector>

namespace Tamrik
{
class ActionList;
class GameAction;
class GameObject;
class TileCollider;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

// The object that owns a collider when that object is the player, else null.
Tamrik::GameObject* PlayerOwnerOf(const Tamrik::TileCollider* collider);

// The enemies' contact rule: a contact with the player's collider asks the player to be
// caught. Answers whether it asked.
bool AttemptCatchOnContact(const Tamrik::Manifold* manifold);

// The first collider owned by the player among those met from the collider's position
// toward each of the points, searched in order; null when none.
Tamrik::TileCollider* FindPlayerToward(const Tamrik::TileCollider* collider,
                                       const std::vector<Tamrik::Vector3>& points);

// Hands the action to the brain of the object, or deletes it when the object has none.
// Answers whether the brain took it.
bool AddToBrain(Tamrik::GameObject* object, Tamrik::GameAction* action);

} // namespace Morv

#pragma once

#include "engine/core/Vector3.h"

#include <initializer_list>
#include <vector>

namespace Tamrik
{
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

// A list for collider searches that keeps its room from one use to the next, so the
// enemies' searches allocate nothing once warm. Nested uses each get a list of their own.
class ColliderScratch
{
public:
    ColliderScratch();
    ~ColliderScratch();
    ColliderScratch(const ColliderScratch&) = delete;
    ColliderScratch& operator=(const ColliderScratch&) = delete;

    std::vector<Tamrik::TileCollider*> list;
};

// The first collider owned by the player among those met from the collider's position
// toward each of the points, searched in order; null when none.
Tamrik::TileCollider* FindPlayerToward(const Tamrik::TileCollider* collider,
                                       std::initializer_list<Tamrik::Vector3> points);

} // namespace Morv

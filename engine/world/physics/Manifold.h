#pragma once

#include "engine/core/Vector3.h"

namespace Tamrik
{

class TileCollider;

// One contact as tile collision delivers it with "OnCollision"; valid only during the call.
struct Manifold
{
    bool colliding = false;
    Vector3 normal;           // from the other party toward the receiver; z and w 0
    float penetration = 0.0f; // overlap along the normal
    int tileValue = 0;        // the tile's value; 0 for a contact between colliders
    TileCollider* self = nullptr;
    TileCollider* other = nullptr; // none for a tile contact
};

} // namespace Tamrik

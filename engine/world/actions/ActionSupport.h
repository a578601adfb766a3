#pragma once

#include "engine/core/GSlotMapKey.h"

namespace Tamrik
{

class GameObject;
class Transform;
class Vector3;

// Shared by the engine's actions, which look their objects up afresh at every step.

// The object a handle names, or null without an object manager or for a stale handle.
GameObject* FindActionObject(const GSlotMapKey& key);
// Its Transform, or null.
Transform* FindActionTransform(GameObject* object);
// Previous position := position; position := (x, y, z, 1); the matrix is marked dirty.
void PlaceObject(Transform& transform, float x, float y, float z);

} // namespace Tamrik

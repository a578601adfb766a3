#pragma once

// The names of the events the world's systems, components and actions raise or listen
// for, with their argument lists (the core's are in engine/core/CoreEvents.h).
namespace Tamrik
{
namespace Events
{

// Drawing.
constexpr const char* kOnBuffersFlipping = "OnBuffersFlipping";
constexpr const char* kOnDeviceLost = "OnDeviceLost";
constexpr const char* kOnAnimationFinish = "OnAnimationFinish"; // none; to the sprite's owner
constexpr const char* kOnZDepthChanging = "OnZDepthChanging";   // none; to the owner
constexpr const char* kOnZDepthChanged = "OnZDepthChanged";     // none; to the owner

// Tiles, physics and collision.
constexpr const char* kOnTileMapLoaded = "OnTileMapLoaded";     // none
constexpr const char* kOnTileMapUnloaded = "OnTileMapUnloaded"; // none
constexpr const char* kOnSuspendPhysics = "OnSuspendPhysics";
constexpr const char* kOnCollision = "OnCollision";         // const Manifold*
constexpr const char* kOnSwitchFlipped = "OnSwitchFlipped"; // GSlotMapKey source, bool state

// Components and actions.
constexpr const char* kOnHealthDepleted = "OnHealthDepleted";
constexpr const char* kOnObjectSpawned = "OnObjectSpawned"; // GSlotMapKey spawned
constexpr const char* kOnTimerComplete = "OnTimerComplete";
constexpr const char* kOnTriggerTriggered = "OnTriggerTriggered";           // none
constexpr const char* kOnActionRemove = "OnActionRemove";                   // int request id
constexpr const char* kOnSeekActionTileReached = "OnSeekActionTileReached"; // int request id

} // namespace Events
} // namespace Tamrik

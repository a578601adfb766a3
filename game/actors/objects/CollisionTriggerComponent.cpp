/*
 * Turns player contacts into a named event on the trigger's own object. OnCollision uses a
 * stopwatch to tell a new touch from a continued one and calls Fire for a new one, while OnPause
 * restarts the measured interval. OnLevelLoaded stretches the collider over a rectangle counted in
 * tiles and moves the object to its centre.
 */
#include "game/actors/objects/CollisionTriggerComponent.h"

#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/objects/LevelTiles.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

namespace
{
const char* const kEventNameKey = "collision-trigger-event-name";
const char* const kCanResetKey = "collision-trigger-can-reset";
const char* const kWidthKey = "collision-trigger-width";
const char* const kHeightKey = "collision-trigger-height";
const char* const kDuplicateKey = "collision-trigger-duplicate";
} // namespace

TAMRIK_DEFINE_BINDINGS(CollisionTriggerComponent)

void CollisionTriggerComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<CollisionTriggerComponent>(table);
    table.Bind<CollisionTriggerComponent>(Events::kOnCollision, &CollisionTriggerComponent::OnCollision);
    table.Bind<CollisionTriggerComponent>(Events::kOnPause, &CollisionTriggerComponent::OnPause);
    table.Bind<CollisionTriggerComponent>(Events::kOnLevelLoaded, &CollisionTriggerComponent::OnLevelLoaded);
}

CollisionTriggerComponent::CollisionTriggerComponent() : stopwatch_(new HiResTimer()) {}

// A null stopwatch is replaced, because OnCollision and OnPause use stopwatch_ without checking
// it.
CollisionTriggerComponent::CollisionTriggerComponent(std::unique_ptr<HiResTimer> stopwatch)
    : stopwatch_(stopwatch ? std::move(stopwatch) : std::unique_ptr<HiResTimer>(new HiResTimer()))
{
}

CollisionTriggerComponent::~CollisionTriggerComponent() = default;

void CollisionTriggerComponent::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_)
    {
        // Pause changes arrive through the core's event table, so this needs the matching
        // Unsubscribe in Uninitialize.
        core_->GetEvents().Subscribe(Events::kOnPause, this);
    }
    const PropertiesComponent* properties =
        owner_ ? owner_->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId) : nullptr;
    if (!properties)
    {
        return;
    }
    properties->TryGetString(kEventNameKey, eventName);
    properties->TryGetBool(kCanResetKey, canReset);
    properties->TryGetInt(kWidthKey, width);
    properties->TryGetInt(kHeightKey, height);
    properties->TryGetBool(kDuplicateKey, duplicate);
}

void CollisionTriggerComponent::Uninitialize()
{
    if (core_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
    }
}

void CollisionTriggerComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, kEventNameKey, eventName);
    SerializeField(serializer, kCanResetKey, canReset);
    SerializeField(serializer, kWidthKey, width);
    SerializeField(serializer, kHeightKey, height);
    SerializeField(serializer, kDuplicateKey, duplicate);
}

IComponent* CollisionTriggerComponent::Clone() const
{
    // The unique_ptr stopwatch rules out a memberwise copy, so the fields are copied by hand and a
    // new field must be added here as well. The copy measures with its own stopwatch.
    CollisionTriggerComponent* copy = new CollisionTriggerComponent();
    copy->serialized_ = serialized_;
    copy->eventName = eventName;
    copy->canReset = canReset;
    copy->width = width;
    copy->height = height;
    copy->duplicate = duplicate;
    copy->touching_ = touching_;
    copy->core_ = core_;
    return copy;
}

void CollisionTriggerComponent::OnCollision(const Manifold* manifold)
{
    if (!GetContactPlayer(manifold, true))
    {
        return;
    }
    // This path fires on every player contact and leaves the stopwatch and touching_ alone.
    if (duplicate)
    {
        Fire();
        return;
    }
    // Ticks on ignored contacts too, so the gap runs from the latest contact and not from the one
    // that fired.
    stopwatch_->Tick();
    // The time out of the trigger is the gap less the frame that brought this contact, so a
    // player standing in it through frames longer than the gap touches it once.
    const float frame = core_ ? core_->GetTimer().GetDeltaSeconds() : 0.0f;
    // With 0.016 s frames, steady contact gives 0.016 - 0.016 = 0, which is the same touch. Coming
    // back after 0.5 s gives 0.484, above 0.1, and fires again. The first contact fires whatever
    // the stopwatch says, since touching_ is still false.
    if (touching_ && stopwatch_->GetDeltaSeconds() - frame <= kTouchGap)
    {
        return;
    }
    touching_ = true;
    Fire();
}

// The flag is ignored because pausing and resuming both restart the interval. touching_ is kept,
// so a player still inside after a pause does not fire again.
void CollisionTriggerComponent::OnPause(bool /*paused*/)
{
    // The paused time is no gap between contacts.
    stopwatch_->Tick();
}

void CollisionTriggerComponent::OnLevelLoaded()
{
    // A zero in either size keeps the collider and position as they were placed.
    if (width == 0 || height == 0 || !owner_)
    {
        return;
    }
    const int tile = FirstCollisionTileWidth();
    if (tile <= 0)
    {
        return;
    }
    const float w = static_cast<float>(width) * static_cast<float>(tile);
    const float h = static_cast<float>(height) * static_cast<float>(tile);
    if (TileCollider* collider = owner_->GetComponent<TileCollider>(TileCollider::kTypeId))
    {
        // Extents are half sizes: 3 by 2 tiles of 16 make 48 by 32, so the extents are 24 and 16.
        collider->extents = Vector3(w / 2.0f, h / 2.0f, 0.0f, 0.0f);
    }
    Transform* transform = owner_->GetComponent<Transform>(Transform::kTypeId);
    if (!transform)
    {
        return;
    }
    // The shift is relative to the current position, so a second run would move the object again.
    // For 3 by 2 tiles of 16 it is 16 right and 8 down, which keeps the left and top edges on
    // those of the placed tile.
    const Vector3 old = transform->GetPosition();
    // Grows right and down from the tile the object was placed on.
    const Vector3 moved(old.x + (w - static_cast<float>(tile)) / 2.0f, old.y + (h - static_cast<float>(tile)) / 2.0f,
                        old.z, 1.0f);
    transform->SetPosition(moved);
    // The saved position has to follow the move, or it would still name the tile of placement. It
    // keeps the old w, while the transform gets 1.
    TileSystem::SetSavedPosition(owner_->GetId(), Vector3(moved.x, moved.y, moved.z, old.w));
}

void CollisionTriggerComponent::Fire()
{
    // Invokes the event on the owner alone, so it is components on the same object that answer it.
    if (owner_)
    {
        owner_->Invoke(eventName.c_str());
    }
}

} // namespace Morv

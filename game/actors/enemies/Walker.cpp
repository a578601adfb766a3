/*
 * Holds the steps that walking enemies build their behaviour from. Listen and StopListening pair
 * up around a walker's life, and HandOver gives its actions to the brain and keeps the move
 * pointer. Fall and MeetSolidTile switch gravity on and off and keep grounded in step with it.
 * ShowMotion turns facing and motion into an animation and a signed speed for that move.
 */
#include "game/actors/enemies/Walker.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/GameComponentSupport.h"

using namespace Tamrik;

namespace Morv
{

void Walker::Listen(EngineCore* core, std::initializer_list<const char*> events)
{
    core_ = core;
    // A second call while already listening subscribes nothing, so no event reaches the walker
    // twice.
    if (core_ && listened_.empty())
    {
        for (const char* event : events)
        {
            core_->GetEvents().Subscribe(event, this);
        }
        // Only the pointers are kept, not the text, so the event names must outlive the walker.
        listened_.assign(events.begin(), events.end());
    }
}

void Walker::StopListening()
{
    if (core_)
    {
        for (const char* event : listened_)
        {
            core_->GetEvents().Unsubscribe(event, this);
        }
    }
    listened_.clear();
}

bool Walker::HandOver(GameAction* behaviour, MoveAction* moveAction)
{
    const bool taken = AddToBrain(owner_, behaviour);
    // The result speaks for the behaviour alone. A move that is absent or refused leaves move
    // null, and callers must check it separately.
    move = moveAction && AddToBrain(owner_, moveAction) ? moveAction : nullptr;
    return taken;
}

bool Walker::HandOver(GameAction* behaviour)
{
    return HandOver(behaviour, new MoveAction(OwnerKey()));
}

GSlotMapKey Walker::OwnerKey() const
{
    return owner_ ? owner_->GetId() : GSlotMapKey();
}

void Walker::Fall(float gravity)
{
    grounded = false;
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        body->SetGravity(Vector3(0.0f, gravity, 0.0f, 0.0f));
    }
}

Walker::TileContact Walker::MeetSolidTile(const Manifold& manifold)
{
    TileContact contact;
    // Only a contact that holds is a wall: one delivered as not holding is the edge
    // between two solid tiles, met when a fast landing sinks the box into both.
    contact.wall = manifold.colliding && manifold.normal.x != 0.0f;
    RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr;
    // Down is positive y, so a floor's normal points to negative y and a falling body has positive
    // velocity. Stopping the body below means a further contact with the same floor does not land
    // or lift it again.
    if (body && manifold.normal.y < 0.0f && body->Velocity.y > 0.0f)
    {
        grounded = true;
        contact.landed = true;
        body->SetVelocity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
        body->SetGravity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
        if (Transform* transform = owner_->GetComponent<Transform>(Transform::kTypeId))
        {
            // A walker at y 100 ends at 99.95.
            transform->Translate(Vector3(0.0f, -kLandingLift, 0.0f, 0.0f));
        }
    }
    return contact;
}

void Walker::CopyWalkerTo(Walker& copy) const
{
    // The move pointer is left out because it belongs to this walker's brain; a clone holding it
    // would also skip making its own in PatrolledBy.
    copy.SetSerialized(serialized_);
    copy.facing = facing;
    copy.RunSpeed = RunSpeed;
}

void Patroller::ShowMotion(const Looks& looks)
{
    const bool left = facing == -1;
    const char* animation = nullptr;
    float velocity = 0.0f;
    if (motion == 0)
    {
        animation = left ? looks.standLeft : looks.standRight;
    }
    else if (motion == 2)
    {
        animation = left ? looks.runLeft : looks.runRight;
        velocity = left ? -RunSpeed : RunSpeed;
    }
    else
    {
        // Any motion other than 0 or 2 is shown as walking. Facing -1 with a WalkSpeed of 25 gives
        // a velocity of -25.
        animation = left ? looks.walkLeft : looks.walkRight;
        velocity = left ? -WalkSpeed : WalkSpeed;
    }
    if (Sprite* sprite = owner_ ? owner_->GetComponent<Sprite>(Sprite::kTypeId) : nullptr)
    {
        sprite->SetAnimation(RenderResources::GetAnimation(animation));
    }
    if (move)
    {
        move->SetVelocity(velocity, 0.0f);
    }
}

void Patroller::SerializeSpeeds(SerializerBase* serializer)
{
    SerializeField(serializer, "WalkSpeed", WalkSpeed);
    SerializeField(serializer, "RunSpeed", RunSpeed);
    SerializeField(serializer, "LineOfSight", LineOfSight);
}

void Patroller::CopyPatrollerTo(Patroller& copy) const
{
    CopyWalkerTo(copy);
    copy.motion = motion;
    copy.WalkSpeed = WalkSpeed;
    copy.LineOfSight = LineOfSight;
}

} // namespace Morv

#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"
#include "game/flow/GameEvents.h"

#include <initializer_list>
#include <vector>

namespace Tamrik
{
class EngineCore;
class GameAction;
class MoveAction;
class SerializerBase;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

// What the walking enemies (guards, dogs, mummies, raptors) share: a behaviour that runs
// before their move action (the guard moves itself and has none), the hub events they
// listen to while they live, falling, and landing on or bumping into solid tiles.
class Walker : public Tamrik::IComponent
{
public:
    // The pull on a walker that has lost its floor.
    static constexpr float kFallGravity = 500.0f;
    // How far a landing lifts a walker off the floor it sank into, so it stands clear of it.
    static constexpr float kLandingLift = 0.05f;

    Tamrik::MoveAction* move = nullptr; // owned by the brain
    int facing = 1;
    bool grounded = false;
    float RunSpeed = 50.0f;

    Tamrik::MoveAction* GetMove() const { return move; }

protected:
    // Listens to the events on the core's table, in their order, until StopListening.
    void Listen(Tamrik::EngineCore* core, std::initializer_list<const char*> events);
    void StopListening();

    // Hands the behaviour and then the move (none for a walker that moves itself) over to
    // the brain. The behaviour runs first, so a turn it makes (at a wall it bumped) takes
    // effect on the same frame's step; moved first, the walker would step into the wall
    // again, bump it once more and turn back. Answers whether the brain took the
    // behaviour; move is set when it took the move.
    bool HandOver(Tamrik::GameAction* behaviour, Tamrik::MoveAction* moveAction);
    // The same with a plain move at no speed yet.
    bool HandOver(Tamrik::GameAction* behaviour);

    // The owner's key; none without an owner.
    Tamrik::GSlotMapKey OwnerKey() const;

    // Gravity on: the walker falls until it lands.
    void Fall(float gravity);

    // A contact with a solid tile: answers whether it is a wall beside the walker, and
    // lands it (still, no gravity, lifted clear of the floor) when it met a floor falling.
    struct TileContact
    {
        bool wall = false;
        bool landed = false;
    };
    TileContact MeetSolidTile(const Tamrik::Manifold& manifold);

    // Copies what Walker holds into a clone.
    void CopyWalkerTo(Walker& copy) const;

    Tamrik::EngineCore* core_ = nullptr;

private:
    std::vector<const char*> listened_;
};

// A walker that patrols at its walking speed and sees a line ahead: the guard, the dog and
// the mummy. Its motion is 0 (standing still), 1 (walking) or 2 (running); the guard,
// which shows only its walk, keeps its motion at walking.
class Patroller : public Walker
{
public:
    int motion = 1;
    float WalkSpeed = 25.0f;
    float LineOfSight = 0.0f;

    // The animations by facing for each motion.
    struct Looks
    {
        const char* standLeft;
        const char* standRight;
        const char* walkLeft;
        const char* walkRight;
        const char* runLeft;
        const char* runRight;
    };

protected:
    // Shows the animation for facing and motion and gives the move its velocity.
    void ShowMotion(const Looks& looks);
    // WalkSpeed, RunSpeed and LineOfSight.
    void SerializeSpeeds(Tamrik::SerializerBase* serializer);
    void CopyPatrollerTo(Patroller& copy) const;
};

// A patroller whose behaviour is an Ai made with its line of sight and set going by
// Start, and which holds still while the world is paused. The behaviour is handed over as
// the patroller is made, in Initialize, ahead of anything the object's components hand
// over in PostInitialize; the look waits until every component is there.
template <typename Ai, void (Ai::*Start)()> class PatrolledBy : public Patroller
{
public:
    Ai* ai = nullptr; // owned by the brain

    Ai* GetAction() const { return ai; }

    void Initialize(Tamrik::EngineCore* core) override
    {
        Listen(core, {Events::kOnPause});
        if (owner_ && !move && !ai)
        {
            Ai* action = new Ai(OwnerKey(), LineOfSight);
            (action->*Start)();
            ai = HandOver(action) ? action : nullptr;
        }
    }
    void PostInitialize() override { ShowLook(); }
    void Uninitialize() override
    {
        StopListening();
        // The brain deletes the actions with itself.
        move = nullptr;
        ai = nullptr;
    }

    void OnPause(bool paused) { paused_ = paused; }

protected:
    // Shows the animation and gives the velocity for facing and motion.
    virtual void ShowLook() = 0;

    bool paused_ = false;
};

} // namespace Morv

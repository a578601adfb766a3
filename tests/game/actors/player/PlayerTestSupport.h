#pragma once

// The small world of the player's tests (the object manager, tile collision, the sound
// system mixed by hand, the resource manager and the tile system), a level of 16-unit
// tiles, and a player object built from its parts. Animations are empty stand-ins stored
// under the player's file names.

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/Vector3.h"
#include "game/actors/player/CharacterController.h"

#include "tests/support/SmallWorld.h"

#include <string>
#include <vector>

namespace PlayerTest
{

// Writes down the events it is subscribed to, with their first argument as text.
class EventLog : public Tamrik::IInvocable
{
public:
    bool Invoke(const char* name, const Tamrik::ArgList& args, Tamrik::Variant&) override { return Record(name, args); }
    bool Invoke(const char* name, const Tamrik::ArgList& args) override { return Record(name, args); }
    bool Invoke(const char* name, Tamrik::Variant&) override { return Record(name, Tamrik::EmptyArgs()); }
    bool Invoke(const char* name) override { return Record(name, Tamrik::EmptyArgs()); }

    int Count(const std::string& name) const;
    std::vector<std::string> calls;

private:
    bool Record(const char* name, const Tamrik::ArgList& args);
};

class PlayerWorld : public TestSupport::SmallWorld
{
protected:
    // Also forgets the events heard (a test may tear down and set up again).
    void SetUp() override
    {
        SmallWorldIn::SetUp();
        log_.calls.clear();
    }
    void RegisterComponents(Tamrik::GameObjectManager& objects) override;

    // Starts the engine and loads a level whose graphics and collision layers both hold
    // these values (width by height cells, row 0 first, centred on the origin).
    void Start(int width, int height, const std::vector<int>& values);

    // The player at the centre of a cell, with body, collider, sprite, brain and depth.
    Tamrik::GameObject* MakePlayer(int column, int row);
    // An object with a Transform (and a Sprite), placed at the centre of a cell.
    Tamrik::GameObject* MakeThing(const std::string& name, int column, int row);
    Tamrik::Vector3 CellCentre(int column, int row) const;

    // One logic step of the player's brain.
    void Step(float dt = 0.1f);
    void Action(unsigned action, int state);
    void Listen(const std::vector<std::string>& names) { SmallWorldIn::Listen(&log_, names); }
    void SetLight(int value);

    Tamrik::Vector3 Position() const;
    Tamrik::Vector3 Velocity() const;

    Tamrik::GameObject* player_ = nullptr;
    Morv::CharacterController* c_ = nullptr;
    EventLog log_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace PlayerTest

#pragma once

// A tiny world for the player's tests: a fresh temporary working folder, an engine with
// the object manager, the sound system (manual output), the resource manager, tile
// collision and the tile system, a level of 16-unit tiles, and a player object built
// from its parts. Animations are empty stand-ins stored under the player's file names.

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/Vector3.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/player/CharacterController.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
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

class PlayerWorld : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override;
    void TearDown() override;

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
    void Listen(const std::vector<std::string>& names);
    void SetLight(int value);

    Tamrik::Vector3 Position() const;
    Tamrik::Vector3 Velocity() const;

    std::unique_ptr<Tamrik::EngineCore> core_;
    Tamrik::GameObjectManager* objects_ = nullptr;
    Tamrik::SoundSystem* sound_ = nullptr;
    Tamrik::TileSystem* tiles_ = nullptr;
    Tamrik::GameObject* player_ = nullptr;
    Morv::CharacterController* c_ = nullptr;
    EventLog log_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace PlayerTest

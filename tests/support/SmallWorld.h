#pragma once

// A small engine world for tests: a fresh temporary folder with a res tree of its own, and
// an engine with the object manager (the world's components and the fixture's own), the
// resource manager, the tile system and whatever the fixture asks for besides, each system
// in its place in the program's order. Levels are written in the test on tile sets that are
// only sizes, and objects are made of components in the test. A fixture derives from
// SmallWorld (or SmallWorldIn<its own folder fixture>), writes its res tree, then calls
// StartWorld.

#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/IComponent.h"
#include "engine/core/LogicSystem.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Vector3.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

// A tile set of a test level: its sizes alone, no picture.
struct TestTileSet
{
    std::string name;
    int width;
    int height;
    int count;
};

// One layer record of a test level: its kind ("Graphics", "Collision", "GameObject"), its
// name and its values, row 0 first; cells not given hold 0.
struct TestLayer
{
    std::string kind;
    std::string name;
    std::vector<int> values;
};

// What a small world runs besides the object manager, the resource manager and the tile
// system. The core owns the systems given here once the world starts.
struct WorldSystems
{
    bool collision = false; // TileCollision
    bool sound = false;     // SoundSystem, mixed by hand: nothing is heard
    bool logic = false;     // LogicSystem
    std::vector<Tamrik::ISystem*> beforeTiles;
    std::vector<Tamrik::ISystem*> afterTiles;
    std::unique_ptr<Tamrik::HiResTimer> timer; // the frame clock; the platform's when none
};

typedef std::vector<std::pair<std::string, std::string>> PropertyList;

template <class Folder> class SmallWorldIn : public Folder
{
protected:
    void SetUp() override
    {
        Folder::SetUp();
        if (this->HasFatalFailure())
        {
            return;
        }
        ResTreeTest::MakeFolders("res");
    }

    void TearDown() override
    {
        StopWorld();
        Folder::TearDown();
    }

    // The creators of the fixture's own components (recorders, the game's), registered
    // beside the world's before the res tree's prototypes are read.
    virtual void RegisterComponents(Tamrik::GameObjectManager&) {}

    // Starts the engine; the res tree must be written by then. In the program's order: the
    // object manager, tile collision, sound, the resource manager, logic, beforeTiles, the
    // tile system, afterTiles.
    void StartWorld(WorldSystems systems = WorldSystems())
    {
        core_.reset(systems.timer ? new Tamrik::EngineCore(std::move(systems.timer))
                                  : new Tamrik::EngineCore());
        objects_ = new Tamrik::GameObjectManager();
        Tamrik::RegisterWorldComponents(*objects_);
        RegisterComponents(*objects_);
        core_->AddSystem(objects_);
        if (systems.collision)
        {
            core_->AddSystem(collision_ = new Tamrik::TileCollision());
        }
        if (systems.sound)
        {
            sound_ = new Tamrik::SoundSystem();
            sound_->SetOutputMode(Tamrik::Snd::OutputMode::Manual);
            core_->AddSystem(sound_);
        }
        core_->AddSystem(resources_ = new Tamrik::ResourceManager());
        if (systems.logic)
        {
            core_->AddSystem(logic_ = new Tamrik::LogicSystem());
        }
        for (Tamrik::ISystem* system : systems.beforeTiles)
        {
            core_->AddSystem(system);
        }
        tiles_ = new Tamrik::TileSystem();
        const std::vector<TestTileSet> sets = tileSets_;
        tiles_->SetTileSetLookup(
            [sets](const std::string& name, Tamrik::TileSetMetrics& metrics)
            {
                for (const TestTileSet& set : sets)
                {
                    if (set.name == name)
                    {
                        metrics.tileWidth = set.width;
                        metrics.tileHeight = set.height;
                        metrics.tileCount = set.count;
                        return true;
                    }
                }
                return false;
            });
        core_->AddSystem(tiles_);
        for (Tamrik::ISystem* system : systems.afterTiles)
        {
            core_->AddSystem(system);
        }
        core_->Initialize();
    }

    // Stops listening, shuts the systems down and deletes them (TearDown does it too).
    void StopWorld()
    {
        if (!core_)
        {
            return;
        }
        for (const auto& subscription : subscriptions_)
        {
            core_->GetEvents().Unsubscribe(subscription.first, subscription.second);
        }
        subscriptions_.clear();
        core_->Shutdown();
        core_.reset();
    }

    // Subscribes a listener to these events on the core's table until the world stops.
    void Listen(Tamrik::IInvocable* listener, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
        {
            core_->GetEvents().Subscribe(name, listener);
            subscriptions_.emplace_back(name, listener);
        }
    }

    // The text of one layer record of width by height cells of "tiles16.ts", at depth 0 and
    // centred on the origin.
    static std::string LayerText(const TestLayer& layer, int width, int height)
    {
        std::ostringstream text;
        text << layer.kind << ' ' << layer.name << " tiles16.ts 0 0 0 0 " << width << ' ' << height;
        for (int i = 0; i < width * height; ++i)
        {
            text << ' ' << (i < static_cast<int>(layer.values.size()) ? layer.values[i] : 0);
        }
        text << '\n';
        return text.str();
    }

    // Loads a level of these layers, all of width by height cells.
    void LoadLayers(int width, int height, const std::vector<TestLayer>& layers)
    {
        std::string level;
        for (const TestLayer& layer : layers)
        {
            level += LayerText(layer, width, height);
        }
        std::istringstream input(level);
        ASSERT_TRUE(tiles_->LoadTileMapFrom(input));
    }

    // Loads a level of one collision layer, "walls", with 16-unit tiles.
    void LoadCollision(int width, int height, const std::vector<int>& values)
    {
        LoadLayers(width, height, {{"Collision", "walls", values}});
        ASSERT_EQ(tiles_->GetCollisionLayers().size(), 1u);
        if (collision_)
        {
            ASSERT_EQ(collision_->GetGridCount(), 1);
        }
    }

    // A new initialised object with a Transform at (x, y), a PropertiesComponent holding
    // the pairs when they are given (a later pair replaces an earlier one of its key), and
    // the given components.
    Tamrik::GameObject* Make(const std::string& name, float x, float y,
                             std::vector<Tamrik::IComponent*> components = {},
                             const PropertyList* properties = nullptr)
    {
        Tamrik::GameObject* object = new Tamrik::GameObject();
        object->SetName(name);
        Tamrik::Transform* transform = new Tamrik::Transform();
        transform->SetPosition(Tamrik::Vector3(x, y, 1.0f, 0.0f));
        EXPECT_TRUE(object->AddComponent(transform));
        if (properties)
        {
            Tamrik::PropertiesComponent* holder = new Tamrik::PropertiesComponent();
            for (const auto& pair : *properties)
            {
                holder->AddProperty(pair.first, pair.second);
            }
            EXPECT_TRUE(object->AddComponent(holder));
        }
        for (Tamrik::IComponent* component : components)
        {
            EXPECT_TRUE(object->AddComponent(component));
        }
        objects_->InitializeObject(object);
        return object;
    }

    template <class T> static T* Get(const Tamrik::GameObject* object)
    {
        return object ? object->GetComponent<T>(T::kTypeId) : nullptr;
    }
    static Tamrik::Transform* TransformOf(const Tamrik::GameObject* object)
    {
        return Get<Tamrik::Transform>(object);
    }
    static Tamrik::Vector3 PositionOf(const Tamrik::GameObject* object)
    {
        return TransformOf(object)->GetPosition();
    }

    // The tile sets the world's levels find, set before StartWorld.
    std::vector<TestTileSet> tileSets_ = {{"tiles16.ts", 16, 16, 128}};

    std::unique_ptr<Tamrik::EngineCore> core_;
    Tamrik::GameObjectManager* objects_ = nullptr;
    Tamrik::ResourceManager* resources_ = nullptr;
    Tamrik::TileSystem* tiles_ = nullptr;
    Tamrik::TileCollision* collision_ = nullptr;
    Tamrik::SoundSystem* sound_ = nullptr;
    Tamrik::LogicSystem* logic_ = nullptr;

private:
    std::vector<std::pair<std::string, Tamrik::IInvocable*>> subscriptions_;
};

typedef SmallWorldIn<ResTreeTest::InTempDir> SmallWorld;

} // namespace TestSupport

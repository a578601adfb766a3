#pragma once

// A small world for the action and basic-component tests: a fresh temporary folder with a
// res tree, an engine with the object manager, the resource manager and the tile system,
// and a component that records the calls its object receives.

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"
#include "engine/world/base/Transform.h"
#include "engine/world/tiles/TileSystem.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ActionTest
{

// Writes down every call it binds, in order, with its argument.
class Recorder : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(Recorder)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("zRcd");

    void Initialize(Tamrik::EngineCore*) override {}
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override { return new Recorder(*this); }

    void Jump(bool on) { calls.push_back(std::string("Jump ") + (on ? "true" : "false")); }
    void Fire(bool on) { calls.push_back(std::string("Fire ") + (on ? "true" : "false")); }
    void Enter(bool on) { calls.push_back(std::string("Enter ") + (on ? "true" : "false")); }
    void OnTimerComplete() { calls.push_back("OnTimerComplete"); }
    void OnTriggerTriggered() { calls.push_back("OnTriggerTriggered"); }
    void OnObjectSpawned(Tamrik::GSlotMapKey key)
    {
        calls.push_back("OnObjectSpawned");
        spawned.push_back(key);
    }
    // The depth as each side of a change sees it.
    void OnZDepthChanging();
    void OnZDepthChanged();

    std::vector<std::string> calls;
    std::vector<Tamrik::GSlotMapKey> spawned;
};

// The keys of the seek arrivals sent on the event table.
class ArrivalListener : public Tamrik::IInvocable
{
    TAMRIK_DECLARE_BINDINGS(ArrivalListener)

public:
    void OnSeekActionTileReached(int id) { ids.push_back(id); }

    std::vector<int> ids;
};

class WorldTest : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the engine; the res tree must be written by then.
    void Start();

    // A new initialised object with a Transform at (x, y) and the given components.
    Tamrik::GameObject* Make(const std::string& name, float x, float y,
                             std::vector<Tamrik::IComponent*> extra = {});
    // A new initialised object with only the given components.
    Tamrik::GameObject* MakeBare(const std::string& name, std::vector<Tamrik::IComponent*> components);

    // Loads a level with one collision layer of 16-unit tiles: width by height cells,
    // row 0 first, centred on the origin.
    void LoadCollision(int width, int height, const std::vector<int>& values);

    static Tamrik::Transform* TransformOf(Tamrik::GameObject* object)
    {
        return object ? object->GetComponent<Tamrik::Transform>(Tamrik::Transform::kTypeId) : nullptr;
    }
    static Recorder* RecorderOf(Tamrik::GameObject* object)
    {
        return object ? object->GetComponent<Recorder>(Recorder::kTypeId) : nullptr;
    }
    static Tamrik::Vector3 PositionOf(Tamrik::GameObject* object) { return TransformOf(object)->GetPosition(); }

    std::unique_ptr<Tamrik::EngineCore> core_;
    Tamrik::GameObjectManager* objects_ = nullptr;
    Tamrik::TileSystem* tiles_ = nullptr;
};

} // namespace ActionTest

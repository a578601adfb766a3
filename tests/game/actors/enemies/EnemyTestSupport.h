#pragma once

// A small level for the enemy tests: a fresh temporary folder with a res tree, an engine
// with the object manager, the resource manager, tile collision and the tile system, and a
// stand-in player whose recorder notes the calls it receives.

#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileSystem.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace EnemyTest
{

// Counts the calls by name its object receives.
class CallRecorder : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(CallRecorder)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("zErc");

    void Initialize(Tamrik::EngineCore*) override {}
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override { return new CallRecorder(*this); }

    void OnPlayerAttemptCatch() { ++calls["OnPlayerAttemptCatch"]; }
    void OnTriggerTriggered() { ++calls["OnTriggerTriggered"]; }

    int Count(const std::string& name) const
    {
        std::map<std::string, int>::const_iterator it = calls.find(name);
        return it == calls.end() ? 0 : it->second;
    }

    std::map<std::string, int> calls;
};

class EnemyWorldTest : public ResTreeTest::InTempDir
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the engine; the res tree must be written by then.
    void Start();

    // A new initialised object with a Transform at (x, y) and the given components.
    Tamrik::GameObject* Make(const std::string& name, float x, float y,
                             std::vector<Tamrik::IComponent*> extra = {});
    // An object named "player" (or another name) with a 16 by 16 collider and a recorder.
    Tamrik::GameObject* MakeActor(const std::string& name, float x, float y);
    // Moves an object and its collider's box.
    static void Place(Tamrik::GameObject* object, float x, float y);

    // Loads a level with one collision layer of 16-unit tiles: width by height cells, row 0
    // first, centred on the origin.
    void LoadCollision(int width, int height, const std::vector<int>& values);

    // Steps the object's brain, in slices no longer than a frame.
    static void Think(Tamrik::GameObject* object, float seconds);
    // Destroys the queued objects.
    void Flush() { objects_->Update(0.0f); }

    // Contacts as tile collision delivers them.
    static Tamrik::Manifold TileContact(Tamrik::GameObject* self, int tileValue, const Tamrik::Vector3& normal);
    static Tamrik::Manifold ObjectContact(Tamrik::GameObject* self, Tamrik::GameObject* other);

    template <class T> static T* Get(Tamrik::GameObject* object)
    {
        return object ? object->GetComponent<T>(T::kTypeId) : nullptr;
    }
    static Tamrik::Vector3 PositionOf(Tamrik::GameObject* object)
    {
        return Get<Tamrik::Transform>(object)->GetPosition();
    }
    static int Catches(Tamrik::GameObject* player)
    {
        return Get<CallRecorder>(player)->Count("OnPlayerAttemptCatch");
    }
    bool IsLive(const Tamrik::GSlotMapKey& key) const { return objects_->GetObject(key) != nullptr; }

    std::unique_ptr<Tamrik::EngineCore> core_;
    Tamrik::GameObjectManager* objects_ = nullptr;
    Tamrik::TileSystem* tiles_ = nullptr;
};

} // namespace EnemyTest

#pragma once

// The small world of the enemy tests (the object manager, tile collision, the resource
// manager and the tile system, with the game's components), and a stand-in player whose
// recorder notes the calls it receives.

#include "engine/core/Brain.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollider.h"

#include "tests/support/SmallWorld.h"

#include <map>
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

class EnemyWorldTest : public TestSupport::SmallWorld
{
protected:
    void RegisterComponents(Tamrik::GameObjectManager& objects) override;
    // Starts the engine with tile collision; the res tree must be written by then.
    void Start();

    // A new initialised object with a Transform at (x, y) and the given components; its
    // collider's box, if it has one, follows the position.
    Tamrik::GameObject* Make(const std::string& name, float x, float y,
                             std::vector<Tamrik::IComponent*> extra = {});
    // An object named "player" (or another name) with a 16 by 16 collider and a recorder.
    Tamrik::GameObject* MakeActor(const std::string& name, float x, float y);
    // Moves an object and its collider's box.
    static void Place(Tamrik::GameObject* object, float x, float y);

    // Steps the object's brain, in slices no longer than a frame.
    static void Think(Tamrik::GameObject* object, float seconds);
    // Destroys the queued objects.
    void Flush() { objects_->Update(0.0f); }

    // Contacts as tile collision delivers them.
    static Tamrik::Manifold TileContact(Tamrik::GameObject* self, int tileValue, const Tamrik::Vector3& normal);
    static Tamrik::Manifold ObjectContact(Tamrik::GameObject* self, Tamrik::GameObject* other);

    static int Catches(Tamrik::GameObject* player)
    {
        return Get<CallRecorder>(player)->Count("OnPlayerAttemptCatch");
    }
    bool IsLive(const Tamrik::GSlotMapKey& key) const { return objects_->GetObject(key) != nullptr; }
};

} // namespace EnemyTest

#pragma once

// The small world of the action and basic-component tests (the object manager, the
// resource manager and the tile system), and a component that records the calls its
// object receives.

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"

#include "tests/support/SmallWorld.h"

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

class WorldTest : public TestSupport::SmallWorld
{
protected:
    void RegisterComponents(Tamrik::GameObjectManager& objects) override;

    // Starts the engine; the res tree must be written by then.
    void Start() { StartWorld(); }

    // A new initialised object with only the given components.
    Tamrik::GameObject* MakeBare(const std::string& name, std::vector<Tamrik::IComponent*> components);

    static Recorder* RecorderOf(Tamrik::GameObject* object)
    {
        return object ? object->GetComponent<Recorder>(Recorder::kTypeId) : nullptr;
    }
};

} // namespace ActionTest

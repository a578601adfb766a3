#pragma once

// The small world of the level-object tests (the object manager, the resource manager and
// the tile system, on a clock the tests move), a player with a collider, objects made from
// components and properties, and recorders of what the objects and the event table receive.

#include "engine/core/GameObject.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/IComponent.h"
#include "engine/world/physics/Manifold.h"

#include "tests/support/SmallWorld.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ObjectTest
{

// Writes down the level-object calls its own object receives.
class ObjectRecorder : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(ObjectRecorder)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("zObR");

    void Initialize(Tamrik::EngineCore*) override {}
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override { return new ObjectRecorder(*this); }

    void OnTriggerTriggered() { calls.push_back("OnTriggerTriggered"); }
    void OnSwitchFlipped(Tamrik::GSlotMapKey, bool state)
    {
        calls.push_back(std::string("OnSwitchFlipped ") + (state ? "true" : "false"));
    }
    void OpenSesame(Tamrik::GSlotMapKey, bool state)
    {
        calls.push_back(std::string("OpenSesame ") + (state ? "true" : "false"));
    }

    std::vector<std::string> calls;
};

// Writes down the game events sent on the event table.
class EventRecorder : public Tamrik::IInvocable
{
    TAMRIK_DECLARE_BINDINGS(EventRecorder)

public:
    void OnCrossedAlarmBoundary(bool zone) { calls.push_back(std::string("Crossed ") + (zone ? "true" : "false")); }
    void OnFullAlert() { calls.push_back("FullAlert"); }
    void OnCheckpoint(int number, Tamrik::GSlotMapKey) { calls.push_back("Checkpoint " + std::to_string(number)); }
    void SetSwitchEnabled(int id, bool enabled)
    {
        calls.push_back("SetSwitchEnabled " + std::to_string(id) + (enabled ? " true" : " false"));
    }
    void SwitchTriggered(Tamrik::GSlotMapKey, int id, bool state)
    {
        calls.push_back("SwitchTriggered " + std::to_string(id) + (state ? " true" : " false"));
    }
    void OnSwitchSet(Tamrik::GSlotMapKey, int id, bool state)
    {
        calls.push_back("OnSwitchSet " + std::to_string(id) + (state ? " true" : " false"));
    }

    std::vector<std::string> calls;
};

// A counter the tests move by hand, in milliseconds.
struct ManualClock
{
    std::unique_ptr<Tamrik::HiResTimer> MakeTimer()
    {
        uint64_t* now = &ms;
        return std::unique_ptr<Tamrik::HiResTimer>(new Tamrik::HiResTimer([now] { return *now; }, 1000));
    }
    uint64_t ms = 0;
};

typedef std::map<std::string, std::string> Properties;

class ObjectFixture : public TestSupport::SmallWorld
{
protected:
    // Starts the engine on the test clock, before the test writes anything.
    void SetUp() override;

    // A new initialised object named name with a Transform at (x, y), the given components
    // and, when properties are given, a PropertiesComponent holding them.
    Tamrik::GameObject* Make(const std::string& name, float x, float y, std::vector<Tamrik::IComponent*> components,
                             const Properties* properties = nullptr);
    // The player: named "player", with a collider (a ghost one when asked).
    Tamrik::GameObject* MakePlayer(bool ghost = false);

    // Loads a level with one collision layer of 16-unit tiles, 4 by 4 cells.
    void LoadLevel() { LoadCollision(4, 4, {}); }
    // Listens to the given hub events with events_.
    void Listen(const std::vector<const char*>& names)
    {
        SmallWorldIn::Listen(&events_, std::vector<std::string>(names.begin(), names.end()));
    }

    // A contact of target's collider with other's (other null: a tile contact).
    void Touch(Tamrik::GameObject* target, Tamrik::GameObject* other);
    // Frames of one length on the test clock, each run by the core before its contact
    // comes, as tile collision brings one: 3 s of contacts with target, then framesOff
    // frames without, then 5 frames of contacts again.
    void StandLeaveAndComeBack(Tamrik::GameObject* target, Tamrik::GameObject* player, uint64_t frameMs,
                               int framesOff);

    static ObjectRecorder* RecorderOf(Tamrik::GameObject* object)
    {
        return object ? object->GetComponent<ObjectRecorder>(ObjectRecorder::kTypeId) : nullptr;
    }

    EventRecorder events_;
    ManualClock clock_;
};

} // namespace ObjectTest

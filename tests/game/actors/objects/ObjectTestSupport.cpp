/*
 * Gives level-object tests a small world and a record of the calls that reach it. The recorders
 * publish their methods by name through binding tables, and each bound method appends a string to
 * its calls list. The fixture starts the world on a clock moved by hand, builds objects from
 * components and text properties, and imitates tile collision by invoking OnCollision with a
 * manifold. SetUp has to come first, because it starts the world the other helpers use.
 */
#include "tests/game/actors/objects/ObjectTestSupport.h"

#include "engine/world/physics/TileCollider.h"

#include <utility>

using namespace Tamrik;

namespace ObjectTest
{

TAMRIK_DEFINE_BINDINGS(ObjectRecorder)

void ObjectRecorder::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<ObjectRecorder>(table);
    table.Bind<ObjectRecorder>("OnTriggerTriggered", &ObjectRecorder::OnTriggerTriggered);
    table.Bind<ObjectRecorder>("OnSwitchFlipped", &ObjectRecorder::OnSwitchFlipped);
    table.Bind<ObjectRecorder>("OpenSesame", &ObjectRecorder::OpenSesame);
}

TAMRIK_DEFINE_BINDINGS(EventRecorder)

void EventRecorder::RegisterBindings(ClassBindings& table)
{
    table.Bind<EventRecorder>("OnCrossedAlarmBoundary", &EventRecorder::OnCrossedAlarmBoundary);
    table.Bind<EventRecorder>("OnFullAlert", &EventRecorder::OnFullAlert);
    table.Bind<EventRecorder>("OnCheckpoint", &EventRecorder::OnCheckpoint);
    table.Bind<EventRecorder>("SetSwitchEnabled", &EventRecorder::SetSwitchEnabled);
    table.Bind<EventRecorder>("SwitchTriggered", &EventRecorder::SwitchTriggered);
    table.Bind<EventRecorder>("OnSwitchSet", &EventRecorder::OnSwitchSet);
}

void ObjectFixture::SetUp()
{
    SmallWorldIn::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it is checked here
    // before a world is started.
    if (HasFatalFailure())
    {
        return;
    }
    // The frame clock is the tests' clock, as the game's stopwatches share the platform's.
    TestSupport::WorldSystems systems;
    systems.timer = clock_.MakeTimer();
    StartWorld(std::move(systems));
}

GameObject* ObjectFixture::Make(const std::string& name, float x, float y, std::vector<IComponent*> components,
                                const Properties* properties)
{
    if (!properties)
    {
        return SmallWorldIn::Make(name, x, y, components);
    }
    // The base takes a list of pairs, so the map is copied; the pairs arrive sorted by key, each
    // key once.
    const TestSupport::PropertyList pairs(properties->begin(), properties->end());
    return SmallWorldIn::Make(name, x, y, components, &pairs);
}

GameObject* ObjectFixture::MakePlayer(bool ghost)
{
    TileCollider* collider = new TileCollider();
    collider->Ghost = ghost;
    return Make("player", 0.0f, 0.0f, {collider});
}

void ObjectFixture::Touch(GameObject* target, GameObject* other)
{
    Manifold manifold;
    manifold.colliding = true;
    manifold.self = target->GetComponent<TileCollider>(TileCollider::kTypeId);
    manifold.other = other ? other->GetComponent<TileCollider>(TileCollider::kTypeId) : nullptr;
    manifold.tileValue = other ? 0 : 1;
    // The manifold travels as a plain pointer to this local, so it is valid only during the call.
    target->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&manifold))});
}

void ObjectFixture::StandLeaveAndComeBack(GameObject* target, GameObject* player, uint64_t frameMs, int framesOff)
{
    const auto frame = [&](bool touching) {
        clock_.ms += frameMs;
        core_->RunFrame(); // the frame clock moves on before tile collision brings the contact
        if (touching)
        {
            Touch(target, player);
        }
    };
    // With frameMs 16 this makes 188 touching frames, the last at standing = 2992. A frameMs of 0
    // would never end the loop.
    for (uint64_t standing = 0; standing < 3000; standing += frameMs)
    {
        frame(true);
    }
    for (int off = 0; off < framesOff; ++off)
    {
        frame(false);
    }
    for (int on = 0; on < 5; ++on)
    {
        frame(true);
    }
}

} // namespace ObjectTest

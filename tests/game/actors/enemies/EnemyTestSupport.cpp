/*
 * Builds the small world shared by the enemy tests and lets them drive it by hand. Start() brings
 * it up with collision on, Make() and Place() keep an object's collision box in line with its
 * position, and Think() runs a brain without moving anything by physics. The two contact builders
 * fill in a manifold as if a collision had been found.
 */
#include "tests/game/actors/enemies/EnemyTestSupport.h"

#include "engine/core/IComponentCreator.h"
#include "game/actors/GameComponents.h"

#include <utility>

using namespace Tamrik;

namespace EnemyTest
{

TAMRIK_DEFINE_BINDINGS(CallRecorder)

void CallRecorder::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<CallRecorder>(table);
    table.Bind<CallRecorder>("OnPlayerAttemptCatch", &CallRecorder::OnPlayerAttemptCatch);
    table.Bind<CallRecorder>("OnTriggerTriggered", &CallRecorder::OnTriggerTriggered);
}

void EnemyWorldTest::RegisterComponents(GameObjectManager& objects)
{
    Morv::RegisterGameComponents(objects);
    // Registered by name next to the game's own components, so a prototype could ask for it too.
    objects.RegisterComponentCreator("CallRecorder", new IComponentCreator<CallRecorder>());
}

void EnemyWorldTest::Start()
{
    TestSupport::WorldSystems systems;
    systems.collision = true;
    StartWorld(std::move(systems));
}

GameObject* EnemyWorldTest::Make(const std::string& name, float x, float y, std::vector<IComponent*> extra)
{
    GameObject* object = SmallWorldIn::Make(name, x, y, extra);
    if (TileCollider* collider = Get<TileCollider>(object))
    {
        collider->UpdateBox();
    }
    return object;
}

GameObject* EnemyWorldTest::MakeActor(const std::string& name, float x, float y)
{
    return Make(name, x, y, {new TileCollider(), new CallRecorder()});
}

void EnemyWorldTest::Place(GameObject* object, float x, float y)
{
    Get<Transform>(object)->SetPosition(Vector3(x, y, 1.0f, 0.0f));
    if (TileCollider* collider = Get<TileCollider>(object))
    {
        collider->UpdateBox();
    }
}

void EnemyWorldTest::Think(GameObject* object, float seconds)
{
    Brain* brain = Get<Brain>(object);
    ASSERT_NE(brain, nullptr);
    const float frame = 1.0f / 60.0f;
    // Long times are cut into frames, with the rest as a shorter last one: 0.02 s becomes 0.0167
    // and 0.0033. A millionth of a second or less is dropped as rounding.
    while (seconds > 1e-6f)
    {
        const float dt = seconds < frame ? seconds : frame;
        brain->GetActions().Update(dt);
        seconds -= dt;
    }
}

Manifold EnemyWorldTest::TileContact(GameObject* self, int tileValue, const Vector3& normal)
{
    Manifold manifold;
    manifold.colliding = true;
    manifold.normal = normal;
    manifold.penetration = 1.0f;
    // The other collider is not set here, which is how a tile contact differs from one with an
    // object.
    manifold.tileValue = tileValue;
    manifold.self = Get<TileCollider>(self);
    return manifold;
}

Manifold EnemyWorldTest::ObjectContact(GameObject* self, GameObject* other)
{
    Manifold manifold;
    manifold.colliding = true;
    manifold.normal = Vector3(1.0f, 0.0f);
    manifold.penetration = 1.0f;
    manifold.self = Get<TileCollider>(self);
    manifold.other = Get<TileCollider>(other);
    return manifold;
}

} // namespace EnemyTest

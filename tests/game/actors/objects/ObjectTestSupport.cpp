#include "tests/game/actors/objects/ObjectTestSupport.h"
#include "tests/game/actors/TestTileSets.h"

#include "engine/core/EventTable.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/tiles/TileLayer.h"

#include <sstream>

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
    ResTreeTest::InTempDir::SetUp();
    if (HasFatalFailure())
    {
        return;
    }
    ResTreeTest::MakeFolders("res");

    // The frame clock is the tests' clock, as the game's stopwatches share the platform's.
    core_.reset(new EngineCore(clock_.MakeTimer()));
    objects_ = new GameObjectManager();
    RegisterWorldComponents(*objects_);
    core_->AddSystem(objects_);
    core_->AddSystem(new ResourceManager());
    tiles_ = new TileSystem();
    tiles_->SetTileSetLookup(&ActorTest::TestTileSets);
    core_->AddSystem(tiles_);
    core_->Initialize();
}

void ObjectFixture::TearDown()
{
    for (const char* name : {"OnCrossedAlarmBoundary", "OnFullAlert", "OnCheckpoint", "SetSwitchEnabled",
                             "SwitchTriggered", "OnSwitchSet"})
    {
        core_->GetEvents().Unsubscribe(name, &events_);
    }
    core_->Shutdown();
    core_.reset();
    ResTreeTest::InTempDir::TearDown();
}

GameObject* ObjectFixture::Make(const std::string& name, float x, float y, std::vector<IComponent*> components,
                                const Properties* properties)
{
    GameObject* object = new GameObject();
    object->SetName(name);
    Transform* transform = new Transform();
    transform->SetPosition(Vector3(x, y, 1.0f, 0.0f));
    object->AddComponent(transform);
    if (properties)
    {
        PropertiesComponent* holder = new PropertiesComponent();
        for (const Properties::value_type& entry : *properties)
        {
            holder->AddProperty(entry.first, entry.second);
        }
        object->AddComponent(holder);
    }
    for (IComponent* component : components)
    {
        EXPECT_TRUE(object->AddComponent(component));
    }
    objects_->InitializeObject(object);
    return object;
}

GameObject* ObjectFixture::MakePlayer(bool ghost)
{
    TileCollider* collider = new TileCollider();
    collider->Ghost = ghost;
    return Make("player", 0.0f, 0.0f, {collider});
}

void ObjectFixture::LoadLevel()
{
    std::ostringstream level;
    level << "Collision walls tiles16.ts 0 0 0 0 4 4";
    for (int i = 0; i < 16; ++i)
    {
        level << " 0";
    }
    level << '\n';
    std::istringstream input(level.str());
    ASSERT_TRUE(tiles_->LoadTileMapFrom(input));
    ASSERT_EQ(tiles_->GetCollisionLayers().size(), 1u);
}

void ObjectFixture::Listen(const std::vector<const char*>& names)
{
    for (const char* name : names)
    {
        core_->GetEvents().Subscribe(name, &events_);
    }
}

void ObjectFixture::Touch(GameObject* target, GameObject* other)
{
    Manifold manifold;
    manifold.colliding = true;
    manifold.self = target->GetComponent<TileCollider>(TileCollider::kTypeId);
    manifold.other = other ? other->GetComponent<TileCollider>(TileCollider::kTypeId) : nullptr;
    manifold.tileValue = other ? 0 : 1;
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

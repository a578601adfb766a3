#include "tests/game/actors/objects/ObjectTestSupport.h"

#include "engine/core/EventTable.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Transform.h"
#include "engine/world/tiles/TileLayer.h"

#include <cstdlib>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

namespace
{

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

bool TestTileSets(const std::string& name, TileSetMetrics& metrics)
{
    if (name != "tiles16.ts")
    {
        return false;
    }
    metrics.tileWidth = 16;
    metrics.tileHeight = 16;
    metrics.tileCount = 128;
    return true;
}

} // namespace

void ObjectFixture::SetUp()
{
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/brellomar-objects-XXXXXX";
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    temp_ = pattern;
    ASSERT_EQ(::chdir(temp_.c_str()), 0);
    ::mkdir("res", 0755);

    core_.reset(new EngineCore());
    objects_ = new GameObjectManager();
    RegisterWorldComponents(*objects_);
    core_->AddSystem(objects_);
    core_->AddSystem(new ResourceManager());
    tiles_ = new TileSystem();
    tiles_->SetTileSetLookup(&TestTileSets);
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
    ASSERT_EQ(::chdir(previous_.c_str()), 0);
    ::nftw(temp_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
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

} // namespace ObjectTest

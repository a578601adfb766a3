#include "tests/game/actors/enemies/EnemyTestSupport.h"
#include "tests/game/actors/TestTileSets.h"

#include "engine/core/IComponentCreator.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "game/actors/GameComponents.h"

#include <sstream>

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

void EnemyWorldTest::SetUp()
{
    ResTreeTest::InTempDir::SetUp();
    if (HasFatalFailure())
    {
        return;
    }
    ResTreeTest::MakeFolders("res");
}

void EnemyWorldTest::Start()
{
    core_.reset(new EngineCore());
    objects_ = new GameObjectManager();
    RegisterWorldComponents(*objects_);
    Morv::RegisterGameComponents(*objects_);
    objects_->RegisterComponentCreator("CallRecorder", new IComponentCreator<CallRecorder>());
    core_->AddSystem(objects_);
    core_->AddSystem(new TileCollision());
    core_->AddSystem(new ResourceManager());
    tiles_ = new TileSystem();
    tiles_->SetTileSetLookup(&ActorTest::TestTileSets);
    core_->AddSystem(tiles_);
    core_->Initialize();
}

void EnemyWorldTest::TearDown()
{
    if (core_)
    {
        core_->Shutdown();
        core_.reset();
    }
    ResTreeTest::InTempDir::TearDown();
}

GameObject* EnemyWorldTest::Make(const std::string& name, float x, float y, std::vector<IComponent*> extra)
{
    Transform* transform = new Transform();
    transform->SetPosition(Vector3(x, y, 1.0f, 0.0f));
    extra.insert(extra.begin(), transform);
    GameObject* object = new GameObject();
    object->SetName(name);
    for (IComponent* component : extra)
    {
        EXPECT_TRUE(object->AddComponent(component));
    }
    objects_->InitializeObject(object);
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

void EnemyWorldTest::LoadCollision(int width, int height, const std::vector<int>& values)
{
    std::ostringstream level;
    level << "Collision walls tiles16.ts 0 0 0 0 " << width << ' ' << height;
    for (int i = 0; i < width * height; ++i)
    {
        level << ' ' << (i < static_cast<int>(values.size()) ? values[i] : 0);
    }
    level << '\n';
    std::istringstream input(level.str());
    ASSERT_TRUE(tiles_->LoadTileMapFrom(input));
    ASSERT_EQ(tiles_->GetCollisionLayers().size(), 1u);
}

void EnemyWorldTest::Think(GameObject* object, float seconds)
{
    Brain* brain = Get<Brain>(object);
    ASSERT_NE(brain, nullptr);
    const float frame = 1.0f / 60.0f;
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

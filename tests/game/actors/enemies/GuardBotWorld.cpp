#include "tests/game/actors/enemies/GuardBotWorld.h"
#include "tests/game/actors/TestTileSets.h"

#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "game/actors/GameComponents.h"

#include <sstream>

using namespace Tamrik;

namespace GuardBotTest
{

TAMRIK_DEFINE_BINDINGS(StandInPlayer)

void StandInPlayer::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<StandInPlayer>(table);
    table.Bind<StandInPlayer>("OnPlayerAttemptCatch", &StandInPlayer::OnPlayerAttemptCatch);
}

TAMRIK_DEFINE_BINDINGS(HubListener)

void HubListener::RegisterBindings(ClassBindings& table)
{
    table.Bind<HubListener>("OnPlayerSeen", &HubListener::OnPlayerSeen);
    table.Bind<HubListener>("OnAlarmBotDestroyed", &HubListener::OnAlarmBotDestroyed);
}

void EnemyWorld::SetUp()
{
    ResTreeTest::InTempDir::SetUp();
    if (HasFatalFailure())
    {
        return;
    }
    ResTreeTest::MakeFolders("res");
}

void EnemyWorld::Start()
{
    core_.reset(new EngineCore());
    objects_ = new GameObjectManager();
    RegisterWorldComponents(*objects_);
    Morv::RegisterGameComponents(*objects_);
    core_->AddSystem(objects_);
    collision_ = new TileCollision();
    core_->AddSystem(collision_);
    core_->AddSystem(new ResourceManager());
    tiles_ = new TileSystem();
    tiles_->SetTileSetLookup(&ActorTest::TestTileSets);
    core_->AddSystem(tiles_);
    core_->Initialize();
    core_->GetEvents().Subscribe("OnPlayerSeen", &listener_);
    core_->GetEvents().Subscribe("OnAlarmBotDestroyed", &listener_);
}

void EnemyWorld::TearDown()
{
    if (core_)
    {
        core_->GetEvents().Unsubscribe("OnPlayerSeen", &listener_);
        core_->GetEvents().Unsubscribe("OnAlarmBotDestroyed", &listener_);
        core_->Shutdown();
        core_.reset();
    }
    ResTreeTest::InTempDir::TearDown();
}

void EnemyWorld::LoadCollision(const std::vector<int>& values)
{
    std::ostringstream level;
    level << "Collision walls tiles16.ts 0 0 0 0 " << kWidth << ' ' << kHeight;
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        level << ' ' << (i < static_cast<int>(values.size()) ? values[i] : 0);
    }
    level << '\n';
    std::istringstream input(level.str());
    ASSERT_TRUE(tiles_->LoadTileMapFrom(input));
    ASSERT_EQ(tiles_->GetCollisionLayers().size(), 1u);
    ASSERT_EQ(collision_->GetGridCount(), 1);
}

std::vector<int> EnemyWorld::Floor(int firstColumn, int lastColumn)
{
    std::vector<int> values(kWidth * kHeight, 0);
    for (int column = firstColumn; column <= lastColumn; ++column)
    {
        SetTile(values, column, 4, 1);
    }
    return values;
}

void EnemyWorld::SetTile(std::vector<int>& values, int column, int row, int value)
{
    values[static_cast<size_t>(column + row * kWidth)] = value;
}

GameObject* EnemyWorld::Make(const std::string& name, float x, float y, std::vector<IComponent*> extra)
{
    Transform* transform = new Transform();
    transform->SetPosition(Vector3(x, y, 1.0f, 0.0f));
    GameObject* object = new GameObject();
    object->SetName(name);
    EXPECT_TRUE(object->AddComponent(transform));
    for (IComponent* component : extra)
    {
        EXPECT_TRUE(object->AddComponent(component));
    }
    objects_->InitializeObject(object);
    return object;
}

GameObject* EnemyWorld::MakePlayer(float x, float y)
{
    return Make("player", x, y, {new StandInPlayer(), new TileCollider()});
}

StandInPlayer* EnemyWorld::PlayerOf(GameObject* player) const
{
    return player ? player->GetComponent<StandInPlayer>(StandInPlayer::kTypeId) : nullptr;
}

void EnemyWorld::RefreshBoxes()
{
    for (const auto& entry : collision_->GetColliders())
    {
        entry.second->UpdateBox();
    }
}

Transform* EnemyWorld::TransformOf(GameObject* object)
{
    return object ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
}

void EnemyWorld::MoveTo(GameObject* object, float x, float y)
{
    Vector3 position = PositionOf(object);
    position.x = x;
    position.y = y;
    TransformOf(object)->SetPosition(position);
    RefreshBoxes();
}

Manifold EnemyWorld::Contact(GameObject* other, int tileValue, const Vector3& normal)
{
    Manifold manifold;
    manifold.colliding = true;
    manifold.tileValue = tileValue;
    manifold.normal = normal;
    manifold.other = other ? other->GetComponent<TileCollider>(TileCollider::kTypeId) : nullptr;
    return manifold;
}

void EnemyWorld::Deliver(GameObject* receiver, const Manifold& manifold)
{
    receiver->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&manifold))});
}

} // namespace GuardBotTest

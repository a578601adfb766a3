#include "tests/game/actors/enemies/GuardBotWorld.h"

#include "game/actors/GameComponents.h"

#include <utility>

using namespace Tamrik;

namespace GuardBotTest
{

TAMRIK_DEFINE_BINDINGS(StandInPlayer)

void StandInPlayer::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<StandInPlayer>(table);
    // The catch is asked for by name, so without this entry the request would not reach the
    // counter.
    table.Bind<StandInPlayer>("OnPlayerAttemptCatch", &StandInPlayer::OnPlayerAttemptCatch);
}

TAMRIK_DEFINE_BINDINGS(HubListener)

void HubListener::RegisterBindings(ClassBindings& table)
{
    table.Bind<HubListener>("OnPlayerSeen", &HubListener::OnPlayerSeen);
    table.Bind<HubListener>("OnAlarmBotDestroyed", &HubListener::OnAlarmBotDestroyed);
}

void EnemyWorld::RegisterComponents(GameObjectManager& objects)
{
    Morv::RegisterGameComponents(objects);
}

void EnemyWorld::Start()
{
    TestSupport::WorldSystems systems;
    // Must be set before the settings are moved into StartWorld.
    systems.collision = true;
    StartWorld(std::move(systems));
    Listen(&listener_, {"OnPlayerSeen", "OnAlarmBotDestroyed"});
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
    // Cells lie row after row: column 17 of row 3 is 17 + 3 * 20 = 77. Column and row must be
    // inside the grid, as nothing checks them here.
    values[static_cast<size_t>(column + row * kWidth)] = value;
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

void EnemyWorld::MoveTo(GameObject* object, float x, float y)
{
    // Starts from the whole current position so that only x and y change.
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
    // Holds the other object's collider, not the object; null marks a tile contact.
    manifold.other = other ? other->GetComponent<TileCollider>(TileCollider::kTypeId) : nullptr;
    return manifold;
}

void EnemyWorld::Deliver(GameObject* receiver, const Manifold& manifold)
{
    receiver->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&manifold))});
}

} // namespace GuardBotTest

#pragma once

// The small world of the guard, door and alarm-bot tests (the object manager, tile
// collision, the resource manager and the tile system, with the game's components), a
// stand-in player and a listener of the hub events these enemies send.

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollider.h"
#include "game/actors/GameComponentSupport.h"

#include "tests/game/flow/StandInPlayer.h"
#include "tests/support/SmallWorld.h"

#include <string>
#include <vector>

namespace GuardBotTest
{

// The game flow's stand-in player (the player's component code), which also counts the
// catches asked of it.
class StandInPlayer : public FlowTest::StandInPlayer
{
    TAMRIK_DECLARE_BINDINGS(StandInPlayer)

public:
    Tamrik::IComponent* Clone() const override { return new StandInPlayer(*this); }

    void OnPlayerAttemptCatch() { ++catches; }

    int catches = 0;
};

// Counts the hub events the enemies send.
class HubListener : public Tamrik::IInvocable
{
    TAMRIK_DECLARE_BINDINGS(HubListener)

public:
    void OnPlayerSeen() { ++seen; }
    void OnAlarmBotDestroyed() { ++botsDestroyed; }

    int seen = 0;
    int botsDestroyed = 0;
};

class EnemyWorld : public TestSupport::SmallWorld
{
protected:
    // Tiles are 16 units; the level is centred on the origin.
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 6;

    void RegisterComponents(Tamrik::GameObjectManager& objects) override;
    // Starts the engine with tile collision; the res tree must be written by then.
    void Start();
    // A collision layer of kWidth by kHeight cells, row 0 first; cells not given are 0.
    void LoadCollision(const std::vector<int>& values)
    {
        SmallWorldIn::LoadCollision(kWidth, kHeight, values);
    }
    // Row 4 solid from the first to the last column given, everything else free.
    static std::vector<int> Floor(int firstColumn = 0, int lastColumn = kWidth - 1);
    static void SetTile(std::vector<int>& values, int column, int row, int value);

    // The world centre of a cell.
    static float CellX(int column) { return (column - kWidth / 2 + 0.5f) * 16.0f; }
    static float CellY(int row) { return (row - kHeight / 2 + 0.5f) * 16.0f; }

    // The stand-in player (with a tile collider) at (x, y).
    Tamrik::GameObject* MakePlayer(float x, float y);
    StandInPlayer* PlayerOf(Tamrik::GameObject* player) const;

    // Colliders' boxes follow their positions, as tile collision does each frame.
    void RefreshBoxes();
    // Runs the object manager's update, which deletes the objects queued for destruction.
    void Flush() { objects_->Update(0.0f); }

    void MoveTo(Tamrik::GameObject* object, float x, float y);

    // A contact of the receiver's collider with the other's (null: a tile contact).
    static Tamrik::Manifold Contact(Tamrik::GameObject* other, int tileValue = 0,
                                    const Tamrik::Vector3& normal = Tamrik::Vector3());
    static void Deliver(Tamrik::GameObject* receiver, const Tamrik::Manifold& manifold);

    HubListener listener_;
};

} // namespace GuardBotTest

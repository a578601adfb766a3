#pragma once

// A small level for the guard, door and alarm-bot tests: a fresh temporary folder with a
// res tree, an engine with the object manager, resources, tile collision and the tile
// system, a stand-in player and a listener of the hub events these enemies send.

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponentSupport.h"
#include "game/flow/PlayerCharacter.h"

#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace GuardBotTest
{

// Takes the player's component code and counts the catches asked of it.
class StandInPlayer : public Tamrik::IComponent, public Morv::IPlayerCharacter
{
    TAMRIK_DECLARE_BINDINGS(StandInPlayer)

public:
    static constexpr Tamrik::TypeId kTypeId = Morv::kCharacterControllerTypeId;

    void Initialize(Tamrik::EngineCore*) override {}
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override { return new StandInPlayer(*this); }
    bool IsHiding() const override { return hiding; }

    void OnPlayerAttemptCatch() { ++catches; }

    bool hiding = false;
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

class EnemyWorld : public ResTreeTest::InTempDir
{
protected:
    // Tiles are 16 units; the level is centred on the origin.
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 6;

    void SetUp() override;
    void TearDown() override;
    // Starts the engine; the res tree must be written by then.
    void Start();
    // A collision layer of kWidth by kHeight cells, row 0 first; cells not given are 0.
    void LoadCollision(const std::vector<int>& values);
    // Row 4 solid from the first to the last column given, everything else free.
    static std::vector<int> Floor(int firstColumn = 0, int lastColumn = kWidth - 1);
    static void SetTile(std::vector<int>& values, int column, int row, int value);

    // The world centre of a cell.
    static float CellX(int column) { return (column - kWidth / 2 + 0.5f) * 16.0f; }
    static float CellY(int row) { return (row - kHeight / 2 + 0.5f) * 16.0f; }

    // A new initialised object with a Transform at (x, y) and the given components.
    Tamrik::GameObject* Make(const std::string& name, float x, float y,
                             std::vector<Tamrik::IComponent*> extra = {});
    // The stand-in player (with a tile collider) at (x, y).
    Tamrik::GameObject* MakePlayer(float x, float y);
    StandInPlayer* PlayerOf(Tamrik::GameObject* player) const;

    // Colliders' boxes follow their positions, as tile collision does each frame.
    void RefreshBoxes();
    // Runs the object manager's update, which deletes the objects queued for destruction.
    void Flush() { objects_->Update(0.0f); }

    static Tamrik::Transform* TransformOf(Tamrik::GameObject* object);
    static Tamrik::Vector3 PositionOf(Tamrik::GameObject* object)
    {
        return TransformOf(object)->GetPosition();
    }
    void MoveTo(Tamrik::GameObject* object, float x, float y);

    // A contact of the receiver's collider with the other's (null: a tile contact).
    static Tamrik::Manifold Contact(Tamrik::GameObject* other, int tileValue = 0,
                                    const Tamrik::Vector3& normal = Tamrik::Vector3());
    static void Deliver(Tamrik::GameObject* receiver, const Tamrik::Manifold& manifold);

    std::unique_ptr<Tamrik::EngineCore> core_;
    Tamrik::GameObjectManager* objects_ = nullptr;
    Tamrik::TileCollision* collision_ = nullptr;
    Tamrik::TileSystem* tiles_ = nullptr;
    HubListener listener_;
};

} // namespace GuardBotTest

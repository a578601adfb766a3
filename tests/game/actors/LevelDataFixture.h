#pragma once

// The fixture of the level-data tests (LevelData*Test.cpp): the game's own level data as
// the program reads it, with the real res tree, every engine system, the game's
// components and the game system, on frames of exactly 1/60 s. A level of the level list
// is loaded the way the game loads it. EachLevel and WalkedLevel are instantiated once,
// over the listed levels, in LevelDataFixture.cpp.
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/platform/Clock.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/objects/CheckpointComponent.h"
#include "game/actors/objects/MonologueActivatorComponent.h"
#include "game/actors/player/CharacterController.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Monologue.h"
#include "game/flow/MonologueRegistry.h"
#include "tests/support/ClippedPictures.h"
#include "tests/support/Display.h"
#include "tests/support/ListedLevels.h"
#include "tests/support/RealProgramTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Morv
{

namespace LevelDataTest
{

using namespace Tamrik;

// Notes the object behind every contact its own object gets from another object.
class TouchLog : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(TouchLog)

public:
    static constexpr TypeId kTypeId = MakeTypeId("zTch");

    explicit TouchLog(std::shared_ptr<std::vector<GSlotMapKey>> log) : log_(std::move(log)) {}
    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new TouchLog(*this); }

    void OnCollision(const Manifold* manifold)
    {
        if (manifold && manifold->other && manifold->other->GetParent())
        {
            log_->push_back(manifold->other->GetParent()->GetId());
        }
    }
    void SetLog(std::shared_ptr<std::vector<GSlotMapKey>> log) { log_ = std::move(log); }

private:
    std::shared_ptr<std::vector<GSlotMapKey>> log_;
};

inline bool Contains(const std::vector<GSlotMapKey>& keys, const GSlotMapKey& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

class LevelData : public TestSupport::RealProgramTest
{
protected:
    void SetUp() override
    {
        TestSupport::DrawOnThisThread();
        // Frames of exactly 1/60 s whatever the machine's speed. The process's clock counts
        // the same frames, so every stopwatch of the game (a notice's key guard, a switch's
        // or a trigger's) follows play, not the machine's load.
        Platform::SetCounterSource([this] { return counter_; }, kCountsPerSecond);
        StartProgram();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        // Play is judged by the game's state alone.
        TestSupport::ClipPictures(true);
    }

    void TearDown() override
    {
        RealProgramTest::TearDown();
        Platform::SetCounterSource(nullptr, 0);
    }

    // The placed enemies and hazards that catch the player by touch.
    size_t CountCatchers() const
    {
        size_t count = 0;
        for (const char* name : {"guard", "mummy", "bat", "eyeball-spawner", "spider", "statue", "lava-spawner",
                                 "raptor", "tall-grass"})
        {
            count += Named(name).size();
        }
        return count;
    }

    static int CountCells(const TileLayer& layer, int value)
    {
        return static_cast<int>(std::count(layer.tiles.begin(), layer.tiles.end(), value));
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            core_->RunFrame();
        }
    }

    // Whether the game's own level list holds the level a test was made for.
    bool Listed(const std::string& id) const
    {
        const std::vector<std::string>& levels = game_->GetLevelList();
        return std::find(levels.begin(), levels.end(), id) != levels.end();
    }

    // Loads a listed level as the level-start scene does, and lets the world run.
    void PlayLevel(const std::string& id)
    {
        game_->SetCurrentLevel(id);
        game_->RequestLevelLoad();
        core_->RunFrame();
        core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    }

    // A key as the window delivers it, read by the input system in the next frame.
    static void Key(SDLKey key, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    GameObject* Player() const
    {
        const std::vector<GameObject*> players = Named("player");
        return players.empty() ? nullptr : players[0];
    }
    CharacterController* Controller() const
    {
        GameObject* player = Player();
        return player ? player->GetComponent<CharacterController>(CharacterController::kTypeId) : nullptr;
    }
    static Transform* TransformOf(const GameObject* object)
    {
        return object ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    }
    static Vector3 PositionOf(const GameObject* object)
    {
        const Transform* transform = TransformOf(object);
        return transform ? transform->GetPosition() : Vector3();
    }
    static RigidBody* BodyOf(const GameObject* object)
    {
        return object ? object->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr;
    }
    static void Place(GameObject* object, float x, float y)
    {
        Transform* transform = TransformOf(object);
        ASSERT_NE(nullptr, transform);
        transform->SetPosition(Vector3(x, y, transform->GetPosition().z, 1.0f));
    }
    static const TileLayer& CollisionLayer()
    {
        const TileLayer* layer = TileSystem::FindLayerByName("collision");
        EXPECT_NE(nullptr, layer);
        static const TileLayer none;
        return layer ? *layer : none;
    }
    // The centre of a collision cell in world units.
    static Vector3 CellCentre(int column, int row)
    {
        const TileLayer& layer = CollisionLayer();
        const Vector3 corner = layer.TileToWorld(column, row);
        return Vector3(corner.x + 0.5f * layer.tileWidth, corner.y + 0.5f * layer.tileHeight, corner.z, 1.0f);
    }
    static int CellValue(int column, int row)
    {
        const TileLayer& layer = CollisionLayer();
        if (column < 0 || row < 0 || column >= layer.width || row >= layer.height)
        {
            return 1;
        }
        return layer.tiles[static_cast<size_t>(row * layer.width + column)];
    }
    // Catches are refused from now on, so a walk is not cut short by an enemy.
    // No notice or dialogue stops the world under a drop of the player, and nothing catches
    // him.
    void ReadyForDrops()
    {
        for (const char* name : {"popup-sign", "popup-once", "monologue"})
        {
            for (GameObject* object : Named(name))
            {
                objects_->DestroyObject(object->GetId());
            }
        }
        MakePlayerUntouchable();
    }

    void MakePlayerUntouchable()
    {
        CharacterController* controller = Controller();
        ASSERT_NE(nullptr, controller);
        if (!controller->invulnerable)
        {
            core_->GetEvents().Send("OnPlayerSuperToggle");
        }
        ASSERT_TRUE(controller->invulnerable);
    }
    // Frames until the condition holds, at most limit; whether it came true.
    bool FramesUntil(int limit, const std::function<bool()>& condition)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (condition())
            {
                return true;
            }
            core_->RunFrame();
        }
        return condition();
    }

    // The player, held still and with the actors' brains stopped, is put on the object:
    // in that frame both must hear of the contact, and the object must leave the
    // player's body where it was.
    void ExpectTouchFelt(GameObject* object)
    {
        GameObject* player = Player();
        ASSERT_NE(nullptr, player);
        ASSERT_NE(nullptr, object);
        auto playerLog = std::make_shared<std::vector<GSlotMapKey>>();
        auto objectLog = std::make_shared<std::vector<GSlotMapKey>>();
        // One log per object; the player's is reused from touch to touch.
        for (auto [owner, log] : {std::make_pair(player, playerLog), std::make_pair(object, objectLog)})
        {
            if (TouchLog* existing = owner->GetComponent<TouchLog>(TouchLog::kTypeId))
            {
                existing->SetLog(log);
            }
            else
            {
                ASSERT_TRUE(owner->AddComponent(new TouchLog(log)));
            }
        }
        EXPECT_NE(nullptr, object->GetComponent(TileCollider::kTypeId)) << "tile collision cannot see it";

        core_->GetEvents().SendWithArgs("OnSuspendBrains", ArgList{Variant(true)});
        RigidBody* body = BodyOf(player);
        ASSERT_NE(nullptr, body);
        body->SetVelocity(Vector3());
        body->SetGravity(Vector3());
        ASSERT_NE(nullptr, Controller());
        ASSERT_FALSE(Controller()->caught) << "caught before the touch";
        ASSERT_FALSE(game_->IsSuspended()) << "the game is held before the touch";
        // On the object, out of the rock: a tall trigger may reach down into the floor,
        // and the floor would push the player out of it.
        Vector3 at = PositionOf(object);
        const TileCollider* box = object->GetComponent<TileCollider>(TileCollider::kTypeId);
        const float reach = box != nullptr ? box->extents.y : 0.0f;
        for (float up = 16.0f; up < reach + 8.0f && TileCollision::GetTileAt(0, at) == 1; up += 16.0f)
        {
            at.y = PositionOf(object).y - up;
        }
        Place(player, at.x, at.y);
        const GSlotMapKey objectKey = object->GetId();
        core_->RunFrame();

        EXPECT_TRUE(Contains(*playerLog, objectKey)) << "the player was not told of the touch";
        EXPECT_TRUE(Contains(*objectLog, player->GetId())) << "the object was not told of the touch";
        const Vector3 now = PositionOf(player);
        EXPECT_NEAR(at.x, now.x, 0.01f) << "the object pushed the player";
        EXPECT_NEAR(at.y, now.y, 0.01f) << "the object pushed the player";
        core_->GetEvents().SendWithArgs("OnSuspendBrains", ArgList{Variant(false)});
    }

    // What touching the object must have done to the level, a few frames on.
    void ExpectTouchTookEffect(const std::string& name, const GSlotMapKey& key, bool hadCheckpoint,
                               const LevelState& before)
    {
        // A taken object goes at the next frame; a count made twice would show by then.
        Frames(3);
        const LevelState& state = game_->GetLevelState();
        if (name == "coin")
        {
            EXPECT_EQ(before.coins + 1, state.coins);
            EXPECT_EQ(nullptr, objects_->GetObject(key)) << "a taken coin stays";
        }
        else if (name == "arti-fact")
        {
            EXPECT_EQ(before.artifacts + 1, state.artifacts) << "counted once, however long it is touched";
            EXPECT_EQ(nullptr, objects_->GetObject(key)) << "a taken arti-fact stays";
        }
        else if (name == "artifact")
        {
            EXPECT_TRUE(state.goalArtifactTaken);
            ASSERT_NE(nullptr, Controller());
            EXPECT_TRUE(Controller()->carryingArtifact);
        }
        if (hadCheckpoint)
        {
            const GameObject* object = objects_->GetObject(key);
            ASSERT_NE(nullptr, object);
            const CheckpointComponent* checkpoint =
                object->GetComponent<CheckpointComponent>(CheckpointComponent::kTypeId);
            ASSERT_NE(nullptr, checkpoint);
            EXPECT_TRUE(checkpoint->IsChecked());
        }
    }

    void TouchAndCheck(GameObject* object)
    {
        ASSERT_NE(nullptr, object);
        const std::string name = object->GetName();
        const GSlotMapKey key = object->GetId();
        const bool checkpoint = object->GetComponent(CheckpointComponent::kTypeId) != nullptr;
        const LevelState before = game_->GetLevelState();
        const auto* activator = object->GetComponent<MonologueActivatorComponent>(MonologueActivatorComponent::kTypeId);
        const bool dialogue = activator != nullptr && !activator->script.empty();
        const bool ending = dialogue && EndsTheGame(*object);
        ExpectTouchFelt(object);
        if (!dialogue)
        {
            CloseWhatTheTouchOpened();
        }
        ExpectTouchTookEffect(name, key, checkpoint, before);
        if (dialogue)
        {
            // Its dialogue stops the world; skipped with Escape, play goes on, or, after the
            // last one, the credits come up over the menu.
            ASSERT_TRUE(FramesUntil(10, [&] { return core_->IsPaused(); })) << "the dialogue never opened";
            Key(SDLK_ESCAPE, true);
            Frames(2);
            Key(SDLK_ESCAPE, false);
            if (ending)
            {
                ASSERT_TRUE(FramesUntil(10, [&] { return SceneNames() == "main-menu credits"; }))
                    << "no credits after the last dialogue: " << SceneNames();
            }
            else
            {
                ASSERT_TRUE(FramesUntil(10, [&] { return !core_->IsPaused(); }))
                    << "play never went on after the dialogue";
            }
        }
        // A lever may have started a wall that holds the game while the camera shows it.
        EXPECT_TRUE(FramesUntil(600, [&] { return !game_->IsSuspended(); })) << "the game stayed suspended";
    }

    // A notice or a dialogue that a touch opens pauses the world, and every later touch
    // would go unfelt: close it with Return, as a player does. The player steps off first,
    // or a notice board would open again at the next contact.
    void CloseWhatTheTouchOpened()
    {
        if (Controller() && Controller()->paused)
        {
            const Vector3 at = PositionOf(Player());
            Place(Player(), at.x, at.y - 32.0f);
        }
        // A notice takes keys only after its first half second of (game) time.
        for (int i = 0; i < 300 && Controller() && Controller()->paused; ++i)
        {
            Key(SDLK_RETURN, i % 6 < 3);
            core_->RunFrame();
        }
        Key(SDLK_RETURN, false);
        Frames(2);
        ASSERT_NE(nullptr, Controller());
        EXPECT_FALSE(Controller()->paused) << "what the touch opened never closed";
    }

    // A dialogue whose end ends the game.
    static bool EndsTheGame(const GameObject& object)
    {
        const auto* activator = object.GetComponent<MonologueActivatorComponent>(MonologueActivatorComponent::kTypeId);
        const Monologue* script =
            activator != nullptr && GetMonologueRegistry() ? GetMonologueRegistry()->Find(activator->script) : nullptr;
        return script != nullptr && script->GetAtEnd() == "OnMlgEpilogueWin";
    }

    std::string SceneNames() const
    {
        std::string names;
        for (UiElement* scene : ui_->GetScenes())
        {
            names += (names.empty() ? "" : " ") + (scene != nullptr ? scene->GetName() : std::string());
        }
        return names;
    }
};

// The checks made level by level, one test per level of the list.
class EachLevel : public LevelData, public ::testing::WithParamInterface<std::string>
{
};

// The long walks, one test per level: every listed level, or only the first in the
// sanitizer build, whose frames are many times slower.
class WalkedLevel : public LevelData, public ::testing::WithParamInterface<std::string>
{
};

inline std::vector<std::string> WalkedLevels()
{
    std::vector<std::string> levels = TestSupport::ListedLevels();
#if defined(__SANITIZE_ADDRESS__)
    levels.resize(1);
#endif
    return levels;
}

} // namespace LevelDataTest

} // namespace Morv

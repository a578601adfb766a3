// The game's own level data as the program reads it: the real res tree, every engine
// system, the game's components and the game system. Each level of the level list is
// loaded the way the game loads it, and must hold what a playable level needs.
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/platform/Clock.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/elements/TextLayout.h"
#include "engine/world/components/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Font.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightEmitter.h"
#include "engine/world/tiles/LightRaycaster.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/enemies/AlarmBotController.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/objects/CheckpointComponent.h"
#include "game/actors/objects/CollisionTriggerComponent.h"
#include "game/actors/objects/MonologueActivatorComponent.h"
#include "game/actors/objects/MovableWallComponent.h"
#include "game/actors/objects/PopupComponent.h"
#include "game/actors/objects/SwitchSourceComponent.h"
#include "game/actors/player/CharacterController.h"
#include "game/flow/GameSystem.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/Monologue.h"
#include "game/flow/MonologueRegistry.h"
#include "game/flow/Options.h"
#include "game/program/Program.h"
#include "tests/engine/world/tiles/LightMarch.h"
#include "tests/support/ClippedPictures.h"
#include "tests/support/Display.h"
#include "tests/support/ListedLevels.h"
#include "tests/support/RealProgramTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace Morv
{

namespace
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

TAMRIK_DEFINE_BINDINGS(TouchLog)

void TouchLog::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<TouchLog>(table);
    table.Bind<TouchLog>("OnCollision", &TouchLog::OnCollision);
}

// What the player has to touch to play a level through: pickups, the goal idol,
// checkpoints, switches and triggers.
bool MustBeTouched(const GameObject& object)
{
    const std::string& name = object.GetName();
    return name == "coin" || name == "arti-fact" || name == "artifact" ||
           object.GetComponent(CheckpointComponent::kTypeId) != nullptr ||
           object.GetComponent(CollisionTriggerComponent::kTypeId) != nullptr ||
           object.GetComponent(SwitchSourceComponent::kTypeId) != nullptr;
}

bool Contains(const std::vector<GSlotMapKey>& keys, const GSlotMapKey& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The lines of a text, wrapped as a text area of that width wraps it, that hold a single
// word below or above other lines of the same paragraph: a word left alone on the last
// line of a notice reads as a slip. A paragraph is what a newline ends.
std::vector<std::string> LoneWordLines(const Font& font, const std::string& text, int width)
{
    std::vector<std::string> lone;
    size_t begin = 0;
    while (begin <= text.size())
    {
        const size_t end = std::min(text.find('\n', begin), text.size());
        const std::string paragraph = text.substr(begin, end - begin);
        const std::vector<TextLine> lines = WrapText(font, paragraph, width);
        for (const TextLine& line : lines)
        {
            std::string words =
                paragraph.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
            words.erase(words.find_last_not_of(' ') + 1);
            if (lines.size() > 1 && words.find(' ') == std::string::npos)
            {
                lone.push_back(words);
            }
        }
        begin = end + 1;
    }
    return lone;
}

// The text as the text area draws it, a line between brackets.
std::string AsDrawn(const Font& font, const std::string& text, int width)
{
    std::string drawn;
    for (const TextLine& line : WrapText(font, text, width))
    {
        drawn += "[" + text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)) + "]";
    }
    return drawn;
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

std::vector<std::string> WalkedLevels()
{
    std::vector<std::string> levels = TestSupport::ListedLevels();
#if defined(__SANITIZE_ADDRESS__)
    levels.resize(1);
#endif
    return levels;
}

// The drops at slow frames, one test per level, frame time (counts of the 600 a second)
// and shard of the floor cells dropped on (the cell's place in the level's list leaving
// the shard when divided by the shard count), so that each stays short.
using DropCase = std::tuple<std::string, uint64_t, int>;

class DropsAtFrameTime : public LevelData, public ::testing::WithParamInterface<DropCase>
{
protected:
    const std::string& Level() const { return std::get<0>(GetParam()); }
    uint64_t CountsPerFrame() const { return std::get<1>(GetParam()); }
    bool InShard(size_t cell, int shards) const { return static_cast<int>(cell % shards) == std::get<2>(GetParam()); }
};

class SeamDrops : public DropsAtFrameTime
{
};

// Each shard takes a minute of the sanitizer build at the longest frames.
constexpr int kThinFloorShards = 2;

class ThinFloorDrops : public DropsAtFrameTime
{
};

// level_1_at_1_24s for the first level at frames of 1/24 s, and _2 after it for its
// second shard when there are shards.
template <int kShards>
std::string DropCaseName(const ::testing::TestParamInfo<DropCase>& info)
{
    std::string name =
        TestSupport::LevelTestName(::testing::TestParamInfo<std::string>(std::get<0>(info.param), info.index)) +
        "_at_1_" + std::to_string(600 / std::get<1>(info.param)) + "s";
    if (kShards > 1)
    {
        name += "_" + std::to_string(std::get<2>(info.param) + 1);
    }
    return name;
}

TEST_F(LevelData, EveryGamePrototypeLoadsWithItsGameComponent)
{
    struct Case
    {
        const char* prototype;
        const char* name;
        TypeId component; // 0: only the object itself is checked
    };
    const Case cases[] = {
        {"player.gobj", "player", CharacterController::kTypeId},
        {"guard.gobj", "guard", GuardController::kTypeId},
        {"checkpoint.gobj", "checkpoint", CheckpointComponent::kTypeId},
        {"alarm-bot.gobj", "alarm-bot", AlarmBotController::kTypeId},
        {"coin.gobj", "coin", 0},
        {"arti-fact.gobj", "arti-fact", 0},
        {"artifact.gobj", "artifact", 0},
        {"hide-icon.gobj", "hide-icon", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prototype);
        const GameObject* prototype = resources_->GetPrototype(c.prototype);
        ASSERT_NE(nullptr, prototype);
        EXPECT_EQ(c.name, prototype->GetName());
        EXPECT_NE(nullptr, prototype->GetComponent(Sprite::kTypeId));
        if (c.component != 0)
        {
            EXPECT_NE(nullptr, prototype->GetComponent(c.component));
        }
    }
}

TEST_F(LevelData, TheConfigurationSetsTheAlarmRules)
{
    const AlarmSettings& settings = game_->GetAlarmSettings();
    EXPECT_EQ("light.ts", settings.lightTileNormal);
    EXPECT_EQ("light-alarm.ts", settings.lightTileAlarm);
    // Above 0, or a full alert would never cool down.
    EXPECT_GT(settings.lightCooldownMultiplier, 0.0f);
    EXPECT_FALSE(settings.enableWinKey);
    EXPECT_FALSE(settings.enableSuperKey);
}

TEST_F(LevelData, TheListHoldsTheLevelsTheTestsWereMadeFor)
{
    const std::vector<std::string>& levels = game_->GetLevelList();
    EXPECT_GE(levels.size(), 2u);
    EXPECT_EQ(TestSupport::ListedLevels(), levels);
}

TEST_F(LevelData, EverySummaryWrapsOnTheLevelCardWithoutALoneWord)
{
    UiFactory& factory = UiFactory::GetInstance();
    UiScene* select = factory.CreateScene("level-select.scn");
    ASSERT_NE(nullptr, select);
    const UiElement* summary = select->FindByName("txa_summary");
    ASSERT_NE(nullptr, summary);
    ASSERT_NE(nullptr, select->GetFont());
    for (const std::string& id : game_->GetLevelList())
    {
        const ILevelInfo* info = game_->GetLevelInfoProvider().GetLevelInfo(id);
        ASSERT_NE(nullptr, info) << id;
        EXPECT_EQ(std::vector<std::string>(),
                  LoneWordLines(*select->GetFont(), info->GetSummary(), summary->GetWidth()))
            << id << ": " << AsDrawn(*select->GetFont(), info->GetSummary(), summary->GetWidth());
    }
    factory.DestroyScene(select);
}

// Every notice as its trigger shows it, and every line of every dialogue as the dialogue
// lays it out beside its portrait, read in the font and at the width they are drawn in.
TEST_P(EachLevel, EveryNoticeAndDialogueLineWrapsWithoutALoneWord)
{
    PlayLevel(GetParam());
    const auto topScene = [this]() -> UiScene*
    {
        const std::vector<UiElement*> scenes = ui_->GetScenes();
        return scenes.empty() ? nullptr : dynamic_cast<UiScene*>(scenes.back());
    };
    const auto expectWhole = [](const UiScene& scene, const UiElement& area)
    {
        ASSERT_NE(nullptr, scene.GetFont()) << scene.GetName();
        EXPECT_EQ(std::vector<std::string>(),
                  LoneWordLines(*scene.GetFont(), area.GetText(), area.GetWidth()))
            << AsDrawn(*scene.GetFont(), area.GetText(), area.GetWidth());
    };

    std::vector<GSlotMapKey> keys;
    objects_->FindObjectsWithComponent(PopupComponent::kTypeId, keys);
    for (const GSlotMapKey& key : keys)
    {
        GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object);
        PopupComponent* popup = object->GetComponent<PopupComponent>(PopupComponent::kTypeId);
        SCOPED_TRACE(popup->title);
        if (popup->text.empty())
        {
            continue;
        }
        UiElement* below = ui_->GetScenes().empty() ? nullptr : ui_->GetScenes().back();
        ASSERT_TRUE(popup->Show());
        ASSERT_TRUE(FramesUntil(5, [&] { return topScene() != nullptr && topScene() != below; }));
        const UiElement* area = topScene()->FindByName(popup->textElement);
        ASSERT_NE(nullptr, area);
        expectWhole(*topScene(), *area);
        ui_->RequestPop();
        ASSERT_TRUE(FramesUntil(10, [&] { return !core_->IsPaused(); })) << "the notice never closed";
    }

    // Dialogues in turn; the one that ends the game, and the level with it, last.
    keys.clear();
    objects_->FindObjectsWithComponent(MonologueActivatorComponent::kTypeId, keys);
    std::stable_partition(keys.begin(), keys.end(),
                          [this](const GSlotMapKey& key)
                          {
                              const GameObject* object = objects_->GetObject(key);
                              return object != nullptr && !EndsTheGame(*object);
                          });
    for (const GSlotMapKey& key : keys)
    {
        GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object) << "a dialogue's object went before its turn";
        auto* activator =
            object->GetComponent<MonologueActivatorComponent>(MonologueActivatorComponent::kTypeId);
        SCOPED_TRACE(activator->script);
        if (activator->script.empty())
        {
            continue;
        }
        activator->OnDelayedMonologue();
        ASSERT_TRUE(
            FramesUntil(5, [&] { return topScene() != nullptr && topScene()->GetName() == "monologue"; }));
        const Monologue* script = GetMonologueRegistry()->Find(activator->script);
        ASSERT_NE(nullptr, script);
        // Return after Return, each line read as it comes up.
        int read = 0;
        std::string last;
        for (int i = 0; i < 120 * script->GetLineCount() && topScene() != nullptr &&
                        topScene()->GetName() == "monologue";
             ++i)
        {
            const UiElement* area = topScene()->FindByName("txa_text");
            ASSERT_NE(nullptr, area);
            if (area->GetText() != last)
            {
                last = area->GetText();
                ++read;
                expectWhole(*topScene(), *area);
            }
            Key(SDLK_RETURN, i % 6 < 3);
            core_->RunFrame();
        }
        Key(SDLK_RETURN, false);
        EXPECT_EQ(script->GetLineCount(), read) << "lines not read";
        Frames(2);
    }
}

TEST_P(EachLevel, IsPlayable)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    ASSERT_FALSE(FindFile(id).empty()) << "not in the res tree";
    const ILevelInfo* info = game_->GetLevelInfoProvider().GetLevelInfo(id);
    ASSERT_NE(nullptr, info);

    game_->SetCurrentLevel(id);
    game_->RequestLevelLoad();
    core_->RunFrame();
    ASSERT_FALSE(tiles_->GetMapProperty("level-name").empty());
    EXPECT_EQ(tiles_->GetMapProperty("background-music"), game_->GetLevelMusic());

    ASSERT_EQ(1u, Named("player").size());
    EXPECT_NE(nullptr, Named("player")[0]->GetComponent(CharacterController::kTypeId));
    EXPECT_EQ(1u, Named("camera").size());
    EXPECT_EQ(1u, Named("artifact").size()) << "the goal idol";
    if (info->IsNoAlarm())
    {
        // Without the alarm a guard's eyes count for nothing; the level's keepers
        // catch by touch instead.
        EXPECT_GT(CountCatchers(), 0u);
    }
    else
    {
        EXPECT_FALSE(Named("guard").empty());
    }
    EXPECT_FALSE(Named("checkpoint").empty());
    EXPECT_FALSE(Named("torch").empty());

    // The header's counts are the collectibles placed, and the game counted them.
    const LevelState& state = game_->GetLevelState();
    EXPECT_GT(info->GetCoinCount(), 0);
    EXPECT_EQ(info->GetCoinCount(), static_cast<int>(Named("coin").size()));
    EXPECT_EQ(info->GetArtifactCount(), static_cast<int>(Named("arti-fact").size()));
    EXPECT_EQ(info->GetCoinCount(), state.coinTotal);
    EXPECT_EQ(info->GetArtifactCount(), state.artifactTotal);
    EXPECT_FALSE(info->IsBoss() && info->IsNoAlarm()) << "a boss level and a no-alarm level at once";

    const TileLayer* collision = TileSystem::FindLayerByName("collision");
    ASSERT_NE(nullptr, collision);
    EXPECT_GE(CountCells(*collision, 101), 1) << "no goal tile";
    EXPECT_GE(CountCells(*collision, 99), 1) << "no hide spot";
    if (info->IsBoss())
    {
        // The player starts outside the boss zone (x below 750) and wins inside it.
        EXPECT_GE(PositionOf(Named("player")[0]).x, 750.0f) << "the boss level starts inside its zone";
        bool goalInZone = false;
        for (int row = 0; row < collision->height; ++row)
        {
            for (int column = 0; column < collision->width; ++column)
            {
                const float x = collision->TileToWorld(column, row).x + 0.5f * float(collision->tileWidth);
                goalInZone = goalInZone || (collision->GetTile(column, row) == 101 && x < 750.0f);
            }
        }
        EXPECT_TRUE(goalInZone) << "no goal tile inside the boss zone";
    }

    // A second of play: the guard walks his beat, the player stays inside the hall.
    GameObject* guard = Named("guard").empty() ? nullptr : Named("guard")[0];
    const float guardStart = guard != nullptr ? PositionOf(guard).x : 0.0f;
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    Frames(60);
    if (guard != nullptr)
    {
        ASSERT_EQ(guard, Named("guard")[0]);
        EXPECT_GT(std::fabs(PositionOf(guard).x - guardStart), 5.0f);
    }
    const std::vector<GameObject*> players = Named("player");
    ASSERT_EQ(1u, players.size());
    const Transform* t = players[0]->GetComponent<Transform>(Transform::kTypeId);
    ASSERT_NE(nullptr, t);
    const float halfWidth = 0.5f * float(collision->width * collision->tileWidth);
    const float halfHeight = 0.5f * float(collision->height * collision->tileHeight);
    EXPECT_GT(t->GetPosition().x, collision->origin.x - halfWidth);
    EXPECT_LT(t->GetPosition().x, collision->origin.x + halfWidth);
    EXPECT_GT(t->GetPosition().y, collision->origin.y - halfHeight);
    EXPECT_LT(t->GetPosition().y, collision->origin.y + halfHeight);
    EXPECT_FALSE(game_->GetLevelState().caught);
}

TEST_P(WalkedLevel, EveryObjectToTouchFeelsThePlayerAndLetsHimThrough)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    PlayLevel(id);
    // Put on an object beside a guard, the player must not be caught before the next.
    MakePlayerUntouchable();
    // The idol last: taking it raises the alarm, which could spoil the other touches.
    std::vector<GSlotMapKey> keys;
    for (GameObject* object : objects_->GetObjects())
    {
        if (MustBeTouched(*object))
        {
            keys.push_back(object->GetId());
        }
    }
    std::stable_partition(keys.begin(), keys.end(), [&](const GSlotMapKey& key) {
        return objects_->GetObject(key)->GetName() != "artifact";
    });
    // The dialogue that ends the game after everything: it takes the level away.
    std::stable_partition(keys.begin(), keys.end(),
                          [&](const GSlotMapKey& key) { return !EndsTheGame(*objects_->GetObject(key)); });
    EXPECT_GE(keys.size(), 3u) << "no coins, idol or checkpoint found";
    for (const GSlotMapKey& key : keys)
    {
        GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object);
        const Vector3 p = PositionOf(object);
        SCOPED_TRACE(object->GetName() + " at " + std::to_string(p.x) + ", " + std::to_string(p.y));
        TouchAndCheck(object);
    }
}

TEST_F(LevelData, EveryPaletteObjectToTouchFeelsThePlayerAndLetsHimThrough)
{
    const std::vector<std::string> levels = game_->GetLevelList();
    ASSERT_FALSE(levels.empty());
    std::vector<std::string> checked;
    for (const auto& entry : objects_->GetPalette())
    {
        const GameObject* prototype = resources_->GetPrototype(entry.second);
        if (prototype == nullptr || !MustBeTouched(*prototype))
        {
            continue;
        }
        SCOPED_TRACE(entry.second);
        checked.push_back(entry.second);
        PlayLevel(levels[0]);
        GameObject* object = objects_->CreateFromPalette(entry.first, true);
        ASSERT_NE(nullptr, object);
        const Vector3 start = PositionOf(Player());
        Place(object, start.x, start.y);
        TouchAndCheck(object);
    }
    for (const char* expected : {"coin.gobj", "arti-fact.gobj", "artifact.gobj", "checkpoint.gobj"})
    {
        EXPECT_NE(checked.end(), std::find(checked.begin(), checked.end(), expected)) << expected;
    }
}

TEST_P(WalkedLevel, FromTheTopOfEveryLadderThePlayerWalksOrJumpsOntoTheLedge)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    int ledges = 0;
    PlayLevel(id);
    // Sizes, not the layer: every walk below loads the level again, and the layer with it.
    const int width = CollisionLayer().width;
    const int height = CollisionLayer().height;
    for (int column = 0; column < width; ++column)
    {
        for (int top = 1; top < height; ++top)
        {
            if (CellValue(column, top) != 96 || CellValue(column, top - 1) == 96)
            {
                continue;
            }
            for (int side : {-1, 1})
            {
                const int ledge = CellValue(column + side, top);
                if (ledge < 1 || ledge > 95 || CellValue(column + side, top - 1) != 0)
                {
                    continue;
                }
                ++ledges;
                for (bool jump : {false, true})
                {
                    SCOPED_TRACE(std::string(jump ? "jump " : "walk ") + (side < 0 ? "left" : "right") +
                                 " from the ladder top in column " + std::to_string(column));
                    PlayLevel(id);
                    MakePlayerUntouchable();
                    // The last tile of the climb, up to the top.
                    const Vector3 rung = CellCentre(column, top);
                    const Vector3 stand = CellCentre(column, top - 1);
                    Place(Player(), rung.x, rung.y);
                    Key(SDLK_UP, true);
                    ASSERT_TRUE(FramesUntil(60, [&] {
                        return Controller()->grounded && !Controller()->climbing &&
                               std::fabs(PositionOf(Player()).y - stand.y) < 0.01f;
                    })) << "never reached the top";
                    Key(SDLK_UP, false);
                    Frames(2);
                    const SDLKey way = side < 0 ? SDLK_LEFT : SDLK_RIGHT;
                    Key(way, true);
                    if (jump)
                    {
                        Key(SDLK_z, true);
                    }
                    Frames(jump ? 45 : 30);
                    Key(way, false);
                    Key(SDLK_z, false);
                    FramesUntil(120, [&] { return Controller()->grounded && !Controller()->jumping; });
                    Frames(2);
                    const Vector3 end = PositionOf(Player());
                    EXPECT_NEAR(stand.y, end.y, 0.5f) << "not standing on the ledge";
                    EXPECT_GE((end.x - stand.x) * side, 24.0f) << "did not get onto the ledge";
                }
            }
        }
    }
    EXPECT_GE(ledges, 1);
}

TEST_P(WalkedLevel, WalkingOrJumpingIntoAGuardLeavesHimOnHisFloor)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    for (bool jump : {false, true})
    {
        SCOPED_TRACE(jump ? "jumping" : "walking");
        PlayLevel(id);
        if (Named("guard").empty())
        {
            return; // a level without the alarm may hold no guard
        }
        MakePlayerUntouchable();
        Frames(20); // the guard lands on his floor
        ASSERT_FALSE(Named("guard").empty());
        GameObject* guard = Named("guard")[0];
        const Vector3 start = PositionOf(guard);
        Place(Player(), start.x - 24.0f, start.y);
        Key(SDLK_RIGHT, true);
        for (int frame = 0; frame < 70; ++frame)
        {
            if (jump)
            {
                Key(SDLK_z, frame % 30 < 15);
            }
            core_->RunFrame();
            ASSERT_NEAR(start.y, PositionOf(guard).y, 1.0f) << "frame " << frame;
            ASSERT_GE(BodyOf(guard)->GetVelocity().y, 0.0f) << "frame " << frame;
        }
        Key(SDLK_RIGHT, false);
        Key(SDLK_z, false);
        EXPECT_GT(PositionOf(Player()).x, start.x) << "the guard's body stopped the player";
    }
}

TEST_F(LevelData, AnAlarmBotFliesThroughThePlayerWithoutShovingHim)
{
    PlayLevel(game_->GetLevelList()[0]);
    MakePlayerUntouchable();
    Frames(10);
    game_->SpawnAlarmBot();
    ASSERT_EQ(1u, Named("alarm-bot").size());
    GameObject* bot = Named("alarm-bot")[0];
    const Vector3 start = PositionOf(Player());
    // The bot keeps crossing the standing player, as its legs would take it.
    auto crossing = [&](int frame) {
        Place(bot, PositionOf(Player()).x - 6.0f + float(frame % 12), PositionOf(Player()).y + 2.0f);
    };
    for (int frame = 0; frame < 30; ++frame)
    {
        crossing(frame);
        core_->RunFrame();
    }
    EXPECT_NEAR(start.x, PositionOf(Player()).x, 0.01f) << "the bot shoved the player";
    EXPECT_FLOAT_EQ(0.0f, BodyOf(Player())->GetVelocity().x);

    for (int jump = 0; jump < 2; ++jump)
    {
        SCOPED_TRACE("jump " + std::to_string(jump));
        const float ground = PositionOf(Player()).y;
        float highest = ground;
        Key(SDLK_z, true);
        for (int frame = 0; frame < 40; ++frame)
        {
            crossing(frame);
            core_->RunFrame();
            highest = std::min(highest, PositionOf(Player()).y);
        }
        Key(SDLK_z, false);
        EXPECT_LT(highest, ground - 24.0f) << "the jump did not rise";
        FramesUntil(120, [&] { return Controller()->grounded && !Controller()->jumping; });
        Frames(5);
    }
    EXPECT_NEAR(start.x, PositionOf(Player()).x, 0.01f) << "the bot shoved the player";
}

TEST_F(LevelData, AnAlarmBotInsideSolidRockLightsNoRockAroundIt)
{
    PlayLevel(game_->GetLevelList()[0]);
    const TileLayer& layer = CollisionLayer();
    // Deep in the floor: a cell with solid rock all around it, near the player so the
    // camera shows it and the light is cast.
    int column = -1;
    int row = -1;
    for (int r = 1; r + 1 < layer.height && column < 0; ++r)
    {
        for (int c = 2; c + 2 < layer.width && column < 0; ++c)
        {
            bool solid = true;
            for (int dr = -1; dr <= 1; ++dr)
            {
                for (int dc = -2; dc <= 2; ++dc)
                {
                    solid = solid && CellValue(c + dc, r + dr) == 1;
                }
            }
            if (solid && std::fabs(CellCentre(c, r).x - PositionOf(Player()).x) < 64.0f)
            {
                column = c;
                row = r;
            }
        }
    }
    ASSERT_GE(column, 0) << "no rock in view";
    const Vector3 centre = CellCentre(column, row);
    const TileLayer* light = tiles_->GetLightLayer();
    ASSERT_NE(nullptr, light);
    // A tile away and more: the bot's own glow may fill its cell, no more.
    std::vector<Vector3> around;
    for (float d : {-16.0f, 16.0f})
    {
        around.emplace_back(centre.x + d, centre.y, centre.z, 1.0f);
        around.emplace_back(centre.x + 1.25f * d, centre.y, centre.z, 1.0f);
        around.emplace_back(centre.x, centre.y + d, centre.z, 1.0f);
    }

    core_->GetEvents().SendWithArgs("OnSuspendBrains", ArgList{Variant(true)});
    Frames(3);
    std::vector<int> dark;
    for (const Vector3& point : around)
    {
        dark.push_back(light->TileAt(point));
    }
    game_->SpawnAlarmBot();
    ASSERT_EQ(1u, Named("alarm-bot").size());
    GameObject* bot = Named("alarm-bot")[0];
    BodyOf(bot)->SetVelocity(Vector3());
    Place(bot, centre.x, centre.y);
    Frames(3);
    for (size_t i = 0; i < around.size(); ++i)
    {
        SCOPED_TRACE("offset " + std::to_string(around[i].x - centre.x) + ", " +
                     std::to_string(around[i].y - centre.y));
        EXPECT_EQ(dark[i], light->TileAt(around[i])) << "light through the rock";
    }
}

// Every emitter of the level, where play has put it after a few frames, lights the light
// layer cell for cell as the plain sample-by-sample march does: the alarm meter reads it.
TEST_P(EachLevel, EveryEmitterLightsTheLayerAsThePlainMarchDoes)
{
    PlayLevel(GetParam());
    Frames(30);
    const TileLayer* light = tiles_->GetLightLayer();
    ASSERT_NE(nullptr, light);
    const TileLayer* walls =
        tiles_->GetCollisionLayers().empty() ? nullptr : tiles_->GetCollisionLayers().front();
    ASSERT_NE(nullptr, walls);
    TileLayer cast = *light;
    TileLayer marched = *light;
    TileLayer allCast = *light;
    TileLayer allMarched = *light;
    LightRaycaster::Reset(allCast, tiles_->GetAmbient());
    LightRaycaster::Reset(allMarched, tiles_->GetAmbient());
    LightRaycaster caster;
    size_t emitters = 0;
    for (const LightEmitter* emitter : tiles_->GetLightEmitters())
    {
        const Transform* transform = emitter->GetParent() ? TransformOf(emitter->GetParent()) : nullptr;
        if (transform == nullptr)
        {
            continue;
        }
        const LightCast one = emitter->CastFrom(transform->GetPosition());
        LightRaycaster::Reset(cast, tiles_->GetAmbient());
        LightRaycaster::Reset(marched, tiles_->GetAmbient());
        for (TileLayer* layer : {&cast, &allCast})
        {
            caster.Cast(*layer, walls, one, tiles_->GetAmbient(), tiles_->GetRaycastDelta(),
                        tiles_->GetRaycastStep());
        }
        for (TileLayer* layer : {&marched, &allMarched})
        {
            LightMarch::Cast(*layer, walls, one, tiles_->GetAmbient(), tiles_->GetRaycastDelta(),
                             tiles_->GetRaycastStep());
        }
        ASSERT_EQ(marched.tiles, cast.tiles)
            << emitter->GetParent()->GetName() << " at " << one.position.x << ", " << one.position.y;
        ++emitters;
    }
    EXPECT_GT(emitters, 0u);
    EXPECT_EQ(allMarched.tiles, allCast.tiles);
}

// A lava ball's lava check starts a second after its throw, about when it falls back, so
// one that sinks through a hazard cell before then must meet solid ground or lava below,
// not fall on out of the map (as it did through the open cells under a bridge's pits).
TEST_P(EachLevel, EveryHazardCellHasGroundOrHazardBelowIt)
{
    PlayLevel(GetParam());
    const TileLayer* walls =
        tiles_->GetCollisionLayers().empty() ? nullptr : tiles_->GetCollisionLayers().front();
    ASSERT_NE(nullptr, walls);
    ASSERT_EQ(size_t(walls->width) * size_t(walls->height), walls->tiles.size());
    for (int y = 0; y < walls->height; ++y)
    {
        for (int x = 0; x < walls->width; ++x)
        {
            if (walls->tiles[size_t(x + y * walls->width)] != CollisionTile::kHazard)
            {
                continue;
            }
            const int below = y + 1 < walls->height ? walls->tiles[size_t(x + (y + 1) * walls->width)] : -1;
            EXPECT_TRUE(below == CollisionTile::kSolid || below == CollisionTile::kHazard)
                << "cell " << x << "," << y << " has " << below << " below it";
        }
    }
}

// A dramatic wall stops play while the camera travels to it; it must get there and give
// play back however far the wall lies from the player, here from the player's start.
TEST_P(EachLevel, EveryDramaticWallOpensAndGivesPlayBackWhereverThePlayerStands)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    PlayLevel(id);
    Frames(5);
    std::vector<GSlotMapKey> keys;
    objects_->FindObjectsWithComponent(MovableWallComponent::kTypeId, keys);
    std::vector<GSlotMapKey> leaders;
    std::vector<GSlotMapKey> all;
    for (const GSlotMapKey& key : keys)
    {
        const GameObject* object = objects_->GetObject(key);
        const MovableWallComponent* wall =
            object ? object->GetComponent<MovableWallComponent>(MovableWallComponent::kTypeId) : nullptr;
        if (wall && wall->Dramatic)
        {
            all.push_back(key);
            if (wall->LinkTo == 0)
            {
                leaders.push_back(key);
            }
        }
    }
    for (const GSlotMapKey& key : leaders)
    {
        GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object);
        const Vector3 at = PositionOf(object);
        SCOPED_TRACE("wall at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        object->Invoke("OnSwitchFlipped", ArgList{Variant(key), Variant(true)});
        ASSERT_TRUE(game_->IsSuspended()) << "a dramatic wall stops play while it changes";
        EXPECT_TRUE(FramesUntil(1800, [&] { return !game_->IsSuspended(); })) << "play never came back";
    }
    // The leaders and every wall that follows them have changed.
    for (const GSlotMapKey& key : all)
    {
        const GameObject* object = objects_->GetObject(key);
        ASSERT_NE(nullptr, object);
        const MovableWallComponent* wall = object->GetComponent<MovableWallComponent>(MovableWallComponent::kTypeId);
        EXPECT_NE(wall->IsPreviousClosed(), wall->Closed) << "wall at " << PositionOf(object).x;
        EXPECT_FALSE(wall->IsBusy());
    }
}

TEST_P(WalkedLevel, CaughtPastTheCheckpointThePlayerStartsAgainThere)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    PlayLevel(id);
    Frames(5);
    GameObject* checkpoint = Named("checkpoint")[0];
    const Vector3 mark = PositionOf(checkpoint);
    // Walked through from a tile and a half before it.
    Place(Player(), mark.x - 24.0f, mark.y);
    Frames(2);
    Key(SDLK_RIGHT, true);
    Frames(50);
    Key(SDLK_RIGHT, false);
    ASSERT_GT(PositionOf(Player()).x, mark.x + 8.0f) << "the checkpoint stopped the player";

    core_->GetEvents().Send("OnPlayerCaught");
    ASSERT_TRUE(Controller()->caught);
    Frames(2);
    // What the end of the fail sound does, without waiting for it.
    core_->GetEvents().Send("OnPlayerTurnOver");
    ASSERT_TRUE(FramesUntil(10, [&] { return Controller() && !Controller()->caught; }))
        << "the level never continued";
    Frames(2);
    const Vector3 back = PositionOf(Player());
    EXPECT_NEAR(mark.x, back.x, 0.5f) << "not back at the checkpoint";
    EXPECT_NEAR(mark.y, back.y, 0.5f) << "not back at the checkpoint";
}

// A slow machine runs two or three physics steps a frame, so a landing sinks up to seven
// units into the floor before tile collision sees it. Across the seam of two floor cells
// that can be more than the player's box overlaps either cell sideways, and he once fell
// through the floor there. Dropped onto seams with room above them, from heights that
// bring him into the floor at every depth a frame can, at frames of 1/24 and 1/20 s, he
// must stop on the floor and stand on it.
TEST_P(SeamDrops, ThePlayerLandsOnSeamsOfTheFloorAtSlowFrames)
{
    PlayLevel(Level());
    const int width = CollisionLayer().width;
    const int height = CollisionLayer().height;
    std::vector<std::pair<int, int>> seams; // the cell right of the seam, and its row
    for (int row = 3; row < height; ++row)
    {
        for (int column = 1; column < width; ++column)
        {
            bool room = CellValue(column - 1, row) == 1 && CellValue(column, row) == 1;
            for (int above = 1; room && above <= 3; ++above)
            {
                room = CellValue(column - 1, row - above) == 0 && CellValue(column, row - above) == 0;
            }
            // Some of each floor will do: the floors are made of the same cells.
            if (room && (column + row) % 6 == 0)
            {
                seams.push_back({column, row});
            }
        }
    }
    ASSERT_FALSE(seams.empty());
    ReadyForDrops();
    int sunk = 0;
    const uint64_t counts = CountsPerFrame();
    countsPerFrame_ = counts;
    for (const auto& seam : seams)
    {
        // At the full fall speed of 150, from about two tiles up, a fifth of the 7.2
        // units a frame of 1/20 s falls apart.
        for (float drop = 32.0f; drop < 39.0f; drop += 1.44f)
        {
            SCOPED_TRACE("the seam left of column " + std::to_string(seam.first) + " in row " +
                         std::to_string(seam.second) + ", from " + std::to_string(drop) + " up, at 1/" +
                         std::to_string(600 / counts) + " s a frame");
            const Vector3 cell = CellCentre(seam.first, seam.second);
            const float seamX = cell.x - 8.0f;
            const float standY = cell.y - 16.0f;
            // The alarm is kept from filling, so no robots come to slow the frames.
            game_->GetLevelState().meter = 0.0f;
            Place(Player(), seamX, standY - drop);
            BodyOf(Player())->SetVelocity(Vector3(0.0f, 150.0f, 0.0f, 0.0f));
            float lowest = standY - drop;
            for (int frame = 0; frame < 12; ++frame)
            {
                core_->RunFrame();
                lowest = std::max(lowest, PositionOf(Player()).y);
            }
            const bool stands =
                std::fabs(PositionOf(Player()).y - standY) < 0.5f && Controller()->grounded;
            sunk += stands ? 0 : 1;
            EXPECT_TRUE(stands) << "ended at y " << PositionOf(Player()).y << ", not standing at "
                                << standY << (Controller()->grounded ? "" : ", not grounded");
            EXPECT_LT(lowest, standY + 8.0f) << "sank half-way into the floor on the way";
            if (sunk > 3)
            {
                FAIL() << "and so on";
            }
        }
    }
}

// A floor one cell thick with room under it: a landing at a slow frame sinks more than
// half-way into it, where its lower face is the nearer one, and he once dropped through
// such a floor at random frame times. Walking or standing, dropped onto every other such
// cell of a level at frames of 1/24 to 1/8 s, he must stop on the floor and stand on it.
TEST_P(ThinFloorDrops, ThePlayerLandsOnThinFloorsAtSlowFrames)
{
    PlayLevel(Level());
    const int width = CollisionLayer().width;
    const int height = CollisionLayer().height;
    std::vector<std::pair<int, int>> seams; // a floor cell with free space under it, and its row
    for (int row = 3; row < height; ++row)
    {
        for (int column = 1; column < width; ++column)
        {
            // Floor for the walk on either side, so that he lands rather than walks off.
            bool room = row + 1 < height && CellValue(column, row + 1) == 0;
            for (int side = -2; room && side <= 2; ++side)
            {
                room = column + side >= 0 && column + side < width && CellValue(column + side, row) == 1;
            }
            // No lava or spikes a walk could reach: a catch takes him down through the floor.
            for (int side = -5; room && side <= 5; ++side)
            {
                const int x = std::min(std::max(column + side, 0), width - 1);
                room = CellValue(x, row) != CollisionTile::kHazard &&
                       CellValue(x, row - 1) != CollisionTile::kHazard;
            }
            for (int above = 1; room && above <= 3; ++above)
            {
                room = CellValue(column, row - above) == 0;
            }
            // Some of each floor will do: the floors are made of the same cells.
            if (room && (column + row) % 2 == 0)
            {
                seams.push_back({column, row});
            }
        }
    }
    ASSERT_FALSE(seams.empty());
    ReadyForDrops();
    int sunk = 0;
    const uint64_t counts = CountsPerFrame();
    countsPerFrame_ = counts;
    for (size_t place = 0; place < seams.size(); ++place)
    {
        if (!InShard(place, kThinFloorShards))
        {
            continue;
        }
        const auto& seam = seams[place];
        const Vector3 cell = CellCentre(seam.first, seam.second);
        const float standY = cell.y - 16.0f;
        // Landing at the full fall speed of 150 from about two tiles up, dropped straight,
        // walking, or carried fast sideways as off a whip swing.
        for (float walk : {-200.0f, -60.0f, 0.0f, 60.0f, 200.0f})
        {
            for (float drop = 32.0f; drop < 39.0f; drop += 2.4f)
            {
                SCOPED_TRACE("the thin floor of column " + std::to_string(seam.first) + " in row " +
                             std::to_string(seam.second) + ", from " + std::to_string(drop) +
                             " up, at 1/" + std::to_string(600 / counts) + " s a frame, moving at " +
                             std::to_string(walk));
                // The alarm is kept from filling, so no robots come to slow the frames.
                game_->GetLevelState().meter = 0.0f;
                Place(Player(), cell.x, standY - drop);
                BodyOf(Player())->SetVelocity(Vector3(walk, 150.0f, 0.0f, 0.0f));
                bool through = false;
                for (int frame = 0; frame < 12 && !through; ++frame)
                {
                    core_->RunFrame();
                    // Under the floor while his centre is still over one of its cells.
                    const Vector3 at = PositionOf(Player());
                    const int over = seam.first + static_cast<int>(std::lround((at.x - cell.x) / 16.0f));
                    through = at.y > cell.y + 8.0f && std::abs(over - seam.first) <= 2 &&
                              CellValue(over, seam.second) == 1;
                }
                // A walk may take him off the floor's end, and the level's own objects may lift
                // him; dropped straight, he ends on the floor, not in it.
                const bool stands = walk != 0.0f || PositionOf(Player()).y < standY + 0.5f;
                sunk += stands && !through ? 0 : 1;
                EXPECT_FALSE(through) << "dropped through the floor to " << PositionOf(Player()).x << ", "
                                      << PositionOf(Player()).y << " from above " << cell.x;
                EXPECT_TRUE(stands) << "ended at y " << PositionOf(Player()).y
                                    << ", in the floor that starts at " << standY;
                if (sunk > 3)
                {
                    FAIL() << "and so on";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LevelData, EachLevel, ::testing::ValuesIn(TestSupport::ListedLevels()),
                         TestSupport::LevelTestName);
INSTANTIATE_TEST_SUITE_P(LevelData, WalkedLevel, ::testing::ValuesIn(WalkedLevels()), TestSupport::LevelTestName);
INSTANTIATE_TEST_SUITE_P(LevelData, SeamDrops,
                         ::testing::Combine(::testing::ValuesIn(WalkedLevels()), ::testing::Values(uint64_t{25}, uint64_t{30}),
                                            ::testing::Values(0)),
                         DropCaseName<1>);
INSTANTIATE_TEST_SUITE_P(LevelData, ThinFloorDrops,
                         ::testing::Combine(::testing::ValuesIn(WalkedLevels()),
                                            ::testing::Values(uint64_t{25}, uint64_t{30}, uint64_t{50}, uint64_t{75}),
                                            ::testing::Range(0, kThinFloorShards)),
                         DropCaseName<kThinFloorShards>);

} // namespace

} // namespace Morv

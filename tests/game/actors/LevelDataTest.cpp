// The game's own level data as the program reads it: the real res tree, every engine
// system, the game's components and the game system. Each level of the level list is
// loaded the way the game loads it, and must hold what a playable level needs.
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/Transform.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/enemies/AlarmBotController.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/objects/CheckpointComponent.h"
#include "game/actors/player/CharacterController.h"
#include "game/flow/GameSystem.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/Options.h"
#include "game/program/Program.h"
#include "tests/support/Display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace Morv
{

namespace
{

using namespace Tamrik;

class LevelData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BRELLOMAR_REQUIRE_DISPLAY();
        if (const char* source = std::getenv("BRELLOMAR_SOURCE_DIR"))
        {
            ASSERT_EQ(0, chdir(source));
        }
        ASSERT_EQ(0, access("res/config/EngineCore.cfg", R_OK)) << "run from the repository root";
#if defined(__SANITIZE_ADDRESS__)
        setenv("GALLIUM_DRIVER", "softpipe", 0);
#endif
        int status = -1;
        for (int attempt = 0; attempt < 5 && status != 0; ++attempt)
        {
            status = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
            if (status != 0)
            {
                SDL_Delay(200);
            }
        }
        ASSERT_EQ(0, status) << SDL_GetError();

        BuildProgramTables();
        // The program's systems, on frames of exactly 1/60 s whatever the machine's speed,
        // and in a window whatever the options file of the machine says.
        ProgramSetup setup;
        setup.timer.reset(new HiResTimer([this] { return counter_ += 10; }, 600));
        setup.options = Options{0, 0, false, false};
        const ProgramSystems systems = BuildProgram(std::move(setup));
        core_ = systems.core;
        objects_ = systems.objects;
        window_ = systems.window;
        resources_ = systems.resources;
        tiles_ = systems.tiles;
        game_ = systems.game;

        core_->Initialize();
        ASSERT_NE(nullptr, window_->GetScreen()) << "no video mode: is the X display usable?";
    }

    void TearDown() override
    {
        if (core_ != nullptr)
        {
            core_->Shutdown();
            delete core_;
            core_ = nullptr;
        }
        // The factory outlives the engine; its scene templates point into this engine's
        // resources, so the next test must not find them.
        UiFactory::GetInstance().Clear();
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        {
            SDL_Quit();
        }
    }

    std::vector<GameObject*> Named(const std::string& name) const
    {
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsByName(name, keys);
        std::vector<GameObject*> found;
        for (const GSlotMapKey& key : keys)
        {
            if (GameObject* object = objects_->GetObject(key))
            {
                found.push_back(object);
            }
        }
        return found;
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

    EngineCore* core_ = nullptr;
    GameObjectManager* objects_ = nullptr;
    Window* window_ = nullptr;
    ResourceManager* resources_ = nullptr;
    TileSystem* tiles_ = nullptr;
    GameSystem* game_ = nullptr;
    uint64_t counter_ = 0;
};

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

TEST_F(LevelData, EveryListedLevelIsPlayable)
{
    const std::vector<std::string> levels = game_->GetLevelList();
    ASSERT_GE(levels.size(), 2u);
    for (const std::string& id : levels)
    {
        SCOPED_TRACE(id);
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
        EXPECT_FALSE(Named("guard").empty());
        EXPECT_FALSE(Named("checkpoint").empty());
        EXPECT_FALSE(Named("torch").empty());

        // The header's counts are the collectibles placed, and the game counted them.
        const LevelState& state = game_->GetLevelState();
        EXPECT_GT(info->GetCoinCount(), 0);
        EXPECT_EQ(info->GetCoinCount(), static_cast<int>(Named("coin").size()));
        EXPECT_EQ(info->GetArtifactCount(), static_cast<int>(Named("arti-fact").size()));
        EXPECT_EQ(info->GetCoinCount(), state.coinTotal);
        EXPECT_EQ(info->GetArtifactCount(), state.artifactTotal);
        EXPECT_FALSE(info->IsBoss());
        EXPECT_FALSE(info->IsNoAlarm());

        const TileLayer* collision = TileSystem::FindLayerByName("collision");
        ASSERT_NE(nullptr, collision);
        EXPECT_GE(CountCells(*collision, 101), 1) << "no goal tile";
        EXPECT_GE(CountCells(*collision, 99), 1) << "no hide spot";

        // A second of play: the guard walks his beat, the player stays inside the hall.
        GameObject* guard = Named("guard")[0];
        const float guardStart = guard->GetComponent<Transform>(Transform::kTypeId)->GetPosition().x;
        core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
        Frames(60);
        ASSERT_EQ(guard, Named("guard")[0]);
        EXPECT_GT(std::fabs(guard->GetComponent<Transform>(Transform::kTypeId)->GetPosition().x - guardStart), 5.0f);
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
}

} // namespace

} // namespace Morv

#pragma once

// The program as the player gets it, for tests of the shipped data: the real res tree of
// the repository, every engine system, the game's components, scene handlers and game
// system, a real window and GL context (Xvfb and Mesa in CI), frames of exactly 1/60 s
// (or of countsPerFrame_ / 600 s).
// The menus that open at start are taken away, so only the world is drawn.
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Options.h"
#include "game/program/Program.h"
#include "tests/support/Display.h"
#include "tests/support/RealProgramTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Morv
{

class RealGame : public TestSupport::RealProgramTest
{
protected:
    void SetUp() override
    {
        StartProgram();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        ui_->ClearScenes();
        ui_->SetVisible(false);
    }

    void TearDown() override { TestSupport::StopTestProgram(core_); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            core_->RunFrame();
        }
    }

    void Pause(bool paused)
    {
        core_->GetEvents().SendWithArgs("OnPause", Tamrik::ArgList{Tamrik::Variant(paused)});
    }

    // Loads a level file by its path the way the game does: the last level and its
    // objects go first, and "OnLevelLoaded" reaches everything once the level stands.
    bool LoadLevel(const std::string& path)
    {
        tiles_->UnloadTileMap();
        objects_->DestroyAll();
        if (!Tamrik::TileSystem::LoadTileMap(path))
        {
            return false;
        }
        core_->InvokeOnSystems("OnLevelLoaded", Tamrik::EmptyArgs());
        return true;
    }
};

} // namespace Morv

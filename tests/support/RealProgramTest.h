#pragma once

// The fixture of the tests that run the real program: StartProgram (from SetUp) enters the
// repository's res tree, starts SDL's video and builds and initialises the program's
// systems on frames of countsPerFrame_ / kCountsPerSecond s; TearDown ends it all.
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/Window.h"
#include "engine/world/audio/SoundSystem.h"
#include "game/program/Program.h"
#include "tests/support/Display.h"
#include "tests/support/RealProgram.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport
{

class RealProgramTest : public ::testing::Test
{
protected:
    static constexpr uint64_t kCountsPerSecond = 600;

    void SetUp() override { StartProgram(); }
    void TearDown() override { StopTestProgram(core_); }

    // A fixture that prepares more first calls this from its own SetUp, then returns when
    // it skipped or failed (IsSkipped(), HasFatalFailure()).
    void StartProgram()
    {
        BRELLOMAR_REQUIRE_DISPLAY();
        ASSERT_TRUE(EnterSourceTree()) << "run from the repository root";
        ASSERT_EQ(0, StartVideo()) << SDL_GetError();
        // Sound plays on the same clock, not on the audio device's thread: a catch, for one,
        // lasts until its sound ends, and the device's thread keeps the machine's time.
        systems_ = BuildTestProgram(std::unique_ptr<Tamrik::HiResTimer>(new Tamrik::HiResTimer(
            [this]
            {
                counter_ += countsPerFrame_;
                if (sound_ != nullptr)
                {
                    sound_->GetSoundLayer().setManualTime(static_cast<double>(counter_) / kCountsPerSecond);
                }
                return counter_;
            },
            kCountsPerSecond)));
        core_ = systems_.core;
        objects_ = systems_.objects;
        window_ = systems_.window;
        graphics_ = systems_.graphics;
        sound_ = systems_.sound;
        resources_ = systems_.resources;
        ui_ = systems_.ui;
        tiles_ = systems_.tiles;
        game_ = systems_.game;
        sound_->SetOutputMode(Tamrik::Snd::OutputMode::Manual);
        core_->Initialize();
        ASSERT_NE(nullptr, window_->GetScreen()) << "no video mode: is the X display usable?";
        SDL_SetEventFilter(&DropServerEvents);
        SDL_Event stale;
        while (SDL_PollEvent(&stale))
        {
        }
    }

    // The objects of that name, in the order the manager finds them.
    std::vector<Tamrik::GameObject*> Named(const std::string& name) const
    {
        std::vector<Tamrik::GSlotMapKey> keys;
        objects_->FindObjectsByName(name, keys);
        std::vector<Tamrik::GameObject*> found;
        for (const Tamrik::GSlotMapKey& key : keys)
        {
            if (Tamrik::GameObject* object = objects_->GetObject(key))
            {
                found.push_back(object);
            }
        }
        return found;
    }

    Morv::ProgramSystems systems_;
    Tamrik::EngineCore* core_ = nullptr;
    Tamrik::GameObjectManager* objects_ = nullptr;
    Tamrik::Window* window_ = nullptr;
    Tamrik::Graphics* graphics_ = nullptr;
    Tamrik::SoundSystem* sound_ = nullptr;
    Tamrik::ResourceManager* resources_ = nullptr;
    Tamrik::UiSystem* ui_ = nullptr;
    Tamrik::TileSystem* tiles_ = nullptr;
    Morv::GameSystem* game_ = nullptr;
    // The frame clock: countsPerFrame_ of kCountsPerSecond a frame.
    uint64_t counter_ = 0;
    uint64_t countsPerFrame_ = 10;
};

} // namespace TestSupport

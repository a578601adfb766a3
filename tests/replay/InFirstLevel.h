#pragma once

// The start of the replay tests that play in a level: the whole program from the
// repository's res tree with pictures off, taken from the menu to the first level's HUD as
// a player goes there; a fixture sets the rest up in SetUpInLevel.
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "tests/replay/ReplayGame.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Replay
{

class InFirstLevel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BRELLOMAR_REQUIRE_DISPLAY();
        std::string error;
        game_.SetPictures(false);
        ASSERT_TRUE(game_.StartToHud(error)) << error;
        ASSERT_EQ("hud", game_.View().TopScene()) << game_.View().Describe();
        ASSERT_EQ("level-1.map", game_.View().level);
        SetUpInLevel();
    }

    // What the fixture sets up once the first level's HUD is on top.
    virtual void SetUpInLevel() {}

    // The first object of that name, or null.
    Tamrik::GameObject* First(const std::string& name) const
    {
        std::vector<Tamrik::GSlotMapKey> keys;
        game_.Systems().objects->FindObjectsByName(name, keys);
        return keys.empty() ? nullptr : game_.Systems().objects->GetObject(keys.front());
    }

    ReplayGame game_;
};

} // namespace Replay

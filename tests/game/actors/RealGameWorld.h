#pragma once

// The game as the program builds it, from the real res tree: every engine system, the
// game's components and the game system, in a real window (Xvfb in CI), with frames of
// exactly 1/60 s. Tests load small levels of their own that place the shipped
// prototypes through the shipped palette.

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Vector3.h"
#include "engine/core/Window.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/flow/GameSystem.h"
#include "tests/support/ClippedPictures.h"
#include "tests/support/RealProgramTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ActorTest
{

// A level drawn in characters, one string per row of cells (16 units each), row 0 on
// top and the level centred on the world origin. In the collision map '#' is a solid
// tile (1), '~' a hazard (100), 'h' a hide spot (99) and anything else free; in the object map a character
// found in the legend places that palette value.
struct SketchLevel
{
    std::vector<std::string> collision;
    std::vector<std::string> objects;
    std::map<char, int> legend;
    // Cell properties: column, row, key, value.
    struct Property
    {
        int x, y;
        std::string key, value;
    };
    std::vector<Property> properties;

    // The level file's text.
    std::string Text() const;
};

class RealGameWorld : public TestSupport::RealProgramTest
{
protected:
    // Play is judged by the game's state alone, so nothing is drawn but the one pixel:
    // the software rasterizer filling every frame made these runs minutes long.
    void SetUp() override
    {
        TestSupport::DrawOnThisThread();
        StartProgram();
        if (IsSkipped() || HasFatalFailure())
        {
            return;
        }
        TestSupport::ClipPictures(true);
    }

    // Loads the level as the game does (objects from the palette, then "OnLevelLoaded")
    // and lets the world run.
    void Load(const SketchLevel& level);
    void Frames(int count);
    // The length of the following frames (1/60 s at first). Long waits run faster in
    // frames of up to the core's maximum step, 0.05 s.
    void SetFrameTime(float seconds);

    Tamrik::GameObject* One(const std::string& name) const;
    // The centre of a cell of the loaded level.
    Tamrik::Vector3 CellCentre(int column, int row) const;
    static Tamrik::Vector3 PositionOf(const Tamrik::GameObject* object);
    static std::string AnimationOf(const Tamrik::GameObject* object);

    int columns_ = 0;
    int rows_ = 0;
};

} // namespace ActorTest

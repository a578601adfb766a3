/*
 * Turns a level sketched in characters into level file text, feeds it to the real tile system and
 * gives tests simple ways to step frames and look at objects. Load comes first: it records the
 * level's size, which CellCentre needs, and sets the world running. The lookups answer null, a
 * default position or "none" for what is missing, so the test decides what that means.
 */
#include "tests/game/actors/RealGameWorld.h"

#include "engine/world/base/Transform.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/Sprite.h"

#include <cmath>
#include <sstream>

using namespace Tamrik;

namespace ActorTest
{

namespace
{

// Writes one layer: its header, then a line of cell values per row. The width is read from the
// first row, so there must be at least one and all must be equally long.
void Grid(std::ostringstream& out, const std::string& kind, const std::string& name, const std::string& tileSet,
          int depth, const std::vector<std::vector<int>>& cells)
{
    out << kind << " " << name << " " << tileSet << "\n" << depth << " 0 0 1\n"
        << cells[0].size() << " " << cells.size() << "\n";
    for (const std::vector<int>& row : cells)
    {
        for (int value : row)
        {
            out << " " << value;
        }
        out << "\n";
    }
}

} // namespace

std::string SketchLevel::Text() const
{
    const size_t width = collision.empty() ? 0 : collision[0].size();
    std::vector<std::vector<int>> ground, solid, placed;
    for (size_t y = 0; y < collision.size(); ++y)
    {
        std::vector<int> g, s, p;
        for (size_t x = 0; x < width; ++x)
        {
            // Row 0 set the width of all three layers: a shorter row is filled up with free cells
            // and a longer one is cut.
            const char c = x < collision[y].size() ? collision[y][x] : '.';
            s.push_back(c == '#' ? 1 : c == '~' ? 100 : c == 'h' ? 99 : 0);
            g.push_back(c == '#' ? 1 : c == '~' ? 25 : c == 'h' ? 20 : 0); // stone, lava surface, alcove
            const char o = y < objects.size() && x < objects[y].size() ? objects[y][x] : '.';
            // A character outside the legend places nothing.
            const auto it = legend.find(o);
            p.push_back(it == legend.end() ? 0 : it->second);
        }
        ground.push_back(g);
        solid.push_back(s);
        placed.push_back(p);
    }
    std::ostringstream out;
    out << "BEGIN\nlevel-name [[ Sketch ]]\nis-boss false\nno-alarm false\nLightTileset light.ts\nEND\n\n";
    Grid(out, "Graphics", "ground", "ground.ts", 10, ground);
    Grid(out, "Collision", "collision", "collision.ts", 0, solid);
    Grid(out, "GameObject", "objects", "collision.ts", 20, placed);
    if (!properties.empty())
    {
        out << "BEGIN\n";
        for (const Property& p : properties)
        {
            out << p.x << " " << p.y << " " << p.key << " " << p.value << "\n";
        }
        out << "END\n";
    }
    return out.str();
}

void RealGameWorld::Load(const SketchLevel& level)
{
    columns_ = level.collision.empty() ? 0 : static_cast<int>(level.collision[0].size());
    rows_ = static_cast<int>(level.collision.size());
    std::istringstream text(level.Text());
    // A failed assertion leaves this method at once, so neither the event nor the unpausing below
    // is sent.
    ASSERT_TRUE(tiles_->LoadTileMapFrom(text));
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
}

void RealGameWorld::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        core_->RunFrame();
    }
}

void RealGameWorld::SetFrameTime(float seconds)
{
    // Rounded to whole counts: at 600 counts a second, 0.05 s gives 30.
    countsPerFrame_ = static_cast<uint64_t>(std::lround(seconds * kCountsPerSecond));
}

GameObject* RealGameWorld::One(const std::string& name) const
{
    // Several objects of the name give null just as none does, so a test never works on an
    // arbitrary one.
    const std::vector<GameObject*> found = Named(name);
    return found.size() == 1 ? found[0] : nullptr;
}

Vector3 RealGameWorld::CellCentre(int column, int row) const
{
    // With 10 columns, column 0 lies at 8 - 80 = -72 and column 9 at 152 - 80 = 72.
    return Vector3(16.0f * (static_cast<float>(column) + 0.5f) - 8.0f * static_cast<float>(columns_),
                   16.0f * (static_cast<float>(row) + 0.5f) - 8.0f * static_cast<float>(rows_), 1.0f, 1.0f);
}

Vector3 RealGameWorld::PositionOf(const GameObject* object)
{
    const Transform* t = object ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    return t ? t->GetPosition() : Vector3();
}

std::string RealGameWorld::AnimationOf(const GameObject* object)
{
    const Sprite* sprite = object ? object->GetComponent<Sprite>(Sprite::kTypeId) : nullptr;
    const Animation* animation = sprite ? sprite->GetAnimation() : nullptr;
    return animation ? animation->GetName() : "none";
}

} // namespace ActorTest

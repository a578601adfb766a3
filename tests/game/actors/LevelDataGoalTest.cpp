// The levels' exits: the doorway and arch drawn on the ground layer stand on the goal cells
// that end the level, and a player standing in the drawn doorway ends it.
#include "tests/game/actors/LevelDataFixture.h"

#include "engine/world/physics/CollisionTile.h"

#include <string>
#include <vector>

namespace Morv
{

namespace LevelDataTest
{

namespace
{

// The exit's two frames of ground.ts, as the level kit draws them: the doorway, on the goal
// cell, and its round arch in the cell above.
constexpr int kDoorwayFrame = 32;
constexpr int kArchFrame = 33;

int ValueAt(const TileLayer& layer, int x, int y)
{
    if (x < 0 || y < 0 || x >= layer.width || y >= layer.height ||
        layer.tiles.size() != size_t(layer.width) * size_t(layer.height))
    {
        return -1;
    }
    return layer.tiles[size_t(x + y * layer.width)];
}

// Where the drawn exit and the goal cells part: every goal cell is drawn as the doorway,
// with the arch above it and ground below it; every doorway drawn is a goal cell, and every
// arch drawn stands over a doorway and ends nothing itself.
std::vector<std::string> ExitFaults(const TileLayer& ground, const TileLayer& collision)
{
    std::vector<std::string> faults;
    if (ground.width != collision.width || ground.height != collision.height)
    {
        faults.push_back("the ground and collision layers differ in size");
        return faults;
    }
    for (int y = 0; y < collision.height; ++y)
    {
        for (int x = 0; x < collision.width; ++x)
        {
            const std::string cell = "cell " + std::to_string(x) + "," + std::to_string(y);
            const bool goal = ValueAt(collision, x, y) == CollisionTile::kGoal;
            const int drawn = ValueAt(ground, x, y);
            if (goal && drawn != kDoorwayFrame)
            {
                faults.push_back(cell + " ends the level but is drawn as frame " + std::to_string(drawn));
            }
            if (!goal && drawn == kDoorwayFrame)
            {
                faults.push_back(cell + " is drawn as the exit's doorway but ends nothing");
            }
            if (drawn == kDoorwayFrame)
            {
                if (ValueAt(ground, x, y - 1) != kArchFrame)
                {
                    faults.push_back(cell + ": no arch drawn over the doorway");
                }
                if (!CollisionTile::IsGround(ValueAt(collision, x, y + 1)))
                {
                    faults.push_back(cell + ": no ground under the doorway to stand on in it");
                }
            }
            if (drawn == kArchFrame && ValueAt(ground, x, y + 1) != kDoorwayFrame)
            {
                faults.push_back(cell + ": an arch without the doorway under it");
            }
        }
    }
    return faults;
}

TileLayer Layer(int width, int height, const std::vector<int>& tiles)
{
    TileLayer layer;
    layer.width = width;
    layer.height = height;
    layer.tiles = tiles;
    return layer;
}

} // namespace

// The check refuses an exit drawn beside its goal cell, a goal without its arch, and a
// doorway over nothing; it takes the kit's exit: arch over doorway over ground.
TEST(ExitFaults, RefuseADrawnExitThatIsNotWhereTheLevelEnds)
{
    const int D = kDoorwayFrame;
    const int A = kArchFrame;
    const int G = CollisionTile::kGoal;
    struct Case
    {
        const char* name;
        std::vector<int> ground, collision; // 3 by 3: arch row, doorway row, floor row
        size_t faults;
    };
    const Case cases[] = {
        {"the kit's exit", {0, A, 0, 0, D, 0, 1, 1, 1}, {0, 0, 0, 0, G, 0, 1, 1, 1}, 0},
        {"drawn a cell left of the goal",
         {A, 0, 0, D, 0, 0, 1, 1, 1},
         {0, 0, 0, 0, G, 0, 1, 1, 1},
         2}, // a doorway that ends nothing, a goal not drawn as one
        {"a goal cell without the arch over it", {0, 0, 0, 0, D, 0, 1, 1, 1}, {0, 0, 0, 0, G, 0, 1, 1, 1}, 1},
        {"a doorway over a pit", {0, A, 0, 0, D, 0, 1, 0, 1}, {0, 0, 0, 0, G, 0, 1, 0, 1}, 1},
        {"an arch over nothing", {0, A, 0, 0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1, 1}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> faults = ExitFaults(Layer(3, 3, c.ground), Layer(3, 3, c.collision));
        EXPECT_EQ(c.faults, faults.size()) << (faults.empty() ? std::string() : faults.front());
    }
    EXPECT_EQ(1u, ExitFaults(Layer(3, 2, std::vector<int>(6, 0)), Layer(3, 3, std::vector<int>(9, 0))).size());
}

// The exit drawn and the cells that end the level agree, and a player who stands in the
// drawn doorway, anywhere his figure is inside it, ends the level at once: with the idol,
// or without it in a boss or no-alarm level.
TEST_P(EachLevel, ThePlayerStandingInTheDrawnExitEndsTheLevel)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    PlayLevel(id);
    const TileLayer* ground = TileSystem::FindLayerByName("ground");
    ASSERT_NE(nullptr, ground);
    for (const std::string& fault : ExitFaults(*ground, CollisionLayer()))
    {
        ADD_FAILURE() << fault;
    }

    std::vector<std::pair<int, int>> doorways;
    for (int y = 0; y < ground->height; ++y)
    {
        for (int x = 0; x < ground->width; ++x)
        {
            if (ValueAt(*ground, x, y) == kDoorwayFrame)
            {
                doorways.push_back({x, y});
            }
        }
    }
    ASSERT_FALSE(doorways.empty()) << "no exit drawn";
    // Where in the doorway he stands: its middle, and as far to either side as his figure
    // stays inside the doorway's frame (it is drawn from 1 to 14 of its 16, and his figure
    // reaches 4 to one side of his centre and 5 to the other).
    for (const auto& doorway : doorways)
    {
        for (const float offset : {0.0f, -2.0f, 2.0f})
        {
            SCOPED_TRACE("the doorway in cell " + std::to_string(doorway.first) + "," +
                         std::to_string(doorway.second) + ", " + std::to_string(offset) + " from its middle");
            PlayLevel(id);
            ReadyForDrops();
            Frames(2);
            if (!game_->IsBossLevel() && !game_->IsNoAlarmLevel())
            {
                const std::vector<GameObject*> idols = Named("artifact");
                ASSERT_FALSE(idols.empty()) << "no idol to carry out";
                Controller()->TakeArtifact(idols.front()->GetId());
            }
            const Vector3 at = CellCentre(doorway.first, doorway.second);
            Place(Player(), at.x + offset, at.y);
            BodyOf(Player())->SetVelocity(Vector3());
            EXPECT_TRUE(FramesUntil(10, [&] {
                const std::string scenes = SceneNames();
                const std::string top = scenes.substr(scenes.rfind(' ') + 1);
                return top == "win" || top == "boss-win" || top == "no-alarm-win";
            })) << "standing in the doorway at x " << PositionOf(Player()).x << " ended nothing: " << SceneNames();
        }
    }
}

} // namespace LevelDataTest

} // namespace Morv

// The player dropped onto the levels' floors at slow frames: seams of two floor cells and
// floors one cell thick.
#include "tests/game/actors/LevelDataFixture.h"

#include "engine/world/physics/CollisionTile.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Morv
{

namespace LevelDataTest
{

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

INSTANTIATE_TEST_SUITE_P(LevelData, SeamDrops,
                         ::testing::Combine(::testing::ValuesIn(WalkedLevels()), ::testing::Values(uint64_t{25}, uint64_t{30}),
                                            ::testing::Values(0)),
                         DropCaseName<1>);
INSTANTIATE_TEST_SUITE_P(LevelData, ThinFloorDrops,
                         ::testing::Combine(::testing::ValuesIn(WalkedLevels()),
                                            ::testing::Values(uint64_t{25}, uint64_t{30}, uint64_t{50}, uint64_t{75}),
                                            ::testing::Range(0, kThinFloorShards)),
                         DropCaseName<kThinFloorShards>);

} // namespace LevelDataTest

} // namespace Morv

/*
 * Flips walls made of map tiles open and closed in a small level, then checks the graphics layer,
 * the collision layer, the grid and the events logged in hub_. A test makes its walls, broadcasts
 * the level load, which saves their tiles and shows their starting state, and only then flips a
 * switch. A plain wall changes at once. A dramatic one suspends gameplay, waits for the camera if
 * it can be sent, changes tile by tile as frames run, and reports its begin and end. Linked walls
 * move with their leader or after it, and gameplay resumes when the last of them has ended.
 */
#include "engine/core/Brain.h"
#include "engine/core/EventTable.h"
#include "engine/world/render/Camera.h"
#include "game/actors/objects/MovableWallComponent.h"
#include "game/actors/objects/SeekTileTargetComponent.h"
#include "game/actors/objects/WallUpdateAction.h"
#include "game/actors/player/GameCameraController.h"
#include "tests/game/actors/objects/SeekWorld.h"

#include <algorithm>
#include <limits>

using namespace Tamrik;
using Morv::MovableWallComponent;
using Morv::SeekTileTargetComponent;

namespace
{

// A list, not a map: push_back never replaces an earlier entry of the same name.
typedef std::vector<std::pair<std::string, std::string>> Properties;

const int kColumns = 40;
const int kRows = 30;
// Wall graphics 7, surroundings 9 and the clear tile 3 all differ, so a cell's value tells whether
// it is closed, untouched or opened.
const int kWallGfx = 7;
const int kWallCollision = 1;

class MovableWallTest : public SeekWorld::SeekWorldTest
{
protected:
    void SetUp() override
    {
        SeekWorldTest::SetUp();
        // A wall of graphics 7 and collision 1 in column 5, rows 10 to 12, and in the
        // last column, rows 0 to 2; graphics 9 elsewhere.
        std::vector<int> graphics(kColumns * kRows, 9);
        std::vector<int> collision(kColumns * kRows, 0);
        for (int row = 10; row <= 12; ++row)
        {
            // Cells lie row by row, so column 5 of row 10 is index 5 + 10 * 40 = 405.
            graphics[5 + row * kColumns] = kWallGfx;
            collision[5 + row * kColumns] = kWallCollision;
        }
        for (int row = 0; row <= 2; ++row)
        {
            // The index after the last column belongs to the next row: row 0 ends at 39, and 40 is
            // column 0 of row 1. A wall that ran past this edge unchecked would write there, which
            // the edge tests look for.
            graphics[kColumns - 1 + row * kColumns] = kWallGfx;
            collision[kColumns - 1 + row * kColumns] = kWallCollision;
        }
        LoadLevel(kColumns, kRows, graphics, collision);
    }

    // A wall whose top-left tile is at (column, row).
    GameObject* MakeWall(int column, int row, Properties properties, bool withSeekTarget = false)
    {
        // An opened cell shows graphics 3 with collision 0. A width or height not given counts as
        // 1, so a wall with neither covers one cell.
        properties.push_back({"movable-wall-gfx-clear-tile", "3"});
        const Vector3 at = CellCentre(column, row);
        // The brain is where the step-by-step update runs as an action; tests also read its action
        // list to see that a wall has finished.
        std::vector<IComponent*> components = {new MovableWallComponent(), new Brain()};
        if (withSeekTarget)
        {
            // With this part a dramatic wall can send the camera to itself before it changes.
            // Without it the change begins at once.
            components.push_back(new SeekTileTargetComponent());
        }
        return MakeWithProperties("wall", at.x, at.y, properties, components);
    }
    static MovableWallComponent* WallOf(GameObject* object)
    {
        return object->GetComponent<MovableWallComponent>(MovableWallComponent::kTypeId);
    }
    // The state is relative to how the wall started: true moves it away from its starting state
    // and false brings it back. So true opens a wall that starts closed and closes one that starts
    // open.
    void Flip(GameObject* wall, bool state)
    {
        wall->Invoke("OnSwitchFlipped", ArgList{Variant(GSlotMapKey()), Variant(state)});
    }
    // "g/c" of a cell in both layers, and the grid value.
    std::string Cell(int column, int row) const
    {
        // A closed wall cell reads "7/1/1" and an opened one "3/0/0".
        return std::to_string(Graphics()->GetTile(column, row)) + "/" +
               std::to_string(Collision()->GetTile(column, row)) + "/" + std::to_string(GridValue(column, row));
    }
    // Listed from top to bottom, so the order in which a wall steps can be read from the string.
    std::string Column5() const { return Cell(5, 10) + " " + Cell(5, 11) + " " + Cell(5, 12); }
    // Every cell of the map, "g/c/grid", row by row.
    std::vector<std::string> Map() const
    {
        std::vector<std::string> cells;
        for (int row = 0; row < kRows; ++row)
        {
            for (int column = 0; column < kColumns; ++column)
            {
                cells.push_back(Cell(column, row));
            }
        }
        return cells;
    }
    // The cells that differ from the map given, "column,row g/c/grid" each.
    std::vector<std::string> ChangedSince(const std::vector<std::string>& before) const
    {
        const std::vector<std::string> now = Map();
        std::vector<std::string> changed;
        for (size_t i = 0; i < now.size() && i < before.size(); ++i)
        {
            // The index is turned back into a place: 79 becomes column 79 % 40 = 39 and row 79 /
            // 40 = 1.
            if (now[i] != before[i])
            {
                changed.push_back(std::to_string(i % kColumns) + "," + std::to_string(i / kColumns) + " " +
                                  now[i]);
            }
        }
        return changed;
    }
    // Replays the event log, and the last suspend event decides. It does not count nesting: two
    // suspends followed by one resume read as not suspended. An empty log also reads as not
    // suspended, so clearing hub_.events resets the answer.
    bool Suspended() const
    {
        int depth = 0;
        for (const std::string& event : hub_.events)
        {
            depth = event == "OnSuspendGameplay 1" ? 1 : (event == "OnSuspendGameplay 0" ? 0 : depth);
        }
        return depth == 1;
    }

    const std::string closed_ = "7/1/1 7/1/1 7/1/1";
    const std::string open_ = "3/0/0 3/0/0 3/0/0";
};

TEST_F(MovableWallTest, OpensAndClosesAtOnce)
{
    GameObject* wall = MakeWall(5, 10, {{"movable-wall-height", "3"}});
    BroadcastLevelLoaded();
    EXPECT_EQ(Column5(), closed_);
    // One column by three rows, saved when the level load was broadcast.
    EXPECT_EQ(WallOf(wall)->GetSavedCount(), 3u);
    EXPECT_EQ(WallOf(wall)->ChangeSound, "movable-wall-change.xm");

    Flip(wall, true);
    EXPECT_EQ(Column5(), open_);
    EXPECT_FALSE(WallOf(wall)->Closed);
    Flip(wall, true); // the same state again changes nothing
    EXPECT_EQ(Column5(), open_);
    Flip(wall, false);
    EXPECT_EQ(Column5(), closed_);
    // The cells just above and below the wall must stay as they were.
    EXPECT_EQ(Cell(5, 9), "9/0/0");
    EXPECT_EQ(Cell(5, 13), "9/0/0");
    EXPECT_TRUE(hub_.events.empty()); // no suspension, no updates
}

TEST_F(MovableWallTest, WallStartingOpenShowsClearTilesAndClosesOnFirstOn)
{
    GameObject* wall = MakeWall(5, 10, {{"movable-wall-height", "3"}, {"movable-wall-closed", "False"}});
    BroadcastLevelLoaded();
    // The level itself holds closed tiles here, so the wall has to write the clear ones when the
    // level loads, before any flip.
    EXPECT_EQ(Column5(), open_);
    Flip(wall, true);
    EXPECT_EQ(Column5(), closed_);
    Flip(wall, false);
    EXPECT_EQ(Column5(), open_);
}

TEST_F(MovableWallTest, DramaticOpeningShowsTheCameraAndStepsBottomToTop)
{
    MakeCamera(0.0f, 0.0f);
    Make("player", CellCentre(8, 11).x, CellCentre(8, 11).y);
    GameObject* wall = MakeWall(5, 10, {{"movable-wall-height", "3"}, {"movable-wall-dramatic", "True"}}, true);
    BroadcastLevelLoaded();

    Flip(wall, true);
    // Gameplay stops with the flip itself, not when the camera arrives.
    EXPECT_TRUE(Suspended());
    EXPECT_EQ(Column5(), closed_); // nothing moves before the camera arrives

    const float dt = 0.1f;
    // The limit of 200 frames, 20 seconds, turns a camera that never arrives into a failed
    // assertion below instead of an endless loop.
    for (int frame = 0; frame < 200 && hub_.Count("OnWallUpdateBegin") == 0; ++frame)
    {
        RunFrames(1, dt);
    }
    ASSERT_EQ(hub_.Count("OnSeekActionTileReached"), 1);
    ASSERT_EQ(hub_.Count("OnWallUpdateBegin"), 1);
    EXPECT_EQ(Column5(), closed_);

    RunFrames(3, dt); // 0.3 s: one step
    // Row 12, the lowest, opens first. With the default delay of 0.3 s, three frames of 0.1 s make
    // one step.
    EXPECT_EQ(Column5(), "7/1/1 7/1/1 3/0/0");
    RunFrames(3, dt);
    EXPECT_EQ(Column5(), "7/1/1 3/0/0 3/0/0");
    RunFrames(3, dt);
    EXPECT_EQ(Column5(), open_);
    EXPECT_EQ(hub_.Count("OnWallUpdateEnd"), 0);
    EXPECT_TRUE(Suspended());
    RunFrames(3, dt); // the end is reported one interval after the last tile
    EXPECT_EQ(hub_.Count("OnWallUpdateEnd"), 1);
    EXPECT_FALSE(Suspended());
    // An id of 0 means no request is pending; both the wall and its seek target must let go of
    // theirs.
    EXPECT_EQ(WallOf(wall)->GetRequestId(), 0);
    EXPECT_EQ(wall->GetComponent<SeekTileTargetComponent>(SeekTileTargetComponent::kTypeId)->GetRequestId(), 0);

    // One more second lets any action still winding down leave the brain.
    RunFrames(10, dt);
    EXPECT_TRUE(wall->GetComponent<Brain>(Brain::kTypeId)->GetActions().IsEmpty());
}

// The wall starts open, so the first flip closes it, and closing runs from the top row down. The
// settings also show that "t" and "false" are read as booleans.
TEST_F(MovableWallTest, DramaticClosingStepsTopToBottomWithoutACamera)
{
    // No camera in the level: the update starts at once instead of waiting for ever.
    GameObject* wall = MakeWall(5, 10, {{"movable-wall-height", "3"}, {"movable-wall-closed", "false"},
                                        {"movable-wall-dramatic", "t"}, {"movable-wall-dramatic-delay", "0.5"}},
                                true);
    BroadcastLevelLoaded();
    Flip(wall, true);
    // Counted before any frame has run: with no camera to wait for, the update begins inside the
    // flip.
    EXPECT_EQ(hub_.Count("OnWallUpdateBegin"), 1);
    // At 0.6 s only the step due at 0.5 s has happened. The further 18 frames reach 2.4 s, past
    // the last step at 1.5 s and the end at 2.0 s.
    RunFrames(6, 0.1f);
    EXPECT_EQ(Column5(), "7/1/1 3/0/0 3/0/0");
    RunFrames(18, 0.1f);
    EXPECT_EQ(Column5(), closed_);
    EXPECT_FALSE(Suspended());
}

TEST_F(MovableWallTest, SimultaneousFollowerMovesWithItsLeader)
{
    GameObject* leader = MakeWall(5, 10, {{"movable-wall-height", "3"}, {"movable-wall-dramatic", "true"},
                                          {"movable-wall-id", "1"}});
    // Three tiles in the last column, moving in parallel; gameplay waits for it too.
    GameObject* follower = MakeWall(kColumns - 1, 0, {{"movable-wall-height", "3"}, {"movable-wall-id", "2"},
                                                      {"movable-wall-link-to", "1"}, {"movable-wall-dramatic-delay", "0.35"}});
    BroadcastLevelLoaded();
    Flip(leader, true);
    // One flip begins both updates. The follower is not marked dramatic and its own switch is
    // never flipped; the link alone moves it.
    EXPECT_EQ(hub_.Count("OnWallUpdateBegin"), 2);
    // The leader counts the followers it still waits for, and the count is back at 0 once they
    // have ended.
    EXPECT_EQ(WallOf(leader)->GetLinkedCount(), 1);
    EXPECT_FALSE(WallOf(follower)->Closed);

    // At 0.4 s the follower, with a delay of 0.35 s, has opened only its lowest cell.
    RunFrames(4, 0.1f);
    EXPECT_EQ(Cell(kColumns - 1, 2), "3/0/0");
    // At 1.2 s the leader has made three steps and one closing interval, 4 * 0.3. The follower
    // needs at least 4 * 0.35 = 1.4 s, so one end is still missing and gameplay stays suspended.
    RunFrames(8, 0.1f); // the leader is done, the slower follower is not
    EXPECT_EQ(Column5(), open_);
    EXPECT_EQ(hub_.Count("OnWallUpdateEnd"), 1);
    EXPECT_TRUE(Suspended());
    RunFrames(10, 0.1f);
    EXPECT_EQ(Cell(kColumns - 1, 0) + " " + Cell(kColumns - 1, 1), "3/0/0 3/0/0");
    EXPECT_EQ(hub_.Count("OnWallUpdateEnd"), 2);
    EXPECT_FALSE(Suspended());
    EXPECT_EQ(WallOf(leader)->GetLinkedCount(), 0);
}

TEST_F(MovableWallTest, SequentialFollowerStartsAfterItsLeader)
{
    GameObject* leader = MakeWall(5, 10, {{"movable-wall-height", "3"}, {"movable-wall-dramatic", "true"},
                                          {"movable-wall-id", "1"}});
    GameObject* follower = MakeWall(kColumns - 1, 0, {{"movable-wall-height", "3"}, {"movable-wall-id", "2"},
                                                      {"movable-wall-link-to", "1"}, {"movable-wall-simultaneous", "false"}});
    BroadcastLevelLoaded();
    Flip(leader, true);
    // Only the leader has begun; a follower that is not simultaneous waits for the leader's end.
    EXPECT_EQ(hub_.Count("OnWallUpdateBegin"), 1);
    // At 0.9 s the leader's tiles are all open, but its end comes one interval later, at 1.2 s.
    // The follower waits for that end, not for the last tile.
    RunFrames(9, 0.1f);
    EXPECT_EQ(Column5(), open_);
    EXPECT_EQ(Cell(kColumns - 1, 2), "7/1/1"); // still waiting for its leader
    RunFrames(3, 0.1f);
    EXPECT_EQ(hub_.Count("OnWallUpdateEnd"), 1);
    EXPECT_EQ(hub_.Count("OnWallUpdateBegin"), 2);
    // The handover leaves no gap: the leader has ended and the follower has begun while gameplay
    // is still held.
    EXPECT_TRUE(Suspended());
    // Another 1.2 s covers the follower's three steps and its closing interval.
    RunFrames(12, 0.1f);
    EXPECT_EQ(Cell(kColumns - 1, 0) + " " + Cell(kColumns - 1, 2), "3/0/0 3/0/0");
    EXPECT_EQ(hub_.Count("OnWallUpdateEnd"), 2);
    EXPECT_FALSE(Suspended());
    EXPECT_FALSE(WallOf(follower)->Closed);
}

// Walls that name a missing leader, themselves, each other or something that is no number must
// still come to an end and give gameplay back. Only the first wall is dramatic and flipped; the
// second can move through a link alone.
TEST_F(MovableWallTest, BadLinksNeitherLoopNorHang)
{
    struct Case
    {
        const char* label;
        Properties first, second;
    } cases[] = {
        {"link to nobody", {{"movable-wall-id", "1"}}, {{"movable-wall-id", "2"}, {"movable-wall-link-to", "9"}}},
        {"link to itself, together", {{"movable-wall-id", "1"}, {"movable-wall-link-to", "1"}}, {}},
        {"link to itself, after", {{"movable-wall-id", "1"}, {"movable-wall-link-to", "1"},
                                   {"movable-wall-simultaneous", "false"}}, {}},
        {"cycle, together", {{"movable-wall-id", "1"}, {"movable-wall-link-to", "2"}},
         {{"movable-wall-id", "2"}, {"movable-wall-link-to", "1"}}},
        {"cycle, after", {{"movable-wall-id", "1"}, {"movable-wall-link-to", "2"}, {"movable-wall-simultaneous", "f"}},
         {{"movable-wall-id", "2"}, {"movable-wall-link-to", "1"}, {"movable-wall-simultaneous", "f"}}},
        {"link that is no number", {{"movable-wall-id", "1"}},
         {{"movable-wall-id", "x"}, {"movable-wall-link-to", "one"}, {"movable-wall-simultaneous", "false"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Count and Suspended read the whole log, so events of the previous case must not stay in
        // it.
        hub_.events.clear();
        Properties first = c.first;
        first.push_back({"movable-wall-dramatic", "true"});
        first.push_back({"movable-wall-height", "3"});
        GameObject* a = MakeWall(5, 10, first);
        GameObject* b = MakeWall(kColumns - 1, 0, c.second);
        BroadcastLevelLoaded();
        Flip(a, true);
        RunFrames(200, 0.1f);
        EXPECT_FALSE(Suspended());
        // At least one update must begin, so the bad link does not block the wall, and at most
        // three, so a cycle does not keep starting new ones.
        EXPECT_GE(hub_.Count("OnWallUpdateBegin"), 1);
        EXPECT_LE(hub_.Count("OnWallUpdateBegin"), 3);
        // Both walls go before the next case, which puts its own on the same cells and uses the
        // same ids again.
        objects_->DestroyObject(a);
        objects_->DestroyObject(b);
        objects_->Update(0.0f);
        RunFrames(1);
    }
}

TEST_F(MovableWallTest, UpdateCancelledBeforeItStartsNeverSteps)
{
    GameObject* wall = MakeWall(5, 10, {{"movable-wall-height", "3"}});
    BroadcastLevelLoaded();
    Brain* brain = wall->GetComponent<Brain>(Brain::kTypeId);
    // Built directly with request id 42 and a step of 0.1 s, so the test decides when it is
    // cancelled.
    Morv::WallUpdateAction* update = new Morv::WallUpdateAction(wall->GetId(), 0.1f, 42);
    // The removal is sent after the action is built but before the brain has it. The action must
    // therefore listen from its construction on and remember that it was cancelled.
    core_->GetEvents().SendWithArgs("OnActionRemove", ArgList{Variant(42)});
    brain->GetActions().Add(update);
    // Two seconds would be plenty for steps of 0.1 s, so a cursor still at 0 shows that none was
    // made.
    RunFrames(20, 0.1f);
    EXPECT_EQ(hub_.Count("OnWallUpdateEnd"), 0);
    EXPECT_EQ(WallOf(wall)->GetCursor(), 0);
    EXPECT_TRUE(brain->GetActions().IsEmpty());
    // The action must take its listener away when it goes, or the event table would keep an entry
    // for an action that is gone.
    EXPECT_FALSE(core_->GetEvents().HasListeners("OnActionRemove"));
}

TEST_F(MovableWallTest, EveryLinkGraphEndsAndResumesGameplay)
{
    // Walls of two tiles in a row; the flipped ones start dramatic updates. Followers are
    // simultaneous ("with") or sequential ("after"); cycles, self links and shared ids are
    // bad data that must still end.
    struct Wall
    {
        int id;
        // No wall in the cases has id 0, so 0 stands for no leader.
        int linkTo;
        bool after;       // sequential follower
        bool dramatic;    // flipped by its switch
        bool seek = true; // has a seek target, so it waits for the camera
    };
    struct Case
    {
        const char* label;
        std::vector<Wall> walls;
    };
    const Case cases[] = {
        {"a lone wall", {{1, 0, false, true}}},
        {"self link, with", {{1, 1, false, true}}},
        {"self link, after", {{1, 1, true, true}}},
        {"chain of five, mixed",
         {{1, 0, false, true},
          {2, 1, false, false},
          {3, 2, true, false},
          {4, 3, false, false},
          {5, 4, true, false}}},
        {"two-wall cycle, with", {{1, 2, false, true}, {2, 1, false, false}}},
        {"two-wall cycle, after", {{1, 2, true, true}, {2, 1, true, false}}},
        {"two-wall cycle, with then after", {{1, 2, false, true}, {2, 1, true, false}}},
        {"two-wall cycle, after then with", {{1, 2, true, true}, {2, 1, false, false}}},
        {"three-wall cycle, mixed", {{1, 3, false, true}, {2, 1, true, false}, {3, 2, false, false}}},
        {"three-wall cycle, mixed, the follower after without a camera",
         {{1, 3, false, true}, {2, 1, true, false, false}, {3, 2, false, false}}},
        {"three-wall cycle, with", {{1, 3, false, true}, {2, 1, false, false}, {3, 2, false, false}}},
        {"three-wall cycle, after", {{1, 3, true, true}, {2, 1, true, false}, {3, 2, true, false}}},
        {"five-wall cycle, mixed",
         {{1, 5, false, true},
          {2, 1, true, false},
          {3, 2, false, false},
          {4, 3, true, false},
          {5, 4, false, false}}},
        {"two followers share an id",
         {{1, 0, false, true},
          {2, 1, false, false},
          {2, 1, true, false},
          {4, 2, false, false},
          {5, 2, true, false}}},
        {"two followers after, one without a camera",
         {{1, 0, false, true}, {2, 1, true, false}, {3, 1, true, false, false}}},
        {"a follower shares its leader's id",
         {{1, 0, false, true}, {1, 1, false, false}, {3, 1, true, false}}},
        {"two dramatic walls share an id",
         {{7, 0, false, true}, {7, 0, false, true}, {3, 7, true, false}, {4, 7, false, false}}},
        {"two dramatic walls follow each other",
         {{1, 2, true, true}, {2, 1, false, true}, {3, 1, false, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        hub_.events.clear();
        std::vector<GameObject*> made = {MakeCamera(0.0f, 0.0f),
                                         Make("player", CellCentre(16, 16).x, CellCentre(16, 16).y)};
        std::vector<GameObject*> walls;
        for (size_t i = 0; i < c.walls.size(); ++i)
        {
            const Wall& w = c.walls[i];
            // Walls two cells wide stand four columns apart: columns 8 and 9, then 12 and 13, up
            // to 24 and 25 for a fifth. None overlap and all fit into the 40 columns, so only the
            // links join them.
            walls.push_back(MakeWall(8 + 4 * static_cast<int>(i), 14,
                                     {{"movable-wall-width", "2"},
                                      {"movable-wall-id", std::to_string(w.id)},
                                      {"movable-wall-link-to", std::to_string(w.linkTo)},
                                      {"movable-wall-simultaneous", w.after ? "false" : "true"},
                                      {"movable-wall-dramatic", w.dramatic || w.after ? "true" : "false"}},
                                     w.seek));
            made.push_back(walls.back());
        }
        BroadcastLevelLoaded();
        // The flips follow one another with no frame between, so two dramatic walls are under way
        // together.
        for (size_t i = 0; i < c.walls.size(); ++i)
        {
            if (c.walls[i].dramatic)
            {
                Flip(walls[i], true);
            }
        }

        // Settled means that no wall holds a request, every wall's brain is empty and gameplay
        // runs. Suspended alone would not show an action left behind.
        auto settled = [&]()
        {
            for (GameObject* wall : walls)
            {
                if (WallOf(wall)->GetRequestId() != 0 ||
                    !wall->GetComponent<Brain>(Brain::kTypeId)->GetActions().IsEmpty())
                {
                    return false;
                }
            }
            return !Suspended();
        };
        int frame = 0;
        for (; frame < 1200 && !settled(); ++frame) // two minutes at most
        {
            RunFrames(1, 0.1f);
        }
        // The loop leaves frame at 1200 when the limit is reached, which fails here.
        EXPECT_LT(frame, 1200);
        // Ten more seconds must add no event, which catches a cycle that pauses and then starts
        // again.
        const size_t events = hub_.events.size();
        RunFrames(100, 0.1f);
        EXPECT_EQ(hub_.events.size(), events); // quiet for good
        EXPECT_FALSE(Suspended());
        // Exactly one resume, even with two dramatic walls: gameplay must not start again between
        // one wall's end and another's.
        EXPECT_EQ(std::count(hub_.events.begin(), hub_.events.end(), "OnSuspendGameplay 0"), 1);
        // A generous bound of three updates per wall, such as 15 for five walls. It allows for
        // repeats in bad data but not for a runaway cycle.
        EXPECT_LE(hub_.Count("OnWallUpdateBegin"), 3 * static_cast<int>(walls.size()));
        for (size_t i = 0; i < walls.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "wall " << i);
            EXPECT_EQ(WallOf(walls[i])->GetLinkedCount(), 0);
            EXPECT_EQ(WallOf(walls[i])->GetRequestId(), 0);
            // Walls made without a seek target have no such request to check.
            if (const SeekTileTargetComponent* target =
                    walls[i]->GetComponent<SeekTileTargetComponent>(SeekTileTargetComponent::kTypeId))
            {
                EXPECT_EQ(target->GetRequestId(), 0);
            }
        }
        // The camera keeps only its follow.
        EXPECT_EQ(made[0]->GetComponent<Brain>(Brain::kTypeId)->GetActions().GetCount(), 1u);

        // The camera and the player go too, since each case makes its own.
        for (GameObject* object : made)
        {
            objects_->DestroyObject(object);
        }
        objects_->Update(0.0f);
        RunFrames(1);
    }
}

TEST_F(MovableWallTest, DramaticWallGoesOnWhenNoSeekCanStart)
{
    // Each way the camera cannot be sent: the wall changes at once, as if it had arrived.
    struct Case
    {
        const char* label;
        bool camera;
        bool cameraBrain;
        bool cameraController;
        bool seekTarget;
        // Null keeps the target's usual message. Another name means the wall would never hear that
        // the camera has arrived, so it must not wait for it.
        const char* reachedMessage;
    };
    const Case cases[] = {
        {"no camera", false, false, false, true, nullptr},
        {"a camera without a brain", true, false, true, true, nullptr},
        {"a camera without its controller", true, true, false, true, nullptr},
        {"no seek target", true, true, true, false, nullptr},
        {"a target that reports under another name", true, true, true, true, "OnWallShown"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        hub_.events.clear();
        std::vector<GameObject*> made;
        if (c.camera)
        {
            // Put together by hand instead of with MakeCamera, because the cases leave out
            // different parts.
            Camera* view = new Camera();
            view->Right = 256;
            view->Top = 224;
            std::vector<IComponent*> parts = {view};
            if (c.cameraBrain)
            {
                parts.push_back(new Brain());
            }
            if (c.cameraController)
            {
                parts.push_back(new Morv::GameCameraController());
            }
            made.push_back(Make("camera", 0.0f, 0.0f, parts));
        }
        Properties properties = {{"movable-wall-height", "3"}, {"movable-wall-dramatic", "true"}};
        if (c.reachedMessage)
        {
            properties.push_back({"seek-tile-reached-msg", c.reachedMessage});
        }
        GameObject* wall = MakeWall(5, 10, properties, c.seekTarget);
        made.push_back(wall);
        BroadcastLevelLoaded();
        Flip(wall, true);
        // Checked before any frame runs: the update begins inside the flip and does not rely on a
        // timeout.
        EXPECT_EQ(hub_.Count("OnWallUpdateBegin"), 1);
        // Two seconds outlast three steps and the closing interval, 4 * 0.3 = 1.2 s.
        RunFrames(20, 0.1f);
        EXPECT_EQ(Column5(), open_);
        EXPECT_FALSE(Suspended());
        EXPECT_TRUE(wall->GetComponent<Brain>(Brain::kTypeId)->GetActions().IsEmpty());
        // Closing must work after such an opening as well. It also puts column 5 back to its
        // closed tiles, which the next case's wall saves when the level loads.
        Flip(wall, false);
        RunFrames(20, 0.1f);
        EXPECT_EQ(Column5(), closed_);
        for (GameObject* object : made)
        {
            objects_->DestroyObject(object);
        }
        objects_->Update(0.0f);
    }
}

TEST_F(MovableWallTest, BadRectanglesAndLayersStayInBounds)
{
    struct Case
    {
        const char* label;
        int column, row;
        Properties properties;
        // Counts the cells of the rectangle, not those inside the map: three wide from the last
        // column still saves 3. Sizes that are empty, negative or huge, and unknown layers, save
        // none. The huge sides multiply to 10,000,000,000, more than a 32-bit int can hold.
        size_t saved;
    } cases[] = {
        {"past the right edge", kColumns - 1, 0, {{"movable-wall-width", "3"}}, 3},
        {"past the bottom edge", 5, kRows - 1, {{"movable-wall-height", "4"}}, 4},
        {"zero width", 5, 10, {{"movable-wall-width", "0"}}, 0},
        {"negative height", 5, 10, {{"movable-wall-height", "-3"}}, 0},
        {"huge", 5, 10, {{"movable-wall-width", "100000"}, {"movable-wall-height", "100000"}}, 0},
        {"unknown graphics layer", 5, 10, {{"movable-wall-gfx-layer-name", "nosuch"}}, 0},
        {"unknown collision layer", 5, 10, {{"movable-wall-collision-layer-name", "nosuch"}}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* wall = MakeWall(c.column, c.row, c.properties);
        BroadcastLevelLoaded();
        EXPECT_EQ(WallOf(wall)->GetSavedCount(), c.saved);
        // Walls with nothing saved are flipped too, so both changes must cope with an empty list.
        Flip(wall, true);
        Flip(wall, false);
        objects_->DestroyObject(wall);
        objects_->Update(0.0f);
    }
    // Edge cells were written and written back; the rest of the map is untouched.
    EXPECT_EQ(Cell(kColumns - 1, 0), "7/1/1");
    EXPECT_EQ(Cell(5, kRows - 1), "9/0/0");
    EXPECT_EQ(Column5(), closed_);
}

TEST_F(MovableWallTest, RectanglePastTheEdgeOpensItsEdgeCells)
{
    // The wall covers columns 39 to 41 of row 1, and only column 39 exists. That cell must still
    // open, and column 38 beside it must not change.
    GameObject* wall = MakeWall(kColumns - 1, 1, {{"movable-wall-width", "3"}});
    BroadcastLevelLoaded();
    Flip(wall, true);
    EXPECT_EQ(Cell(kColumns - 1, 1), "3/0/0");
    EXPECT_EQ(Cell(kColumns - 2, 1), "9/0/0");
    Flip(wall, false);
    EXPECT_EQ(Cell(kColumns - 1, 1), "7/1/1");
}

// Three wide over the last column, the wall's columns past the edge are the edge cell in
// each of its states: the whole map is looked at in every state the wall takes, and only
// the edge cell may differ from the level as loaded (the cells of the next row's start
// above all). Looking only once the wall is back in its first state would not see cells
// that were written and then written back.
TEST_F(MovableWallTest, ARectanglePastTheRightEdgeChangesOnlyItsEdgeCellInEveryState)
{
    const std::vector<std::string> none;
    const std::vector<std::string> edgeOpen = {std::to_string(kColumns - 1) + ",1 3/0/0"};
    // The closed pass runs first and ends with the map as it was loaded, so the open pass begins
    // from the same tiles.
    for (bool startsClosed : {true, false})
    {
        SCOPED_TRACE(startsClosed ? "starting closed" : "starting open");
        // Taken before the wall exists, so tiles written by the level load count as changes as
        // well.
        const std::vector<std::string> loaded = Map();
        const char* closed = startsClosed ? "True" : "False";
        GameObject* wall =
            MakeWall(kColumns - 1, 1, {{"movable-wall-width", "3"}, {"movable-wall-closed", closed}});
        BroadcastLevelLoaded();
        ASSERT_EQ(WallOf(wall)->GetSavedCount(), 3u);
        EXPECT_EQ(startsClosed ? none : edgeOpen, ChangedSince(loaded)) << "at level start";
        Flip(wall, true);
        // The flips are the same in both passes, so the expected lists swap: a wall starting open
        // shows its change at level start and after the second flip, and none in between.
        EXPECT_EQ(startsClosed ? edgeOpen : none, ChangedSince(loaded)) << "after the first flip";
        Flip(wall, false);
        EXPECT_EQ(startsClosed ? none : edgeOpen, ChangedSince(loaded)) << "after the second flip";
        objects_->DestroyObject(wall);
        objects_->Update(0.0f);
    }
}

TEST_F(MovableWallTest, WallAtANonNumberPositionUsesTheFirstCell)
{
    GameObject* wall = MakeWall(5, 10, {});
    // Moved after the wall is made but before the level load, which is when the wall works out its
    // cell. Neither NaN nor 1e30 fits an int, so converting them unchecked would be undefined
    // behaviour.
    wall->GetComponent<Transform>(Transform::kTypeId)
        ->SetPosition(Vector3(std::numeric_limits<float>::quiet_NaN(), 1e30f, 1.0f, 1.0f));
    BroadcastLevelLoaded();
    // One cell is still saved: a position that cannot be used does not switch the wall off.
    EXPECT_EQ(WallOf(wall)->GetSavedCount(), 1u);
    Flip(wall, true);
    Flip(wall, false);
    EXPECT_EQ(Column5(), closed_);
}

TEST_F(MovableWallTest, CloneCopiesSettingsAndSerializedFlag)
{
    MovableWallComponent prototype;
    prototype.Width = 4;
    prototype.ChangeSound = "thud.xm";
    prototype.LinkTo = 3;
    prototype.Simultaneous = false;
    // The serialized flag is set through a method and not as a plain setting, so it is checked
    // separately to see that Clone carries it over.
    prototype.SetSerialized(false);
    // Clone hands back a raw pointer that the caller must free, hence the unique_ptr.
    std::unique_ptr<IComponent> copy(prototype.Clone());
    MovableWallComponent* wall = static_cast<MovableWallComponent*>(copy.get());
    EXPECT_EQ(wall->Width, 4);
    EXPECT_EQ(wall->ChangeSound, "thud.xm");
    EXPECT_EQ(wall->LinkTo, 3);
    EXPECT_FALSE(wall->Simultaneous);
    EXPECT_FALSE(wall->IsSerialized());
    // A copy starts with no update pending.
    EXPECT_EQ(wall->GetRequestId(), 0);
}

} // namespace

#include "tools/make_levels/LevelKit.h"

namespace Tools
{

namespace
{

// The overgrown garden: mossy stone floors, vines and water panels, and what lives in the
// plants.
// The first level with carved eyes and tall grass: a notice teaches each before it can
// catch. Route: past the carved eye into the wide alcove just beyond it (its eyeball flies
// in from the view's edge: wait it out), up the ladder by the block onto the ledge, and
// from its end swing on the ring over the grass pit where two raptors lie (fall in and
// they come out); along the walkway above the mummy's hall to its gap, from where the
// mummy's whole beat shows, from the stone under the walkway's near end to the step that
// turns it short of the ladder out; drop through the gap once it has shuffled past below
// on its way left, over the step for the scarab, and climb out by the ladder by the pillar.
// Off the walkway's end onto the lever, which opens the two stone gates one after the
// other, the camera showing each; in the last hall a walkway over the guard's beat, where
// a notice tells of the idol before the walkway ends; a checkpoint on the high stone at its
// end, below it the idol beside the doorway out, so that the alarm it sounds finds the
// player a step from the exit.
LevelSpec MakeOvergrownGarden()
{
    const CharMap ground({
        "########################################################################################################",
        "########################################################################################################",
        "#..................v...v..................................................#.....#.....B............B...#",
        "#..................v...v..................................................#.....#......................#",
        "#..................v......................................................#.....#......................#",
        "#.........................................................................#.....#......................#",
        "#.........................................................................#.....#......................#",
        "#.........................................................................#.....#......................#",
        "#.........................T=======....T=========------...----T-----.......#.....#T----------------.....#",
        "#.........v......<>.......H#######....H#########.............H#....#......#.....#H..........v.....#...g#",
        "#....u....v......().......H#######....H#########.k........#..H#..u.#......#.....#H#...............#...G#",
        "#======================================================================================================#",
        "########################################################################################################",
        "########################################################################################################",
    });
    const CharMap objects({
        "........................................................................................................",
        "........................................................................................................",
        ".......................................................................................t........t.......",
        "....t.............................................t.........t..........t................................",
        "....................................w...................................................................",
        "......C...............t.................................................................................",
        "............t.......................o...................................................................",
        "..............................n..........o.....K................o.......................o......n........",
        "..........................................................................W.....W.................K.....",
        "........................................................................................................",
        "..P...n.o.......e....o...K.........g............t...m.......f........L..K....o............x..........A..",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
    });
    const CharMap backWall({
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "...2.......2.......2.......2.......2.......2.......2.......2.......2.......2.......2.......2.......2....",
        "...............O............O...................O.......O.......O........................O..............",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
    });
    return LevelMaker("level-6.map", "The Overgrown Garden",
                      "Raptors in the grass, a mummy\nbelow, and gates of stone.", ground, objects)
        .BackWall(backWall)
        // Numbered in the order they are passed: the one on the ledge past the grass
        // comes first in the map's rows but second on the way, and the one on the high
        // stone, before the idol, is the last.
        .Set('K', 2, "checkpoint-number", "1")
        .Set('K', 0, "checkpoint-number", "2")
        .Set('K', 3, "checkpoint-number", "3")
        .Set('K', 1, "checkpoint-number", "4")
        .Set('n', 2, "popup-title", "The carved eye")
        .Set('n', 2, "popup-text",
             "A carved eye watches the floor in front of it. Step before it and it sends an eyeball flying in "
             "from the edge of the view at your height, and its touch catches. Hide in the curtained alcove "
             "past it and let the eyeball fly by.")
        .Set('n', 0, "popup-title", "Tall grass")
        .Set('n', 0, "popup-text",
             "Raptors lie in the tall grass of the pit ahead and leap at whoever they see along its floor. Keep "
             "off it: jump from the ledge's end and press jump again under the iron ring to swing across.")
        .Set('n', 1, "popup-title", "The idol")
        .Set('n', 1, "popup-text",
             "Below the high stone at the walkway's end the idol stands beside the doorway out. Taking it sounds "
             "the alarm and robots come for you through the walls, so take it and walk straight on through the "
             "doorway.")
        .Set('L', 0, "switch-source-id", "6")
        // The first gate follows the lever; the second opens after it, each shown in turn.
        // A placed wall is dramatic only when its cell says so.
        .Set('W', 0, "movable-wall-dramatic", "true")
        .Set('W', 0, "movable-wall-height", "3")
        .Set('W', 0, "movable-wall-id", "1")
        .Set('W', 0, "switch-sink-id", "6")
        .Set('W', 1, "movable-wall-dramatic", "true")
        .Set('W', 1, "movable-wall-height", "3")
        .Set('W', 1, "movable-wall-id", "2")
        .Set('W', 1, "movable-wall-link-to", "1")
        .Set('W', 1, "movable-wall-simultaneous", "false")
        .Make();
}

const RegisterLevel kLevel(6, &MakeOvergrownGarden);

} // namespace

} // namespace Tools

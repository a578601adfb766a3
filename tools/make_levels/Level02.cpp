#include "tools/make_levels/LevelKit.h"

namespace Tools
{

namespace
{

// Scarab Stair: from the sand floor up to the idol's vault and out beneath it. The route:
// the professor's briefing at the start (how a lever is thrown, dogs, the vault's bells),
// where a boundary turns the alarm off for the outer halls; the ladder up to the plank walk
// over the kennel, where a guard and his dog patrol (jump the two gaps, hop for the scarab;
// a fall brings the dog barking and the guard round); past the first checkpoint a block at
// the hall's mouth stops the walk at the foot of a ladder up to planks over the hall's near
// end, out of the hall guard's sight, with a checkpoint; from them his whole beat and the
// alcove below their end show. Once he walks away to the right, drop off the planks' end
// into the alcove and hide; once he has walked back past it, slip out the other way, over
// the step at the hall's end, to the lever. The lever swings the vault gate open (the
// camera shows it) and, at the same time, the hatch in the vault floor. Inside the gate the
// alarm counts again: lifting the idol from its dais raises the full alert at once, so take
// the second scarab beside the dais and drop through the hatch into the passage below,
// where the armed area ends a few steps on; past the second checkpoint to the exit.
LevelSpec MakeScarabStair()
{
    const CharMap ground({
        "###############################################################################################################",
        "#....B......v.........B...................B....v.....................#...B...........B......###################",
        "#...........v..................................v.....................#......................###################",
        "#..............................................v.....................E......................###################",
        "#...............................................T--------............E.......i.......i......###################",
        "#...............................................H#.......<>..........E.......I.......I......###################",
        "#...............................................H#.......()..k.#.....E.u.....I..###..I....u.###################",
        "#.............T----------.---------.-------T================================================###################",
        "#.............H#...........................H########################################..........................#",
        "#.............H#...........................H########################################........................g.#",
        "#.........u...H#....k............k.........H########################################.................k....u.G.#",
        "#SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS########################################==========================#",
        "sssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
        "sssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss",
    });
    const CharMap objects({
        "...............................................................................................................",
        "..................t....................t....................t.............t.............t......................",
        "...............................................................................................................",
        "........t.........................................K.o................W[........................................",
        "...............................................................................................................",
        "..............................f..................................................A.............................",
        ".......C............o.......o.........o.....K..............xo.......L.....o...o.....f..........................",
        "............].........................................................................M........................",
        ".........................................................................................]............t........",
        "..................t.....................t......................................................................",
        "...P.Q...o............x...d......................................................................K.o....o......",
        "...............................................................................................................",
        "...............................................................................................................",
        "...............................................................................................................",
    });
    const CharMap backWall({
        "...............................................................................................................",
        "...............................................................................................................",
        "................................................................................3..............................",
        "...........................2.......3........2............................2.............2.......................",
        ".........2.......3.............................................................................................",
        "...............................................................................................................",
        "...............................................................................................................",
        "...............................................................................................................",
        "...............................................................................................................",
        "...............................................................................................................",
        "...............................................................................................................",
        "...............................................................................................................",
        "...............................................................................................................",
        "...............................................................................................................",
    });
    LevelMaker level("level-2.map", "Scarab Stair", "Climb to the idol's vault,\nlift it and run for it.", ground,
                     objects);
    level.BackWall(backWall);
    level.SetAt(5, 10, "mlg-activator-script", "level-2-intro.mlg");
    // The outer halls are quiet: the alarm counts again only inside the vault's gate.
    level.SetAt(12, 7, "collision-trigger-height", "4").SetAt(12, 7, "collision-trigger-width", "1");
    level.SetAt(70, 3, "collision-trigger-height", "4").SetAt(70, 3, "collision-trigger-width", "1");
    level.SetAt(89, 8, "collision-trigger-height", "3").SetAt(89, 8, "collision-trigger-width", "1");
    // Small flames over the second gap and the guard's hall, so a jump across the gap, the
    // planks over the hall and the jump over its far step stay in the dark.
    level.SetAt(39, 1, "light-radius", "40");
    level.SetAt(60, 1, "light-radius", "40");
    level.SetAt(44, 6, "checkpoint-number", "1");
    level.SetAt(50, 3, "checkpoint-number", "2");
    level.SetAt(97, 10, "checkpoint-number", "3");
    // The lever opens the gate (the camera travels to it) and, with it, the hatch.
    level.SetAt(68, 6, "switch-source-id", "1");
    // A cell that sets any key of a wall also falls back on the others' defaults, so the
    // dramatic wall says so itself.
    level.SetAt(69, 3, "switch-sink-id", "1")
        .SetAt(69, 3, "movable-wall-dramatic", "true")
        .SetAt(69, 3, "movable-wall-height", "4")
        .SetAt(69, 3, "movable-wall-id", "1")
        .SetAt(69, 3, "seek-tile-y-offset", "2");
    level.SetAt(86, 7, "movable-wall-width", "2")
        .SetAt(86, 7, "movable-wall-id", "2")
        .SetAt(86, 7, "movable-wall-link-to", "1")
        .SetAt(86, 7, "movable-wall-simultaneous", "true");
    return level.Make();
}

const RegisterLevel kLevel(2, &MakeScarabStair);

} // namespace

} // namespace Tools

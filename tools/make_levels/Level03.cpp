#include "tools/make_levels/LevelKit.h"

namespace Tools
{

namespace
{

// Dogs and doors. It opens in a low gatehouse of its own, where a notice tells of the bat
// and the gate's two levers, and a checkpoint stands at the first hall's door. A guard
// walks the first hall: wait before the block at its mouth until he walks away, follow him
// in and hide in the alcove while he passes, then climb to the walkway. A bat hangs under
// its low ceiling beside a small flame that shows it stir; let it drop and run on. Below
// the walkway a dog runs its kennel, and hiding does not fool a dog: go down the ladder,
// throw the lever against the block at the far end (the dog turns short of it), take the
// scarab and climb back. The gate at the walkway's end opens once both levers are thrown.
// Past the checkpoint a notice tells of the guard door in the last hall (each full alert
// lets one more guard out) and the tripwire below the walkway's end (drop clear of it); a
// second guard walks before the idol; the alarm ends at the boundary before the exit.
// Route: notice, checkpoint, alcove, ladder, bat, upper lever, kennel lever and scarab,
// gate, checkpoint, notice, drop over the wire, alcove, idol, exit.
LevelSpec MakeKennelGate()
{
    const CharMap ground({
        "########################################################################################################",
        "#########................................#######...........#...........................................#",
        "#########......................B...........................#...........................................#",
        "#########....B.....B......................c...c............#......B.........B.........B...........B....#",
        "#########..............................................B...#...........................................#",
        "#########..........................................#.......#...........................................#",
        "#########.......................=======T==========T=============.......................................#",
        "#i...i..i..............................H##########H........#####.......................................#",
        "#I...I..I..............................H##########H........##..........................................#",
        "#I...I..I...................<>.........H##########H........##.....................<>................g..#",
        "#I.u.I.kI.k.....u...#.......().........H##########H......#k##.............#.......()........#..u....G..#",
        "#======================================================================================================#",
        "########################################################################################################",
        "########################################################################################################",
    });
    const CharMap objects({
        "........................................................................................................",
        "........................................................................................................",
        "............................................Vt..........................................................",
        "......................................................................t.................................",
        "...........................................................M............................................",
        ".................t..........t..........oK.......L............Kn................t.......t........t.......",
        "........................................................................................................",
        "................C....................................t..................................................",
        "........................................................................................................",
        "........................................................................................................",
        "...P..n.....K..o........o.......x.o.................od.fL.......!..oD.........o.....x...o.....A..]......",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
    });
    const CharMap backWall({
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "..............3.......1.......3...............1.......3...............1.......3.......1.......3.........",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "...........................................O...O.......O................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
        "........................................................................................................",
    });
    return LevelMaker("level-3.map", "Kennel Gate",
                      "Dogs see you even when you hide.\nTwo levers open the gate.", ground, objects)
        .BackWall(backWall)
        // Levers that stay thrown: a toggle under a standing player flips again on a slow frame.
        .Set('L', 0, "switch-source-id", "5")
        .Set('L', 1, "switch-source-id", "6")
        // Open once both are thrown.
        .Set('M', 0, "switch-sink-id", "5;6")
        .Set('M', 0, "switch-sink-expression", "5 && 6")
        .Set('M', 0, "movable-wall-height", "2")
        // A small flame, so the kennel shows without lighting the ladder.
        .Set('t', 7, "light-radius", "40")
        .Set('t', 7, "light-offset-x", "0")
        .Set('t', 7, "light-offset-y", "0")
        // Small flames over the first hall's block and the last one, so the jumps stay dark.
        .Set('t', 2, "light-radius", "40")
        .Set('t', 2, "light-offset-x", "0")
        .Set('t', 2, "light-offset-y", "0")
        .Set('t', 6, "light-radius", "40")
        .Set('t', 6, "light-offset-x", "0")
        .Set('t', 6, "light-offset-y", "0")
        // A small flame beside the bat, so that its drop shows and the walkway below stays dark.
        .SetAt(45, 2, "light-radius", "32")
        .SetAt(45, 2, "light-offset-x", "0")
        .SetAt(45, 2, "light-offset-y", "0")
        // Three checkpoints, passed in order: the first before the first hall's guard.
        .SetAt(12, 10, "checkpoint-number", "1")
        .SetAt(40, 5, "checkpoint-number", "2")
        .SetAt(61, 5, "checkpoint-number", "3")
        .SetAt(6, 10, "popup-title", "Bats and levers")
        .SetAt(6, 10, "popup-text",
               "Past the first hall a bat hangs under a low ceiling and drops on you when you walk below it. "
               "Walk up to its ceiling's edge and stop as it stirs; let it drop and fly back up, then run "
               "under it while it rests. The gate beyond "
               "opens once both its levers are thrown, the one on the walkway and the one in the kennel below: walk "
               "into a lever to throw it.")
        .SetAt(62, 5, "popup-title", "Tripwires and doors")
        .SetAt(62, 5, "popup-text",
               "A tripwire lies across the floor below the walkway's end: touch it and the alarm rings at once, so "
               "walk off the end and drop clear of it, and never step back. Each alarm also lets one more guard out "
               "of the barred door.")
        .Make();
}

const RegisterLevel kLevel(3, &MakeKennelGate);

} // namespace

} // namespace Tools

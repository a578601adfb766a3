#include "tools/make_levels/LevelKit.h"

namespace Tools
{

namespace
{

// Dogs and doors. It opens in a low gatehouse of its own, where a notice tells of the bat
// and the gate's two levers, and a checkpoint stands at the first hall's door. A guard
// walks the first hall: a block at its mouth stops the walk at the foot of a ladder up to
// planks over its near end, out of his sight, with a checkpoint; from their end his whole
// beat (a block stops it short of the ladder at the hall's end) and the alcove below show.
// Once he walks away, drop into the alcove and hide while he passes, then out the other way,
// over the block and up to the walkway. A bat hangs under its low ceiling beside a small
// flame that shows it stir; let it drop and run on. Below the walkway a dog runs its kennel,
// all of it in view from the ladder's top, and hiding does not fool a dog: go down the
// ladder, take the scarab, throw the lever against the block at the far end (the dog turns
// short of it) and climb back. The gate at the walkway's end opens once both levers are
// thrown. Past the checkpoint a notice tells of the guard door in the last hall (each full
// alert lets one more guard out) and the tripwire at the near end of its guard's beat; the
// walkway goes on as planks over the hall, out of his sight, with a checkpoint, and from
// their far end his whole beat and the alcove below show: drop into it behind his back,
// clear of the wire, and once he has passed, out over the block to the idol; the alarm ends
// at the boundary before the exit. Route: notice, checkpoint, ladder, planks, alcove, ladder,
// bat, upper lever, kennel scarab and lever, gate, checkpoint, notice, planks, alcove, idol,
// exit.
LevelSpec MakeKennelGate()
{
    const CharMap ground({
        "########################################################################################################",
        "#########................................#######...........#...........................................#",
        "#########......................B...........................#...........................................#",
        "#########....B.....B......................c...c............#......B.........B.........B...........B....#",
        "#########..............................................B...#...........................................#",
        "#########..........................................#.......#...........................................#",
        "#########.......................=======T==========T=============-------------------....................#",
        "#i...i..i..............................H##########H........#####.......................................#",
        "#I...I..I............T------...........H##########H........##..........................................#",
        "#I...I..I............H#.....<>.........H##########H........##......................<>...............g..#",
        "#I.u.I.kI.k.....u....H#.....().....#...H##########H.....##k##...............#......()....#.....u....G..#",
        "#======================================================================================================#",
        "########################################################################################################",
        "########################################################################################################",
    });
    const CharMap objects({
        "........................................................................................................",
        "......................................................................t.................................",
        "............................................Vt.................................t.......t................",
        "........................................................................................................",
        "...........................................................M............................................",
        ".................t...............t.....oK.......L............Kn.....o......o....K...............t.......",
        "........................................................................................................",
        "................C.......oK...........................t..................................................",
        "........................................................................................................",
        "........................................................................................................",
        "...P..n.....K..o................x.o.................odfL............D..........!......x.o.....A..]......",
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
        .SetAt(53, 7, "light-radius", "40")
        .SetAt(53, 7, "light-offset-x", "0")
        .SetAt(53, 7, "light-offset-y", "0")
        // Small flames before the first hall, over it and high over the last hall's planks,
        // and over the last hall's end, so its planks and the jumps stay dark.
        .SetAt(17, 5, "light-radius", "40")
        .SetAt(17, 5, "light-offset-x", "0")
        .SetAt(17, 5, "light-offset-y", "0")
        .SetAt(33, 5, "light-radius", "40")
        .SetAt(33, 5, "light-offset-x", "0")
        .SetAt(33, 5, "light-offset-y", "0")
        .SetAt(79, 2, "light-radius", "40")
        .SetAt(79, 2, "light-offset-x", "0")
        .SetAt(79, 2, "light-offset-y", "0")
        .SetAt(87, 2, "light-radius", "40")
        .SetAt(87, 2, "light-offset-x", "0")
        .SetAt(87, 2, "light-offset-y", "0")
        .SetAt(96, 5, "light-radius", "40")
        .SetAt(96, 5, "light-offset-x", "0")
        .SetAt(96, 5, "light-offset-y", "0")
        // A small flame beside the bat, so that its drop shows and the walkway below stays dark.
        .SetAt(45, 2, "light-radius", "32")
        .SetAt(45, 2, "light-offset-x", "0")
        .SetAt(45, 2, "light-offset-y", "0")
        // Five checkpoints, passed in order: the first before the first hall's guard, one on
        // the planks over each guard's hall.
        .SetAt(12, 10, "checkpoint-number", "1")
        .SetAt(25, 7, "checkpoint-number", "2")
        .SetAt(40, 5, "checkpoint-number", "3")
        .SetAt(61, 5, "checkpoint-number", "4")
        .SetAt(80, 5, "checkpoint-number", "5")
        .SetAt(6, 10, "popup-title", "Bats and levers")
        .SetAt(6, 10, "popup-text",
               "Past the first hall a bat hangs under a low ceiling and drops on you when you walk below it. "
               "Walk up to its ceiling's edge and stop as it stirs; let it drop and fly back up, then run "
               "under it while it rests. The gate beyond "
               "opens once both its levers are thrown, the one on the walkway and the one in the kennel below: walk "
               "into a lever to throw it.")
        .SetAt(62, 5, "popup-title", "Tripwires and doors")
        .SetAt(62, 5, "popup-text",
               "The planks ahead cross the last hall. A tripwire lies across its floor at the near end of the "
               "guard's beat: touch it and the alarm rings at once, so drop off the planks' far end, clear of it, "
               "and never step back. Each alarm also lets one more guard out of the barred door.")
        .Make();
}

const RegisterLevel kLevel(3, &MakeKennelGate);

} // namespace

} // namespace Tools

#include "tools/make_levels/LevelKit.h"

namespace Tools
{

namespace
{

// The tomb. It opens on a stair of its own, where the keeper warns the explorer that the dead
// see into any shadow, and a notice at its foot tells of the lava, its vents and the rings;
// a checkpoint stands at the first hall's door. A guard walks the first hall: a block at its
// mouth stops the walk at the foot of a ladder up to planks over its near end, out of his
// sight, with a checkpoint; from their end his whole beat (a block stops it short of the
// ladder at the hall's end) and the wide alcove below show. Once he walks away, drop into the
// alcove and hide while he passes, then out the other way, over the block to the ladder
// against the hall's end wall. On the ledge over the crypt a bat hangs under a low ceiling:
// look at it from outside its reach, let it drop and rise, run beneath it. The ledge reaches
// over the crypt's right end, whose walls stand close enough that its mummy's whole walk
// shows from there; mummies see a hiding player, so drop off the ledge's end only once the
// mummy has turned at the pit and walked back past, behind its back; jump the one-step pit.
// A block at the wide pit's edge stops the walk where a jump reaches its ring: once the vent's
// fire has fallen back, swing across. Up to the gallery past the second bat; from the
// gallery's middle the second mummy's whole torch-lit hall shows; a block beside the ladder
// down into it stops the walk on it, and the ladder stands against the hall's end wall: go
// down for the scarab once the mummy has walked away and back up, then over the block, past
// the boundary where the alarm ends, to the idol against the gallery's end block, and swing
// from the last ring over the lava to the exit. Route: keeper, notice, checkpoint, ladder,
// planks, checkpoint, alcove, ladder, checkpoint, bat, checkpoint, drop behind the mummy,
// narrow pit, checkpoint, swing, ladder, bat, checkpoint, the hall's scarab, idol, swing, exit.
LevelSpec MakeKeepersTomb()
{
    const CharMap ground({
        "################################################################################################################################",
        "##################.........................w.....#########...................c.............#######.................###.........#",
        "##################......B..........B.............#########...................c.............#######.............................#",
        "##################..............................................w............c..........B...........B.....................B....#",
        "#w....c......c...w...........................................................c.................................................#",
        "#............................................i..........i....................c.........i...................i...................#",
        "#....u.......................................I..........I..............................I...................I..#...#............#",
        "#=====.k...............................T===========================...................T======================T=====............#",
        "######==.k...........T------...........H##################............................H###########...........H####.............#",
        "########==...........H#.....<>.........H##################............................H###########...........H####...........g.#",
        "##########==.u.......H#k....().....#...H##################k...............#...........H###########...........H####.......k...G.#",
        "############=========================================================~=====~~~~~~==============================###~~~~~~~======#",
        "#####################################################################%#####%%%%%%#################################%%%%%%%#######",
        "#####################################################################%#####%%%%%%#################################%%%%%%%#######",
    });
    const CharMap objects({
        "................................................................................................................................",
        "................................................................................................................................",
        "......................................................................................t..............t...............w..........",
        ".....................................................V.................t......................V.................................",
        "..............t.................................................................................................................",
        "...C...............t.............t..............................................................................................",
        "..P.Q....................................K..o..............oKo.o.............w..........o..........o.K..........]A..............",
        "........................oK......................................................................................................",
        ".........o......................................................................................................................",
        "..........................................................t......................................t..............................",
        ".............n..K...............x.o...........................m.........oK..........................m.....fo....................",
        "..............................................................................v.......................................v.........",
        "................................................................................................................................",
        "................................................................................................................................",
    });
    const CharMap backWall({
        "................................................................................................................................",
        "................................................................................................................................",
        "................................................................................................................................",
        "................................................................................................................................",
        "......................2......1......2.....1...............2.............1.........2........1.............2..........1...2.......",
        "..3....O...O...O................................................................................................................",
        "................................................................................................................................",
        "................................................................................................................................",
        "................................................................................................................................",
        "............................................O.........O........O.......................O.........O..............................",
        "................................................................................................................................",
        "................................................................................................................................",
        "................................................................................................................................",
        "................................................................................................................................",
    });
    return LevelMaker("level-4.map", "The Keeper's Tomb",
                      "Mummies see you even hidden.\nSwing over the lava on the rings.", ground, objects)
        .BackWall(backWall)
        .SetAt(4, 6, "mlg-activator-script", "level-4-intro.mlg")
        .SetAt(13, 10, "popup-title", "Lava and rings")
        .SetAt(13, 10, "popup-text",
               "A fall into lava catches you, and a vent in a pit throws fire up now and then. Wait until its "
               "fire has fallen back, jump towards the iron ring over the pit and press jump again below it; "
               "hold it to swing, and let go as you swing over the far side. And remember the keeper: a mummy "
               "sees you in an alcove too, so pass one only behind its back.")
        // The wide pit's vent leaves time for a swing between its throws.
        .SetAt(78, 11, "lavaspawn-start-delay", "1")
        .SetAt(78, 11, "lavaspawn-spawn-delay", "3")
        // Small flames before the first hall and over the gallery, so the walk under them
        // stays dark.
        .SetAt(19, 5, "light-radius", "40")
        .SetAt(19, 5, "light-offset-x", "0")
        .SetAt(19, 5, "light-offset-y", "0")
        .SetAt(101, 2, "light-radius", "40")
        .SetAt(101, 2, "light-offset-x", "0")
        .SetAt(101, 2, "light-offset-y", "0")
        // A small flame over the first hall, so the planks over it and the jump over its far
        // block stay dark.
        .SetAt(33, 5, "light-radius", "40")
        .SetAt(33, 5, "light-offset-x", "0")
        .SetAt(33, 5, "light-offset-y", "0")
        // Checkpoints, numbered in the order they are passed: the first before the first guard,
        // the second on the planks over his hall.
        .SetAt(16, 10, "checkpoint-number", "1")
        .SetAt(25, 7, "checkpoint-number", "2")
        .SetAt(41, 6, "checkpoint-number", "3")
        .SetAt(60, 6, "checkpoint-number", "4")
        .SetAt(73, 10, "checkpoint-number", "5")
        .SetAt(101, 6, "checkpoint-number", "6")
        .Make();
}

const RegisterLevel kLevel(4, &MakeKeepersTomb);

} // namespace

} // namespace Tools

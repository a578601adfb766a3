#include "tools/make_levels/LevelKit.h"

namespace Tools
{

namespace
{

// The vault: only the vault itself is armed. Route: the talk in the pillared way in; from
// behind the stone at the hall's mouth (the first checkpoint is before it), follow the
// hall's guard at a distance into the wide alcove and slip out behind him once he has
// passed back; over the far stone with the scarab above it and up the ladder against the
// wall onto the catwalk over the kennel (its dog and guard below never see a player up
// there), over the catwalk's gap for the scarab and off its end. In the antechamber the
// block under the ledge stops the walk at its ladder; the plate on the ledge and the lever
// below its end ("1 && 2") open the vault door (the camera watches) and then the way back
// shuts. Inside, wait behind the block until the vault's guard walks away, follow him
// into the alcove before he turns at the stone before the idol, and out behind him when
// he has passed back. The idol raises the alarm and lets a guard out of the door by the
// entrance, so out fast: the lever behind the block (or the plate beside the idol,
// "3 || 4") has opened the hatch over the ladder, and the roof past it is out of the
// armed area. The roof's guard walks between two stones around a wide alcove, as the
// hall's does; its floor is thick, the room under it filled.
LevelSpec MakeVault()
{
    const CharMap ground({
        "###############################################################################################################################",
        "###################################.........................#####################################.........B.......B...........#",
        "###################################.........................#####################################.............................#",
        "###################################.......................................#######################.............<>............g.#",
        "#..i.....i...######################.......................................#######################......#......()........#.u.G.#",
        "#..I.c...I...######################.......................................#######################=#===========================#",
        "#..I.c...I........c..........c..............................................#.....................H############################",
        "#..I.....I..............................T----T---.---------T................#.................c.c.H############################",
        "#..I.....I..............................H#...H............#H....#....T===...#....i........i.......H############################",
        "#..I.k...I.............<>...............H#...H............#H....#....H#.....#....I...<>...I.......H############################",
        "#..I..u..I...#.........()............#..H#...H.k......u...#H....#....H#.....#.#......()......#....H############################",
        "#=============================================================================================================================#",
        "###############################################################################################################################",
        "###############################################################################################################################",
    });
    const CharMap objects({
        "...............................................................................................................................",
        "...............................................................................................................................",
        "...................................................................................................]t.......t...........t......",
        "...............................................................................................................................",
        "......t..............................................................................................K...o.......x...o.....o...",
        ".................................................f................................................M............................",
        ".............................................o.........o.......................................................................",
        ".......C..............................................................oz.......................................................",
        "...].................................f..........................M...........W[.................................................",
        ".......................................................t.....................................o.................................",
        "..P..Q...o.K.....o..x.........o.....K.o.......d.....x.........o...K........L....LD..o......x....Az.............................",
        "...............................................................................................................................",
        "...............................................................................................................................",
        "...............................................................................................................................",
    });
    const CharMap backWall({
        "...............................................................................................................................",
        "...............................................................................................................................",
        "...............................................................................................................................",
        "...............................................................................................................................",
        "...3.........3.........3.........3.........3.........3.........3.........3.........3.........3.........3.........3.........3...",
        "...............................................................................................................................",
        "...............................................................................................................................",
        "...............................................................................................................................",
        "........2.........2.........2.........2.........2.........2.........2.........O.....O...2.O.....O.2.........2.........2........",
        "...............................................................................................................................",
        "...............................................................................................................................",
        "...............................................................................................................................",
        "...............................................................................................................................",
        "...............................................................................................................................",
    });
    return LevelMaker("level-8.map", "The Vault",
                      "Open the vault, take its idol\nand get out over the roof.", ground, objects)
        .BackWall(backWall)
        .Set('Q', 0, "mlg-activator-script", "level-8-intro.mlg")
        // The alarm counts only inside the vault: off from the entry, on past the vault
        // door, off again on the roof. Each boundary spans the passage, jumps included.
        .Set(']', 1, "collision-trigger-width", "1")
        .Set(']', 1, "collision-trigger-height", "3")
        .Set('[', 0, "collision-trigger-width", "1")
        .Set('[', 0, "collision-trigger-height", "3")
        .Set(']', 0, "collision-trigger-width", "1")
        .Set(']', 0, "collision-trigger-height", "3")
        // The vault door: the plate on the ledge and the lever beside it. The camera aims
        // between them, so that it arrives whichever is touched last.
        .Set('z', 0, "switch-source-id", "2")
        .Set('L', 0, "switch-source-id", "1")
        // A wall given cell keys falls back to not dramatic unless the cell says so.
        .Set('W', 0, "movable-wall-dramatic", "true")
        .Set('W', 0, "movable-wall-id", "1")
        .Set('W', 0, "movable-wall-height", "3")
        .Set('W', 0, "switch-sink-id", "1;2")
        .Set('W', 0, "switch-sink-expression", "1 && 2")
        .Set('W', 0, "seek-tile-x-offset", "-3")
        .Set('W', 0, "seek-tile-y-offset", "1")
        // The open way back shuts after it, shown from where the player stands.
        .Set('M', 1, "movable-wall-id", "3")
        .Set('M', 1, "movable-wall-height", "3")
        .Set('M', 1, "movable-wall-closed", "false")
        .Set('M', 1, "movable-wall-link-to", "1")
        .Set('M', 1, "movable-wall-simultaneous", "false")
        .Set('M', 1, "seek-tile-x-offset", "6")
        .Set('M', 1, "seek-tile-y-offset", "1")
        // The hatch over the escape ladder opens into a ladder top: the lever by the
        // entrance or the plate beside the idol.
        .Set('L', 1, "switch-source-id", "3")
        .Set('z', 1, "switch-source-id", "4")
        .Set('M', 0, "switch-sink-id", "3;4")
        .Set('M', 0, "switch-sink-expression", "3 || 4")
        .Set('M', 0, "movable-wall-gfx-clear-tile", "12")
        .Set('M', 0, "movable-wall-collision-clear-tile", "96")
        // Numbered in the order they are passed: the first before the hall's guard, so
        // that a catch there does not cost the talk at the entry again.
        .Set('K', 1, "checkpoint-number", "1")
        .Set('K', 2, "checkpoint-number", "2")
        .Set('K', 3, "checkpoint-number", "3")
        .Set('K', 0, "checkpoint-number", "4")
        .Make();
}

const RegisterLevel kLevel(8, &MakeVault);

} // namespace

} // namespace Tools

// The demonstration level: one hall, two screens wide and one high, that shows what
// the engine draws and collides with. The left half has a ladder up to a plank
// platform, a hide alcove, crates and two torches; the middle a hump with both
// slopes and a lava pit under a swinging lamp; the right half the exit under a stone
// slab lit by a torch, and above the slab a closed chamber that no light reaches.
// Drawn in the game levels' legend (LevelKit.h), though it is not one of them.
#include "tools/make_levels/LevelKit.h"

namespace Tools
{

LevelSpec DemoLevel()
{
    const CharMap ground({
        "################################",
        "#w.................v.c..#......#",
        "#..B......B........v....#......#",
        "#..................v....#......#",
        "#..................v....#......#",
        "#.....---T---...........#.u..k.#",
        "#........H...i..........#======#",
        "#........H...I.................#",
        "#........H...I............B....#",
        "#a.......H...I................g#",
        "#h.......H...I/==\\............G#",
        "#=============####=....========#",
        "###################~~~~#########",
        "###################%%%%#########",
    });
    const CharMap backWall({
        "................................",
        "................................",
        "................................",
        "...........................3....",
        "................................",
        "................................",
        "..OO.............2..............",
        "..OO............................",
        "...........1....................",
        "................................",
        "................................",
        "................................",
        "................................",
        "................................",
    });
    const CharMap objects({
        "................................",
        "................................",
        ".....................l..........",
        "...........t....................",
        "............b...................",
        "................................",
        "................C...............",
        "................................",
        "....t......................t....",
        "................................",
        "......bb........................",
        "................................",
        "................................",
        "................................",
    });
    LevelMaker level("demo.map", "Lamp Hall", "Torches, a swinging lamp\nand a pit of lava.", ground, objects);
    level.NoAlarm().BackWall(backWall);
    // The torch on the platform has a smaller light than its prototype's.
    level.SetAt(11, 3, "light-radius", "56");
    // The lamp swings further and faster than its prototype; a level that sets any light
    // key gives the offset too, or the light would start at the pivot.
    level.SetAt(21, 2, "light-offset-x", "12");
    level.SetAt(21, 2, "light-offset-y", "12");
    level.SetAt(21, 2, "light-rotate-speed", "50");
    level.SetAt(21, 2, "light-begin-angle", "40");
    level.SetAt(21, 2, "light-end-angle", "140");
    level.SetAt(21, 2, "note", "swings over\nthe lava pit");
    return level.Make();
}

} // namespace Tools

// The demonstration level: one hall, two screens wide and one high, that shows what
// the engine draws and collides with. The left half has a ladder up to a plank
// platform, a hide alcove, crates and two torches; the middle a hump with both
// slopes and a lava pit under a swinging lamp; the right half the exit under a stone
// slab lit by a torch, and above the slab a closed chamber that no light reaches.
#include "tools/make_levels/Levels.h"

#include <string>

namespace Tools
{

namespace
{

// Ground and collision, drawn once. Legend (ground.ts frame, collision value):
//   #  stone (1-3, shaded at open edges 48-50; 1)   =  floor top (4-6, moss 37; 1)
//   -  plank (13; 1)     /  slope up to the right (8; 2)   \  slope down (9; 3)
//   H  ladder (11; 96)   T  ladder top (12; 96)     h  hide alcove (20; 99)
//   a  alcove arch (21; 0)   ~  lava surface (25; 100)   L  lava (29; 1)
//   G  exit doorway (32; 101)   g  its arch (33; 0)
//   decoration without collision: c chain (34), w cobweb (35), k skulls (36),
//   u urn (47), P pillar (14), p pillar capital (15), B banner (22), v vines (23);
//   . nothing.
const CharMap kGround({
    "################################",
    "#w.................v.c..#......#",
    "#..B......B........v....#......#",
    "#..................v....#......#",
    "#..................v....#......#",
    "#.....---T---...........#.u..k.#",
    "#........H...p..........#======#",
    "#........H...P.................#",
    "#........H...P............B....#",
    "#a.......H...P................g#",
    "#h.......H...P/==\\............G#",
    "#=============####=....========#",
    "###################~~~~#########",
    "###################LLLL#########",
});

// The back wall behind everything. Legend: . bricks (16-18), O dark opening (19),
// 1 2 3 carved panels: bird, water, sun (44-46).
const CharMap kBackWall({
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

// Objects, by prototype palette value (res/scripts/palettes/PrototypePalette.pal):
//   t torch (1), l swinging lamp (2), x crate (3), C camera (4).
const CharMap kObjects({
    "................................",
    "................................",
    ".....................l..........",
    "...........t....................",
    "............x...................",
    "................................",
    "................C...............",
    "................................",
    "....t......................t....",
    "................................",
    "......xx........................",
    "................................",
    "................................",
    "................................",
});

bool IsSolidGround(char c)
{
    switch (c)
    {
    case '#':
    case '=':
    case '-':
    case '/':
    case '\\':
    case '~':
    case 'L':
    case ' ': // outside the map
        return true;
    default:
        return false;
    }
}

int GroundFrame(int x, int y)
{
    const char c = kGround.At(x, y);
    switch (c)
    {
    case '#':
        if (!IsSolidGround(kGround.At(x, y + 1)))
        {
            return 48; // underside in shadow
        }
        if (!IsSolidGround(kGround.At(x - 1, y)))
        {
            return 49; // lit left face
        }
        if (!IsSolidGround(kGround.At(x + 1, y)))
        {
            return 50; // shaded right face
        }
        if ((x * 5 + y * 3) % 11 == 0)
        {
            return 3;
        }
        return (x * 3 + y * 5) % 7 == 0 ? 2 : 1;
    case '=':
        if (!IsSolidGround(kGround.At(x - 1, y)))
        {
            return 5;
        }
        if (!IsSolidGround(kGround.At(x + 1, y)))
        {
            return 6;
        }
        return (x + y) % 4 == 1 ? 37 : 4;
    case '-':
        return 13;
    case '/':
        return 8;
    case '\\':
        return 9;
    case 'H':
        return 11;
    case 'T':
        return 12;
    case 'h':
        return 20;
    case 'a':
        return 21;
    case '~':
        return 25;
    case 'L':
        return 29;
    case 'G':
        return 32;
    case 'g':
        return 33;
    case 'c':
        return 34;
    case 'w':
        return 35;
    case 'k':
        return 36;
    case 'u':
        return 47;
    case 'P':
        return 14;
    case 'p':
        return 15;
    case 'B':
        return 22;
    case 'v':
        return 23;
    default:
        return 0;
    }
}

int CollisionValue(int x, int y)
{
    switch (kGround.At(x, y))
    {
    case '#':
    case '=':
    case '-':
    case 'L':
        return 1;
    case '/':
        return 2;
    case '\\':
        return 3;
    case 'H':
    case 'T':
        return 96;
    case 'h':
        return 99;
    case '~':
        return 100;
    case 'G':
        return 101;
    default:
        return 0;
    }
}

int BackWallFrame(int x, int y)
{
    switch (kBackWall.At(x, y))
    {
    case 'O':
        return 19;
    case '1':
        return 44;
    case '2':
        return 45;
    case '3':
        return 46;
    default:
        if ((x * 7 + y * 11) % 13 == 0)
        {
            return 18; // cracked
        }
        return (x + 2 * y) % 3 == 0 ? 17 : 16;
    }
}

int PaletteValue(int x, int y)
{
    switch (kObjects.At(x, y))
    {
    case 't':
        return 1;
    case 'l':
        return 2;
    case 'x':
        return 3;
    case 'C':
        return 4;
    default:
        return 0;
    }
}

} // namespace

LevelSpec DemoLevel()
{
    LevelSpec level;
    level.fileName = "demo.map";
    level.header = {
        {"level-name", "Lamp Hall"},
        {"level-summary", "Torches, a swinging lamp\nand a pit of lava."},
        {"coin-count", "0"},
        {"arti-fact-count", "0"},
        {"is-boss", "false"},
        {"no-alarm", "true"},
        {"background-music", "level-3.xm"},
        {"LightTileset", "light.ts"},
    };

    // Drawn back to front: the wall at depth 0, the ground at 10; placed objects add
    // their layer's depth 20 to their own, so they stand in front of both.
    level.layers.push_back(MakeLayer("Graphics", "backwall", "ground.ts", 0.0f, kBackWall, BackWallFrame));
    level.layers.push_back(MakeLayer("Graphics", "ground", "ground.ts", 10.0f, kGround, GroundFrame));
    level.layers.push_back(MakeLayer("Collision", "collision", "collision.ts", 0.0f, kGround, CollisionValue));

    LevelLayer objects = MakeLayer("GameObject", "objects", "collision.ts", 20.0f, kObjects, PaletteValue);
    // The torch on the platform has a smaller light than its prototype's.
    objects.properties.push_back({11, 3, "light-radius", "56"});
    // The lamp swings further and faster than its prototype; a level that sets any light
    // key gives the offset too, or the light would start at the pivot.
    objects.properties.push_back({21, 2, "light-offset-x", "12"});
    objects.properties.push_back({21, 2, "light-offset-y", "12"});
    objects.properties.push_back({21, 2, "light-rotate-speed", "50"});
    objects.properties.push_back({21, 2, "light-begin-angle", "40"});
    objects.properties.push_back({21, 2, "light-end-angle", "140"});
    objects.properties.push_back({21, 2, "note", "swings over\nthe lava pit"});
    level.layers.push_back(objects);

    // Every layer has the map's size and is centred on the world origin.
    return level;
}

} // namespace Tools

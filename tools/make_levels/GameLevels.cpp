// The game's own levels, played in the order of level-list.lvls. Each is one hall
// drawn from character maps: the ground with its collision values, a plain back wall,
// and the placed objects by prototype palette value.
#include "tools/make_levels/Levels.h"

#include <string>

namespace Tools
{

namespace
{

// Ground legend (ground.ts frame, collision value):
//   #  stone (1-3, shaded at open edges 48-50; 1)   =  floor top (4-6, moss 37; 1)
//   -  plank (13; 1)     H  ladder (11; 96)     T  ladder top (12; 96)
//   h  hide alcove (20; 99)   a  alcove arch (21; 0)
//   G  exit doorway (32; 101)   g  its arch (33; 0)
//   decoration without collision: c chain (34), w cobweb (35), k skulls (36),
//   u urn (47), B banner (22), v vines (23); . nothing.
//
// Object legend (res/scripts/palettes/PrototypePalette.pal):
//   t torch (1), C camera (4), P player start (5), o coin (6), f arti-fact (7),
//   A goal artifact (8), x guard (9), K checkpoint (10).

bool IsSolidGround(char c)
{
    switch (c)
    {
    case '#':
    case '=':
    case '-':
    case ' ': // outside the map
        return true;
    default:
        return false;
    }
}

int GroundFrame(const CharMap& map, int x, int y)
{
    switch (map.At(x, y))
    {
    case '#':
        if (!IsSolidGround(map.At(x, y + 1)))
        {
            return 48; // underside in shadow
        }
        if (!IsSolidGround(map.At(x - 1, y)))
        {
            return 49; // lit left face
        }
        if (!IsSolidGround(map.At(x + 1, y)))
        {
            return 50; // shaded right face
        }
        if ((x * 5 + y * 3) % 11 == 0)
        {
            return 3;
        }
        return (x * 3 + y * 5) % 7 == 0 ? 2 : 1;
    case '=':
        if (!IsSolidGround(map.At(x - 1, y)))
        {
            return 5;
        }
        if (!IsSolidGround(map.At(x + 1, y)))
        {
            return 6;
        }
        return (x + y) % 4 == 1 ? 37 : 4;
    case '-':
        return 13;
    case 'H':
        return 11;
    case 'T':
        return 12;
    case 'h':
        return 20;
    case 'a':
        return 21;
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
    case 'B':
        return 22;
    case 'v':
        return 23;
    default:
        return 0;
    }
}

int CollisionValue(const CharMap& map, int x, int y)
{
    switch (map.At(x, y))
    {
    case '#':
    case '=':
    case '-':
        return 1;
    case 'H':
    case 'T':
        return 96;
    case 'h':
        return 99;
    case 'G':
        return 101;
    default:
        return 0;
    }
}

int BackWallFrame(int x, int y)
{
    if ((x * 7 + y * 11) % 13 == 0)
    {
        return 18; // cracked
    }
    return (x + 2 * y) % 3 == 0 ? 17 : 16;
}

int PaletteValue(const CharMap& map, int x, int y)
{
    switch (map.At(x, y))
    {
    case 't':
        return 1;
    case 'C':
        return 4;
    case 'P':
        return 5;
    case 'o':
        return 6;
    case 'f':
        return 7;
    case 'A':
        return 8;
    case 'x':
        return 9;
    case 'K':
        return 10;
    default:
        return 0;
    }
}

int CountObjects(const CharMap& map, char c)
{
    int count = 0;
    for (int y = 0; y < map.Height(); ++y)
    {
        for (int x = 0; x < map.Width(); ++x)
        {
            count += map.At(x, y) == c ? 1 : 0;
        }
    }
    return count;
}

// The four layers of a game level, back to front; placed objects add their layer's
// depth 20 to their own. The header's counts come from the object map, so they cannot
// drift from the coins and arti-facts placed.
LevelSpec GameLevel(const std::string& fileName, const std::string& name, const std::string& summary,
                    const CharMap& ground, const CharMap& objects)
{
    LevelSpec level;
    level.fileName = fileName;
    level.header = {
        {"level-name", name},
        {"level-summary", summary},
        {"coin-count", std::to_string(CountObjects(objects, 'o'))},
        {"arti-fact-count", std::to_string(CountObjects(objects, 'f'))},
        {"is-boss", "false"},
        {"no-alarm", "false"},
        {"background-music", "level-3.xm"},
        {"LightTileset", "light.ts"},
    };
    const CharMap backWall(std::vector<std::string>(static_cast<size_t>(ground.Height()),
                                                    std::string(static_cast<size_t>(ground.Width()), '.')));
    level.layers.push_back(MakeLayer("Graphics", "backwall", "ground.ts", 0.0f, backWall, BackWallFrame));
    level.layers.push_back(MakeLayer("Graphics", "ground", "ground.ts", 10.0f, ground,
                                     [&ground](int x, int y) { return GroundFrame(ground, x, y); }));
    level.layers.push_back(MakeLayer("Collision", "collision", "collision.ts", 0.0f, ground,
                                     [&ground](int x, int y) { return CollisionValue(ground, x, y); }));
    level.layers.push_back(MakeLayer("GameObject", "objects", "collision.ts", 20.0f, objects,
                                     [&objects](int x, int y) { return PaletteValue(objects, x, y); }));
    return level;
}

} // namespace

// One floor: a plank platform up a ladder, a block to jump, and past it a guard walking
// before the exit, with a hide alcove to wait in while he passes.
LevelSpec FirstLevel()
{
    const CharMap ground({
        "################################",
        "#w.......B..............c......#",
        "#.......................c......#",
        "#.......................c......#",
        "#.......................c......#",
        "#..........-----T.......c......#",
        "#...............H..............#",
        "#...............H..........v...#",
        "#...............H..........v...#",
        "#...............H.........a.v.g#",
        "#...............H.....#...h..uG#",
        "#==============================#",
        "################################",
        "################################",
    });
    const CharMap objects({
        "................................",
        "................................",
        "................................",
        "................................",
        "............f.o.................",
        "................................",
        "................................",
        "........C...........t...........",
        "........t.......................",
        "......o.........................",
        "...P..............K.o....x.A....",
        "................................",
        "................................",
        "................................",
    });
    return GameLevel("level-1.map", "Night Watch", "Slip past the guard\nand carry out the idol.", ground,
                     objects);
}

// Two floors joined by a long ladder. The idol lies at the far end of the upper floor,
// so the player passes the guard there twice; the exit is at its other end.
LevelSpec SecondLevel()
{
    const CharMap ground({
        "################################",
        "#.......B.........B............#",
        "#g........a....................#",
        "#G........h.....k..........u...#",
        "#===================T======....#",
        "#...................H..........#",
        "#...................H......v...#",
        "#...................H......v...#",
        "#.....B.............H......v...#",
        "#...................H..........#",
        "#..u................H..........#",
        "#==============================#",
        "################################",
        "################################",
    });
    const CharMap objects({
        "................................",
        "......t.........t...............",
        "................................",
        ".....f........x.......o..A......",
        "................................",
        "................................",
        "................................",
        "........C...t...................",
        "................................",
        "................................",
        "...P....o.....o...K.........o...",
        "................................",
        "................................",
        "................................",
    });
    return GameLevel("level-2.map", "Scarab Stair", "Climb to the upper hall,\nfetch the idol and get out.",
                     ground, objects);
}

} // namespace Tools

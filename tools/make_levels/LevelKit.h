#pragma once

#include "tools/make_levels/Levels.h"

#include <string>
#include <utility>
#include <vector>

namespace Tools
{

// The legend shared by every game level. Each level is three character maps of one size:
//
// Ground (ground.ts frame; collision value):
//   #  stone (1-3, shaded at open edges 48-50, a lone block on the floor 43; 1)   =  floor top (4-6, moss 37; 1)
//   -  plank (13; 1)      /  slope up to the right (8; 2)   \  slope down (9; 3)
//   _  half slab (10; 1)  H  ladder (11; 96)   T  ladder top (12; 96)
//   h  hide alcove (20; 99)   a  alcove arch (21; 0)
//   ( )  a wide hide alcove, left and right (51, 52; 99)   < >  its arch (53, 54; 0)
//   ~  lava surface (25; 100)   %  lava body (29; 1)   ^  spikes (24; 100)
//   s  sand (38; 1)   S  sand top (39; 1)
//   G  exit doorway (32; 101)   g  its arch (33; 0)
//   E  iron gate (40; 1): the closed state of a movable wall that opens onto a passage
//   decoration without collision: c chain (34), w cobweb (35), k skulls (36), u urn (47),
//   B banner (22), v vines (23), I pillar (14), i pillar capital (15); . nothing.
//
// Back wall (optional; plain bricks when left out): . bricks (16-18), O dark opening (19),
//   1 2 3 carved panels: bird, water, sun (44-46), space: nothing.
//
// Objects (prototype palette value, res/scripts/palettes/PrototypePalette.pal):
//   t torch (1)          l swinging lamp (2)   b crate (3)        C camera (4)
//   P player start (5)   o coin (6)            f arti-fact (7)    A goal idol (8)
//   x guard (9)          K checkpoint (10)     d dog (11)         m mummy (12)
//   V bat (13)           e eyeball spawner (14) s spider (15)     S statue (16)
//   v lava vent (17)     D guard door (18)     r raptor (19)      g tall grass (40)
//   w whip target (41)   L lever (42)          Y toggle lever (43) M movable wall (44)
//   W dramatic wall (45: set movable-wall-dramatic true on its cell when it has settings)
//   [ alarm boundary on (46)  ] alarm boundary off (47)
//   ! alarm trap (48)    N notice board (49)   n notice shown once (50)
//   Q dialogue (51)      z pressure plate (52) j switched torch (53)
// The header's coin and arti-fact counts are counted from this map.
class LevelMaker
{
public:
    LevelMaker(std::string fileName, std::string name, std::string summary, CharMap ground, CharMap objects);

    LevelMaker& Music(const std::string& music);
    LevelMaker& Boss();
    LevelMaker& NoAlarm();
    LevelMaker& BackWall(const CharMap& backWall);
    // A setting for the object of the n-th cell (0 first, row by row) that holds `c` in the
    // object map; throws when there is no such cell.
    LevelMaker& Set(char c, int n, const std::string& key, const std::string& value);
    LevelMaker& SetAt(int x, int y, const std::string& key, const std::string& value);

    // Throws when a torch stands on a banner or in the cell above or below one.
    LevelSpec Make() const;

private:
    std::string fileName_;
    std::string name_;
    std::string summary_;
    CharMap ground_;
    CharMap objects_;
    CharMap backWall_;
    bool hasBackWall_ = false;
    std::string music_ = "level-3.xm";
    bool boss_ = false;
    bool noAlarm_ = false;
    std::vector<CellProperty> properties_;
};

// One stretch of a level: its ground and object rows, laid side by side with the next.
struct Stretch
{
    std::vector<std::string> ground;
    std::vector<std::string> objects;
};

// Lays the stretches out left to right, appending to ground and objects; throws when a
// stretch's maps differ in height or a row is not as wide as its first.
void Join(const std::vector<Stretch>& stretches, std::vector<std::string>& ground, std::vector<std::string>& objects);

// A back wall of plain bricks with the carvings and openings given as ((column, row), char);
// marks outside the wall are left out.
CharMap Carvings(int width, int height, const std::vector<std::pair<std::pair<int, int>, char>>& marks);

int GroundFrame(const CharMap& map, int x, int y);
int CollisionValue(const CharMap& map, int x, int y);
int PaletteValue(const CharMap& map, int x, int y);
int CountObjects(const CharMap& map, char c);

// The game's levels register themselves by their place in the level list, so that each
// lives in a file of its own: static const RegisterLevel kLevel(3, &MakeLevel);
class RegisterLevel
{
public:
    RegisterLevel(int place, LevelSpec (*make)());
};

struct RegisteredLevel
{
    int place;
    LevelSpec (*make)();
};

// Sorted by place; two levels at one place throw.
std::vector<RegisteredLevel> GameLevels();

} // namespace Tools

/*
 * Turns a level's character maps into the layers and header of a LevelSpec, and keeps the list of
 * levels to make. A level function joins its stretches into a ground map and an object map of one
 * size, hands both to a LevelMaker, chains the setters and ends with Make, which looks up a tile
 * number for each cell. Mismatched sizes and misplaced properties throw std::invalid_argument,
 * while an unknown letter quietly becomes 0. Levels enter the list through RegisterLevel objects
 * during static initialization, and GameLevels later returns them sorted by place.
 */
#include "tools/make_levels/LevelKit.h"

#include "engine/world/physics/CollisionTile.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Tools
{

namespace CollisionTile = Tamrik::CollisionTile;

namespace
{

// The letters here are those CollisionValue makes kSolid, plus the blank. Counting the blank as
// solid keeps blocks at the map's border from getting an edge or shadow frame on their outer side.
// Ladders and slopes are not solid, so a block beside a ladder shows its face.
bool IsSolidGround(char c)
{
    switch (c)
    {
    case '#':
    case '=':
    case '-':
    case '_':
    case '%':
    case 's':
    case 'S':
    case 'E':
    case ' ': // outside the map
        return true;
    default:
        return false;
    }
}

// A null map means the level has no carvings, so each cell falls through to the plain pattern,
// just as a '.' does.
int BackWallFrame(const CharMap* map, int x, int y)
{
    const char c = map != nullptr ? map->At(x, y) : '.';
    switch (c)
    {
    case 'O':
        return 19;
    case '1':
        return 44;
    case '2':
        return 45;
    case '3':
        return 46;
    case ' ':
        return 0;
    default:
        break;
    }
    // The pattern depends on the position alone, so a level comes out the same each time it is
    // made. Cell (3,4) gives 21 + 44 = 65, a multiple of 13, and is cracked; (1,1) gives 18, fails
    // that test, then 3 % 3 == 0 picks 17.
    if ((x * 7 + y * 11) % 13 == 0)
    {
        return 18; // cracked
    }
    return (x + 2 * y) % 3 == 0 ? 17 : 16;
}

// The list is a function-local static so that it exists by the first RegisterLevel, whichever
// source file's globals are initialized first.
std::vector<RegisteredLevel>& Registry()
{
    static std::vector<RegisteredLevel> levels;
    return levels;
}

} // namespace

// Appends each stretch to the right of what the two vectors already hold, so callers pass them in
// empty. Rows are matched by index from the top, so the stretches of a level need one common
// height for their columns to line up.
void Join(const std::vector<Stretch>& stretches, std::vector<std::string>& ground, std::vector<std::string>& objects)
{
    for (const Stretch& s : stretches)
    {
        if (s.ground.size() != s.objects.size())
        {
            throw std::invalid_argument("a stretch's maps differ in height");
        }
        ground.resize(s.ground.size());
        objects.resize(s.objects.size());
        for (size_t row = 0; row < s.ground.size(); ++row)
        {
            if (s.ground[row].size() != s.ground[0].size() || s.objects[row].size() != s.ground[0].size())
            {
                throw std::invalid_argument("row " + std::to_string(row) + " of a stretch is not its width");
            }
            ground[row] += s.ground[row];
            objects[row] += s.objects[row];
        }
    }
}

// Starts from a wall full of '.', which BackWallFrame draws as plain pattern, and writes each mark
// at its (x, y). Marks outside the map are dropped without an error, and of two marks on one cell
// the later wins.
CharMap Carvings(int width, int height, const std::vector<std::pair<std::pair<int, int>, char>>& marks)
{
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (const auto& mark : marks)
    {
        const int x = mark.first.first;
        const int y = mark.first.second;
        if (x >= 0 && x < width && y >= 0 && y < height)
        {
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = mark.second;
        }
    }
    return CharMap(rows);
}

int GroundFrame(const CharMap& map, int x, int y)
{
    switch (map.At(x, y))
    {
    case '#':
        // The tests run from most to least specific and the first match wins. In Level 10 the
        // block at (10,10) has floor below and air on its other sides, so it becomes 43. The lower
        // cell of a two-high stone has a solid cell above, fails this test and takes its left
        // face, 49, even if its right side is open too.
        if (IsSolidGround(map.At(x, y + 1)) && !IsSolidGround(map.At(x, y - 1)) &&
            !IsSolidGround(map.At(x - 1, y)) && !IsSolidGround(map.At(x + 1, y)))
        {
            return 43; // a block standing alone on the floor: a step
        }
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
        // Blocks closed in on the sides tested above vary by position: (1,2) gives 5 + 6 = 11 and
        // frame 3, (3,1) misses that but gives 9 + 5 = 14 and frame 2, and the rest get 1.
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
    case '/':
        return 8;
    case '\\':
        return 9;
    case '_':
        return 10;
    case 'H':
        return 11;
    case 'T':
        return 12;
    case 'h':
        return 20;
    case 'a':
        return 21;
    case '(':
        return 51;
    case ')':
        return 52;
    case '<':
        return 53;
    case '>':
        return 54;
    case '~':
        return 25;
    case '%':
        return 29;
    case '^':
        return 24;
    case 's':
        return 38;
    case 'S':
        return 39;
    case 'G':
        return 32;
    case 'E':
        return 40;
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
    case 'I':
        return 14;
    case 'i':
        return 15;
    default:
        return 0;
    }
}

// Letters that are only drawn, such as '<', '>' and 'g', fall to kFree, so a new ground letter
// that should block, hurt or hide needs a case here as well as in GroundFrame.
int CollisionValue(const CharMap& map, int x, int y)
{
    switch (map.At(x, y))
    {
    case '#':
    case '=':
    case '-':
    case '_':
    case '%':
    case 's':
    case 'S':
    case 'E':
        return CollisionTile::kSolid;
    case '/':
        return CollisionTile::kSlopeRisingRight;
    case '\\':
        return CollisionTile::kSlopeRisingLeft;
    case 'H':
    case 'T':
        return CollisionTile::kLadder;
    case 'h':
    case '(':
    case ')':
        return CollisionTile::kHideSpot;
    case '~':
    case '^':
        return CollisionTile::kHazard;
    case 'G':
        return CollisionTile::kGoal;
    default:
        return CollisionTile::kFree;
    }
}

// Reads the object map, where a letter may mean something other than in the ground map: 's' and
// 'S' occur in both. Zero means no object, which SetAt relies on to refuse empty cells.
int PaletteValue(const CharMap& map, int x, int y)
{
    switch (map.At(x, y))
    {
    case 't': return 1;
    case 'l': return 2;
    case 'b': return 3;
    case 'C': return 4;
    case 'P': return 5;
    case 'o': return 6;
    case 'f': return 7;
    case 'A': return 8;
    case 'x': return 9;
    case 'K': return 10;
    case 'd': return 11;
    case 'm': return 12;
    case 'V': return 13;
    case 'e': return 14;
    case 's': return 15;
    case 'S': return 16;
    case 'v': return 17;
    case 'D': return 18;
    case 'r': return 19;
    case 'g': return 40;
    case 'w': return 41;
    case 'L': return 42;
    case 'Y': return 43;
    case 'M': return 44;
    case 'W': return 45;
    case '[': return 46;
    case ']': return 47;
    case '!': return 48;
    case 'N': return 49;
    case 'n': return 50;
    case 'Q': return 51;
    case 'z': return 52;
    case 'j': return 53;
    default: return 0;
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

LevelMaker::LevelMaker(std::string fileName, std::string name, std::string summary, CharMap ground, CharMap objects)
    : fileName_(std::move(fileName)), name_(std::move(name)), summary_(std::move(summary)),
      ground_(std::move(ground)), objects_(std::move(objects)), backWall_(std::vector<std::string>())
{
    // The message uses the member because the parameter has already been moved from.
    if (objects_.Width() != ground_.Width() || objects_.Height() != ground_.Height())
    {
        throw std::invalid_argument(fileName_ + ": the object map is not the ground's size");
    }
}

LevelMaker& LevelMaker::Music(const std::string& music)
{
    music_ = music;
    return *this;
}

LevelMaker& LevelMaker::Boss()
{
    boss_ = true;
    return *this;
}

LevelMaker& LevelMaker::NoAlarm()
{
    noAlarm_ = true;
    return *this;
}

// Until this is called, Make passes a null map to BackWallFrame. The equal size matters because
// the wall layer is laid out by the ground map and looks up the same coordinates here.
LevelMaker& LevelMaker::BackWall(const CharMap& backWall)
{
    if (backWall.Width() != ground_.Width() || backWall.Height() != ground_.Height())
    {
        throw std::invalid_argument(fileName_ + ": the back wall is not the ground's size");
    }
    backWall_ = backWall;
    hasBackWall_ = true;
    return *this;
}

// Counts matches of c from zero, row by row from the top and left to right within a row. In Level
// 10 'K' number 0 is at (18,7) and number 1 at (12,10), though the latter lies further left.
// Adding or moving an object can therefore renumber later ones and shift their properties.
LevelMaker& LevelMaker::Set(char c, int n, const std::string& key, const std::string& value)
{
    int seen = 0;
    for (int y = 0; y < objects_.Height(); ++y)
    {
        for (int x = 0; x < objects_.Width(); ++x)
        {
            // The count rises only on a match, since && skips seen++ for other letters.
            if (objects_.At(x, y) == c && seen++ == n)
            {
                return SetAt(x, y, key, value);
            }
        }
    }
    throw std::invalid_argument(fileName_ + ": no object '" + std::string(1, c) + "' number " + std::to_string(n));
}

// Coordinates outside the map read as blank and are refused like an empty cell. Entries are
// appended as given, with no check for a key already set on that cell.
LevelMaker& LevelMaker::SetAt(int x, int y, const std::string& key, const std::string& value)
{
    if (PaletteValue(objects_, x, y) == 0)
    {
        throw std::invalid_argument(fileName_ + ": no object at " + std::to_string(x) + "," + std::to_string(y));
    }
    properties_.push_back({x, y, key, value});
    return *this;
}

// The four layers of a game level, back to front; placed objects add their layer's depth
// 20 to their own.
LevelSpec LevelMaker::Make() const
{
    // A torch's picture and flame would cover a banner in its cell or the cells above and
    // below it.
    for (int y = 0; y < objects_.Height(); ++y)
    {
        for (int x = 0; x < objects_.Width(); ++x)
        {
            const char c = objects_.At(x, y);
            // The cells above and below need no bounds check, as outside the map At gives a blank,
            // never a 'B'.
            if ((c == 't' || c == 'j') && (ground_.At(x, y - 1) == 'B' || ground_.At(x, y) == 'B' ||
                                           ground_.At(x, y + 1) == 'B'))
            {
                throw std::invalid_argument(fileName_ + ": the torch at " + std::to_string(x) + "," +
                                            std::to_string(y) + " is drawn over a banner");
            }
        }
    }
    LevelSpec level;
    level.fileName = fileName_;
    // The coin and 'f' totals are counted from the object map, so they follow any edit to it.
    level.header = {
        {"level-name", name_},
        {"level-summary", summary_},
        {"coin-count", std::to_string(CountObjects(objects_, 'o'))},
        {"arti-fact-count", std::to_string(CountObjects(objects_, 'f'))},
        {"is-boss", boss_ ? "true" : "false"},
        {"no-alarm", noAlarm_ ? "true" : "false"},
        {"background-music", music_},
        {"LightTileset", "light.ts"},
    };
    const CharMap* backWall = hasBackWall_ ? &backWall_ : nullptr;
    level.layers.push_back(MakeLayer("Graphics", "backwall", "ground.ts", 0.0f, ground_,
                                     [backWall](int x, int y) { return BackWallFrame(backWall, x, y); }));
    const CharMap& ground = ground_;
    const CharMap& objects = objects_;
    level.layers.push_back(MakeLayer("Graphics", "ground", "ground.ts", 10.0f, ground,
                                     [&ground](int x, int y) { return GroundFrame(ground, x, y); }));
    level.layers.push_back(MakeLayer("Collision", "collision", "collision.ts", 0.0f, ground,
                                     [&ground](int x, int y) { return CollisionValue(ground, x, y); }));
    level.layers.push_back(MakeLayer("GameObject", "objects", "collision.ts", 20.0f, objects,
                                     [&objects](int x, int y) { return PaletteValue(objects, x, y); }));
    // Must come straight after the object layer is pushed, because back() has to be that layer:
    // the properties' coordinates refer to its cells.
    level.layers.back().properties = properties_;
    return level;
}

// Stores only the function pointer; the level's maps are not built or checked until someone calls
// it.
RegisterLevel::RegisterLevel(int place, LevelSpec (*make)())
{
    Registry().push_back({place, make});
}

// Registration order across source files is not fixed, so a copy of the list is sorted by place.
// Sorting also puts equal places side by side, so comparing neighbours finds every duplicate: 2,
// 1, 2 becomes 1, 2, 2 and throws at i = 2. Gaps are accepted, and an empty list is returned
// empty.
std::vector<RegisteredLevel> GameLevels()
{
    std::vector<RegisteredLevel> levels = Registry();
    std::sort(levels.begin(), levels.end(),
              [](const RegisteredLevel& a, const RegisteredLevel& b) { return a.place < b.place; });
    for (size_t i = 1; i < levels.size(); ++i)
    {
        if (levels[i].place == levels[i - 1].place)
        {
            throw std::invalid_argument("two levels at place " + std::to_string(levels[i].place));
        }
    }
    return levels;
}

} // namespace Tools

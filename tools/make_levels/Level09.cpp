#include "tools/make_levels/LevelKit.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tools
{

namespace
{

// One stretch of the level: its ground and object rows, side by side with the next.
struct Stretch
{
    std::vector<std::string> ground;
    std::vector<std::string> objects;
};

// Lays the stretches out left to right; every row of a stretch must be as wide as its first.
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

// The back wall: plain bricks with the carvings and openings given as (column, row, char).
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

// The keeper's furnace, the boss level: the player enters at the right end and makes for
// the exit at the far left. The outer vault lies outside the keeper's zone: a lava pit
// with its vent, a bat to learn on (step in until it drops, back off, run under it while
// it rests) and two carved eyes that send eyeballs at anyone who steps before them (hide
// in the alcove under each until the eye has flown by). At the keeper's warning stone his
// zone begins (the game's zone edge, x 750, falls there), where his alarm robots hunt the
// player whatever the light, and hiding does not shake them off: only moving does. In the
// zone: an antechamber with a vent and a ladder to a scarab, a low roost of two bats, a
// pit too wide to jump with a whip ring over it, a guard's hall crossed on a plank walk
// over his head, a lava bridge of stepping stones with two vents, and the shrine with the
// idol on its altar above the exit.
// Route: right to left; up the antechamber's ladder for its scarab, the roost's scarab
// under its first bat, up the altar's ladder for the idol and off its far end to the exit.
LevelSpec MakeKeepersFurnace()
{
    // The shrine with the exit, and the idol on its altar up a ladder (columns 0-17).
    const Stretch shrine{{
                             "##################",
                             "#.................",
                             "#......B.......B..",
                             "#.................",
                             "#....i.....i......",
                             "#....I.....I......",
                             "#....I-----T......",
                             "#....I.....HI.....",
                             "#....I.....HI.....",
                             "#.g..I.....HI..k..",
                             "#.G..I.....HI.u...",
                             "#=================",
                             "##################",
                             "##################",
                         },
                         {
                             "..................",
                             "..................",
                             "..................",
                             "..................",
                             "..................",
                             "........A.........",
                             "..................",
                             "...t..........t...",
                             "..................",
                             "..................",
                             "...............o..",
                             "..................",
                             "..................",
                             "..................",
                         }};
    // The lava bridge: stepping stones two wide between pits two wide (18-47).
    const Stretch bridge{{
                             "..............................",
                             "..............................",
                             "...c.......c........c.......c.",
                             "...c.......c........c.......c.",
                             "...c.......c........c.......c.",
                             "..............................",
                             "......B..............B........",
                             "..............................",
                             "..............................",
                             "..............................",
                             "..............................",
                             "===~~==~~==~~==~~==~~=========",
                             "..............................",
                             "..............................",
                         },
                         {
                             "..............................",
                             "..............................",
                             "..............................",
                             "..............................",
                             "..............................",
                             "..............................",
                             "..............................",
                             ".........t.......t............",
                             ".t.......................t....",
                             "..............................",
                             ".........o.......o............",
                             ".......v.......v..............",
                             "..............................",
                             "..............................",
                         }};
    // The guard's hall: he walks between two stone blocks; the planks run over his head
    // from the ladder to a drop beyond his beat (48-71).
    const Stretch hall{{
                           "########################",
                           "########################",
                           "........................",
                           "....B..........B........",
                           "........................",
                           "........................",
                           "........................",
                           "...------------------T..",
                           ".....................H..",
                           "....##............##.H..",
                           "....##............##.H..",
                           "========================",
                           "########################",
                           "########################",
                       },
                       {
                           "........................",
                           "........................",
                           "........................",
                           "........................",
                           "............t...........",
                           "........................",
                           "........o.....o.........",
                           "........................",
                           "........................",
                           "........................",
                           ".K........x.............",
                           "........................",
                           "........................",
                           "........................",
                       }};
    // The whip pit: too wide to jump; the ring over it takes the whip (72-81).
    const Stretch pit{{
                          "##########",
                          "##########",
                          "..........",
                          "......B...",
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                          "==~~~~====",
                          "##%%%%####",
                          "##########",
                      },
                      {
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                          "...w......",
                          ".t......t.",
                          "..........",
                          "........o.",
                          "..........",
                          "..........",
                          "..........",
                      }};
    // The bat roost: a low passage with two bats under its ceiling (82-105).
    const Stretch roost{{
                            "########################",
                            "########################",
                            "########################",
                            "########################",
                            "########################",
                            "########################",
                            "########################",
                            "..w.........w...........",
                            "........................",
                            "........................",
                            "........................",
                            "========================",
                            "########################",
                            "########################",
                        },
                        {
                            "........................",
                            "........................",
                            "........................",
                            "........................",
                            "........................",
                            "........................",
                            "........................",
                            ".......V........V.......",
                            "..t.........t.........t.",
                            "........................",
                            ".......f........o.......",
                            "........................",
                            "........................",
                            "........................",
                        }};
    // The antechamber: a pit with a vent, and a ladder to the scarab's ledge (106-126).
    const Stretch antechamber{{
                                  "#####################",
                                  "#####################",
                                  ".....................",
                                  "...B..........B......",
                                  ".....................",
                                  ".....................",
                                  "===T.................",
                                  "...H.................",
                                  "...H.................",
                                  "...H.................",
                                  "...H.................",
                                  "==========~~=========",
                                  "##########%%#########",
                                  "#####################",
                              },
                              {
                                  ".....................",
                                  ".....................",
                                  ".....................",
                                  ".....................",
                                  ".....................",
                                  ".f...................",
                                  ".....................",
                                  ".....................",
                                  "......t..........t...",
                                  ".....................",
                                  "......o.........o....",
                                  "..........v..........",
                                  ".....................",
                                  ".....................",
                              }};
    // The outer vault, outside the keeper's zone: the start, a lava pit with its vent, a
    // bat to learn on, two carved eyes over alcoves, the keeper's warning and the
    // checkpoint at the zone's edge (127-159).
    const Stretch vault{{
                            "#################################",
                            "#################################",
                            "..................########......#",
                            "...B.........B....########..B...#",
                            "..................########......#",
                            "..................########......#",
                            "..................########......#",
                            "................................#",
                            "................................#",
                            "......a....a....................#",
                            "......h....h....................#",
                            "==========================~~====#",
                            "##########################%%#####",
                            "#################################",
                        },
                        {
                            ".................................",
                            ".................................",
                            ".................................",
                            ".................................",
                            ".................................",
                            ".................................",
                            ".............................C...",
                            "....................V............",
                            "...t.e....e....t........t...t....",
                            ".................................",
                            "Q.K.............o...o.........P..",
                            "..........................v......",
                            ".................................",
                            ".................................",
                        }};

    std::vector<std::string> ground;
    std::vector<std::string> objects;
    Join({shrine, bridge, hall, pit, roost, antechamber, vault}, ground, objects);
    const int vault0 = 127; // the vault's first column; the zone begins left of it
    return LevelMaker("level-9.map", "The Keeper's Furnace",
                      "Past his warning stone his robots\nhunt you. Run for the exit!", CharMap(ground),
                      CharMap(objects))
        .BackWall(Carvings(CharMap(ground).Width(), CharMap(ground).Height(),
                           {
                               {{8, 3}, '3'}, {{3, 7}, '2'}, {{15, 7}, '2'}, {{24, 4}, 'O'}, {{40, 4}, 'O'},
                               {{60, 3}, '1'}, {{112, 3}, '2'}, {{140, 8}, 'O'}, {{150, 4}, '3'}
                           }))
        .Boss()
        .Set('v', 0, "lavaspawn-spawn-delay", "3")
        .Set('v', 1, "lavaspawn-spawn-delay", "3")
        .Set('v', 1, "lavaspawn-start-delay", "1.5")
        .SetAt(vault0 + 5, 8, "collision-trigger-width", "3")
        .SetAt(vault0 + 5, 8, "collision-trigger-height", "3")
        .SetAt(vault0 + 10, 8, "collision-trigger-width", "4")
        .SetAt(vault0 + 10, 8, "collision-trigger-height", "3")
        .Set('K', 0, "checkpoint-number", "2")
        .Set('K', 1, "checkpoint-number", "1")
        .Set('Q', 0, "mlg-activator-script", "level-9-keeper.mlg")
        .Make();
}

const RegisterLevel kLevel(9, &MakeKeepersFurnace);

} // namespace

} // namespace Tools

#include "tools/make_levels/LevelKit.h"

#include <string>
#include <utility>
#include <vector>

namespace Tools
{

namespace
{

// The keeper's furnace, the boss level: the player enters at the right end, in a pillared
// gatehouse of its own where a notice tells of vents and their fire orbs, the bats, the
// carved eyes and the keeper's robots, and makes for the exit at the far left. Everything
// that asks the player to stop and watch lies outside the keeper's zone: the outer vault
// with a lava pit and its vent, a bat to learn on (step in until it drops, back off, run
// under it while it rests) and a carved eye that sends an eyeball at anyone who steps
// before it (walk on into the wide alcove just past its sight and hide until the eyeball
// has flown by); an antechamber with a pit and a scarab, a low roost the bats have left, a
// pit too wide to jump with a whip ring over it, and a guard's hall crossed on a plank walk
// over his head (its ladder against a block, out of his sight). At the keeper's warning
// stone past the hall his zone begins, where his alarm robots hunt the player whatever the
// light and hiding does not shake them off: the zone is a short run over a lava bridge of
// stepping stones to the shrine with the idol and the exit, over before a robot can close
// in. The game's zone edge is x 750 and the map is centred on the origin, so solid rock
// beyond the shrine's wall puts the edge at the stone. Every lava pit has lava below its
// surface, so an orb that sinks through the surface splashes there.
// Route: right to left; both scarabs lie on the floor, the idol by the exit.
LevelSpec MakeKeepersFurnace()
{
    // The shrine with the exit and the idol before it (columns 186-203, after the rock).
    const Stretch shrine{{
                             "##################",
                             "#.................",
                             "#......B.......B..",
                             "#.................",
                             "#....i.....i......",
                             "#....I.....I......",
                             "#....I.....I......",
                             "#....I.....I......",
                             "#....I.....I......",
                             "#.g..I.....I...k..",
                             "#.G..I.....I..u...",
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
                             "..................",
                             "..................",
                             "...t..........t...",
                             "..................",
                             "..................",
                             "........A......o..",
                             "..................",
                             "..................",
                             "..................",
                         }};
    // The lava bridge: stepping stones between one-cell pits, each with a step before its
    // pit that stops the walk where the jump begins, and a checkpoint on the floor at its
    // start, where every way down from the planks walks (204-225).
    const Stretch bridge{{
                             "......................",
                             "......................",
                             "...c.......c.......c..",
                             "...c.......c.......c..",
                             "...c.......c.......c..",
                             "......................",
                             "......B..........B....",
                             "......................",
                             "......................",
                             "......................",
                             ".....#....#....#......",
                             "====~====~====~=======",
                             "####%####%####%#######",
                             "######################",
                         },
                         {
                             "......................",
                             "......................",
                             "......................",
                             "......................",
                             "......................",
                             "......................",
                             "......................",
                             ".......t....t.........",
                             ".t.................t..",
                             "......................",
                             ".......o....o.......K.",
                             "......................",
                             "......................",
                             "......................",
                         }};
    // The guard's hall: he walks between two stone blocks; the planks run over his head
    // from the ladder, which stands against a wall well past his beat (a swing from the
    // ring that flies long meets the wall and drops onto the ladder), to a drop
    // beyond it, where the keeper's warning stone stands at the zone's edge (226-249).
    const Stretch hall{{
                           "########################",
                           "########################",
                           "........................",
                           "....B..........B........",
                           "........................",
                           "........................",
                           "........................",
                           "...--------------------T",
                           "......................#H",
                           "....##............##..#H",
                           "....##............##..#H",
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
                           "Q.........x.............",
                           "........................",
                           "........................",
                           "........................",
                       }};
    // The whip pit: too wide to jump; the ring over it takes the whip, and a step at its
    // edge stops the walk where the jump begins (250-259).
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
                          "......#...",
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
    // The roost: a low passage the bats have left, with the second scarab; nothing here
    // holds the player up (260-289).
    const Stretch roost{{
                            "##############################",
                            "##############################",
                            "##############################",
                            "##############################",
                            "##############################",
                            "##############################",
                            "##############################",
                            "..w...........w...........w...",
                            "..............................",
                            "..............................",
                            "..............................",
                            "==============================",
                            "##############################",
                            "##############################",
                        },
                        {
                            "..............................",
                            "..............................",
                            "..............................",
                            "..............................",
                            "..............................",
                            "..............................",
                            "..............................",
                            "..............................",
                            "..t...........t...........t...",
                            "..............................",
                            ".......f..............o.......",
                            "..............................",
                            "..............................",
                            "..............................",
                        }};
    // The antechamber: a pit with a step before it, and the first scarab on the floor
    // beyond it (290-314).
    const Stretch antechamber{{
                                  "#########################",
                                  "#########################",
                                  ".........................",
                                  "...B..........B..........",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  "...........#.............",
                                  "==========~==============",
                                  "##########%##############",
                                  "#########################",
                              },
                              {
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                                  "......t..........t.......",
                                  ".........................",
                                  "...f..o.........o........",
                                  ".........................",
                                  ".........................",
                                  ".........................",
                              }};
    // The outer vault: a lava pit with its vent and a step before it, a bat to learn on, a
    // carved eye with room to stop between it and the bat and a wide alcove just past its
    // sight, and a checkpoint (315-350).
    const Stretch vault{{
                            "####################################",
                            "####################################",
                            "......................########......",
                            "...B.........B........########..B...",
                            "......................########......",
                            "......................########......",
                            "......................########......",
                            "....................................",
                            "....................................",
                            "..........<>........................",
                            "..........()...................#....",
                            "==============================~=====",
                            "##############################%#####",
                            "####################################",
                        },
                        {
                            "....................................",
                            "....................................",
                            "....................................",
                            "....................................",
                            "....................................",
                            "....................................",
                            ".................................C..",
                            "......................V.............",
                            "...t........e..t............t...t...",
                            "....................................",
                            "..K.............o.....o.............",
                            "..............................v.....",
                            "....................................",
                            "....................................",
                        }};
    // The gatehouse, where the level opens: pillars under a low vault, and the notice
    // (351-357).
    const Stretch gatehouse{{
                                "#######",
                                "#######",
                                "#######",
                                "#######",
                                "#######",
                                ".i...i#",
                                ".I.B.I#",
                                ".I...I#",
                                ".I...I#",
                                ".I...I#",
                                ".Iu.kI#",
                                "======#",
                                "#######",
                                "#######",
                            },
                            {
                                ".......",
                                ".......",
                                ".......",
                                ".......",
                                ".......",
                                ".......",
                                ".......",
                                ".......",
                                "...t...",
                                ".......",
                                "..n.P..",
                                ".......",
                                ".......",
                                ".......",
                            }};

    // Solid rock beyond the shrine's wall (0-185): with it the map's centre, the origin,
    // lies where the zone's edge falls at the warning stone.
    const int rockWidth = 186;
    Stretch rock;
    for (int row = 0; row < 14; ++row)
    {
        rock.ground.push_back(std::string(rockWidth, '#'));
        rock.objects.push_back(std::string(rockWidth, '.'));
    }

    std::vector<std::string> ground;
    std::vector<std::string> objects;
    Join({rock, shrine, bridge, hall, pit, roost, antechamber, vault, gatehouse}, ground, objects);
    const int vault0 = 315; // the vault's first column
    return LevelMaker("level-9.map", "The Keeper's Furnace",
                      "Past his warning stone, his\nrobots hunt you. Run for it!", CharMap(ground),
                      CharMap(objects))
        .BackWall(Carvings(CharMap(ground).Width(), CharMap(ground).Height(),
                           {
                               {{194, 3}, '3'}, {{189, 7}, '2'}, {{201, 7}, '2'}, {{210, 4}, 'O'},
                               {{220, 4}, 'O'}, {{238, 3}, '1'}, {{296, 3}, '2'}, {{333, 8}, 'O'},
                               {{338, 4}, '3'}, {{354, 7}, '3'}
                           }))
        .Boss()
        // The eye watches the one cell of floor below it, crossed in less than its
        // shortest rest, so it sends one eyeball; the alcove lies just past it.
        .SetAt(vault0 + 12, 8, "collision-trigger-width", "1")
        .SetAt(vault0 + 12, 8, "collision-trigger-height", "3")
        .Set('K', 0, "checkpoint-number", "2")
        .Set('K', 1, "checkpoint-number", "1")
        .Set('Q', 0, "mlg-activator-script", "level-9-keeper.mlg")
        .Set('n', 0, "popup-title", "The keeper's furnace")
        .Set('n', 0, "popup-text",
             "A glowing vent in a lava pit throws a fire orb straight up every few seconds, and its touch "
             "catches: wait at the pit's edge until an orb has sunk back, then jump. A bat drops from a low "
             "ceiling, and a carved eye sends an eyeball: walk on into the alcove past it and hide. Past the "
             "keeper's stone his robots hunt you through walls, in light or dark: keep moving and never stop.")
        .Make();
}

const RegisterLevel kLevel(9, &MakeKeepersFurnace);

} // namespace

} // namespace Tools

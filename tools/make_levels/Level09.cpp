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
// carved eyes and the keeper's robots, and makes for the exit at the far left. The outer
// vault lies outside the keeper's zone: a lava pit with its vent, a bat to learn on (step
// in until it drops, back off, run under it while it rests) and a carved eye that sends
// eyeballs at anyone who steps before it (hide in the wide alcove under it until no eyeball
// is near, then step out to the left, out of its sight). At the keeper's warning stone his zone begins (the game's zone edge,
// x 750, falls there: the map is centred on the origin, so the columns added on the right
// are matched by as many on the left), where his alarm robots hunt the player whatever
// the light, and hiding does not shake them off: only moving does, so nothing in the zone
// makes the player wait: an antechamber with a pit and a scarab, a low roost the bats
// have left, a pit too wide to jump with a whip ring over it, a guard's hall crossed on a
// plank walk over his head (its ladder against a block, out of his sight), a lava bridge
// of stepping stones four wide over one-cell pits, and the shrine with the idol on its
// altar above the exit. Every lava pit has lava below its surface, so an orb that sinks
// through the surface splashes there.
// Route: right to left; both scarabs lie on the floor, then up the altar's ladder for the
// idol and off its far end to the exit.
LevelSpec MakeKeepersFurnace()
{
    // The shrine with the exit, and the idol on its altar up a ladder, which a block stops
    // the walk on (columns 0-17).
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
                             "#.G..I....#HI.u...",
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
    // The lava bridge: stepping stones four wide between one-cell pits, each with a step
    // before its pit that stops the walk where the jump begins, and no vent to wait on
    // while the robots close in (18-47).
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
                             ".....#....#....#....#....#....",
                             "====~====~====~====~====~=====",
                             "####%####%####%####%####%#####",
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
                             "..........t.........t.........",
                             ".t.......................t....",
                             "..............................",
                             "......o.........o.............",
                             "..............................",
                             "..............................",
                             "..............................",
                         }};
    // The guard's hall: he walks between two stone blocks; the planks run over his head
    // from the ladder, which stands against a third block well past his beat, to a drop
    // beyond it (48-71).
    const Stretch hall{{
                           "########################",
                           "########################",
                           "........................",
                           "....B..........B........",
                           "........................",
                           "........................",
                           "........................",
                           "...--------------------T",
                           ".......................H",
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
                           ".K........x.............",
                           "........................",
                           "........................",
                           "........................",
                       }};
    // The whip pit: too wide to jump; the ring over it takes the whip, and a step at its
    // edge stops the walk where the jump begins (72-81).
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
    // makes the player stop while the robots close in (82-111).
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
    // beyond it (112-136).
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
    // The outer vault, outside the keeper's zone: a lava pit with its vent and a step before
    // it, a bat to learn on, a carved eye over a wide alcove with room to stop between it
    // and the bat, the keeper's warning and the checkpoint at the zone's edge (137-172).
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
                            "...t......e....t............t...t...",
                            "....................................",
                            "Q.K.............o.....o.............",
                            "..............................v.....",
                            "....................................",
                            "....................................",
                        }};
    // The gatehouse, where the level opens: pillars under a low vault, and the notice
    // (173-179).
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

    std::vector<std::string> ground;
    std::vector<std::string> objects;
    Join({shrine, bridge, hall, pit, roost, antechamber, vault, gatehouse}, ground, objects);
    const int vault0 = 137; // the vault's first column; the zone begins left of it
    return LevelMaker("level-9.map", "The Keeper's Furnace",
                      "Past his warning stone, his\nrobots hunt you. Run for it!", CharMap(ground),
                      CharMap(objects))
        .BackWall(Carvings(CharMap(ground).Width(), CharMap(ground).Height(),
                           {
                               {{8, 3}, '3'}, {{3, 7}, '2'}, {{15, 7}, '2'}, {{24, 4}, 'O'}, {{40, 4}, 'O'},
                               {{60, 3}, '1'}, {{118, 3}, '2'}, {{150, 8}, 'O'}, {{160, 4}, '3'},
                               {{176, 7}, '3'}
                           }))
        .Boss()
        // The eye watches the alcove's two cells and one more, so a step out of the alcove
        // to the left leaves its sight at once.
        .SetAt(vault0 + 10, 8, "collision-trigger-width", "3")
        .SetAt(vault0 + 10, 8, "collision-trigger-height", "3")
        .Set('K', 0, "checkpoint-number", "2")
        .Set('K', 1, "checkpoint-number", "1")
        .Set('Q', 0, "mlg-activator-script", "level-9-keeper.mlg")
        .Set('n', 0, "popup-title", "The keeper's furnace")
        .Set('n', 0, "popup-text",
             "A glowing vent in a lava pit throws a fire orb straight up every few seconds, and its touch "
             "catches: wait at the pit's edge until an orb has sunk back, then jump. Bats drop from low "
             "ceilings, and the carved eyes send eyeballs: hide from those in the alcoves. Past the keeper's "
             "stone his robots hunt you through walls, in light or dark: keep moving and never stop.")
        .Make();
}

const RegisterLevel kLevel(9, &MakeKeepersFurnace);

} // namespace

} // namespace Tools

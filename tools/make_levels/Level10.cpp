#include "tools/make_levels/LevelKit.h"

#include <string>
#include <utility>
#include <vector>

namespace Tools
{

namespace
{

// The heart of the temple, the final level: left to right past a statue on a plinth (the
// plinth stops the walk beside it; wait until it is spent, then climb over), a checkpoint
// and a guard's hall (wait behind the stone at its mouth until he turns away, follow him
// into the far wide alcove, from which his turn at the wall shows, hide there while he
// comes back, then make for the ladder against the wall behind his back; a second alcove
// by the stone is at hand for a player who meets him coming back), a
// ledge over a dog's kennel, a crypt where a mummy walks under a beam: drop through the
// beam's gap, take the scarab and throw the lever that opens the wall across the beam,
// and climb back (a block by the ladder's foot stops the walk there and keeps the mummy
// off that end). From the beam a gallery leads to a ladder down into the throne room,
// whose two statues stand on plinths in view all the way down; the idol lies on the dais
// past them. Taking the idol wakes the temple; past the stone beyond the throne the alarm
// is off, and at the exit the professor waits: the last dialogue ends the game with the
// credits. The torches hang high, so the floors stay dark.
LevelSpec MakeHeartOfTheTemple()
{
    // The gate: the start, a statue on its plinth and the checkpoint before the hall
    // (columns 0-13).
    const Stretch gate{{
                           "##############",
                           "#.......######",
                           "#.......######",
                           "#..B....######",
                           "#.......######",
                           "#.......######",
                           "#.............",
                           "#.............",
                           "#.............",
                           "#.............",
                           "#.........#...",
                           "#=============",
                           "##############",
                           "##############",
                       },
                       {
                           "..............",
                           "..............",
                           "..............",
                           "..............",
                           "..............",
                           "....t.........",
                           ".....C........",
                           "..............",
                           "..............",
                           "..........S...",
                           "..P...o.....K.",
                           "..............",
                           "..............",
                           "..............",
                       }};
    // The guard's hall: he walks from a knee-high stone to the wall under the ledge, past
    // two wide alcoves, one by the stone and one whence his far turn shows; the ladder up
    // to the ledge stands against that wall (14-33).
    const Stretch hall{{
                           "####################",
                           "....................",
                           "....B.........B.....",
                           "....................",
                           "....................",
                           "....................",
                           "...............T====",
                           "...............H##..",
                           "...............H##..",
                           "...<>..<>......H##..",
                           "#..()..()......H##..",
                           "====================",
                           "####################",
                           "####################",
                       },
                       {
                           "....................",
                           "....................",
                           "......t.....t.......",
                           "....................",
                           "....................",
                           "....................",
                           "....................",
                           "....................",
                           "....................",
                           "....................",
                           ".......o..x.........",
                           "....................",
                           "....................",
                           "....................",
                       }};
    // The kennel: a dog walks its floor under the ledge, which holds a coin and the scarab;
    // past the ledge's end a checkpoint and the ladder up to the crypt's beam (34-55).
    const Stretch kennel{{
                             "######################",
                             "......................",
                             "...B.........B........",
                             "......................",
                             "......................",
                             "......................",
                             "==================...T",
                             ".................#...H",
                             ".................#...H",
                             ".................#...H",
                             ".................#...H",
                             "======================",
                             "######################",
                             "######################",
                         },
                         {
                             "......................",
                             "......................",
                             "......................",
                             "......................",
                             "......................",
                             "......o......f........",
                             "......................",
                             "......................",
                             "......................",
                             "..........t...........",
                             "......d.............K.",
                             "......................",
                             "......................",
                             "......................",
                         }};
    // The crypt: a mummy walks between a block and the far wall under the beam; the lever
    // on its floor opens the wall across the beam; the gallery begins over its end (56-79).
    const Stretch crypt{{
                            "########################",
                            "..............#.........",
                            "..............#.........",
                            "..............#.........",
                            "..............#.........",
                            "..............#.........",
                            "----..-----T------------",
                            "#..........H..........#.",
                            "#..........H..........#.",
                            "#...k......H.....u....#.",
                            "#..........H#.........#.",
                            "========================",
                            "########################",
                            "########################",
                        },
                        {
                            "........................",
                            "..............M.....t...",
                            "........................",
                            "........................",
                            "........................",
                            "..o...............o.....",
                            "........................",
                            "........................",
                            "........................",
                            "........................",
                            ".......fL........m......",
                            "........................",
                            "........................",
                            "........................",
                        }};
    // The throne room: the gallery's ladder with the checkpoint at its foot, a step back
    // from the first statue's plinth so that a continue never stands within its touch, then
    // two statues on plinths and the idol on its dais; past the stone beyond them the alarm
    // is off (80-107).
    const Stretch throne{{
                             "############################",
                             "....#.......................",
                             "....#.B..............B......",
                             "....#...........i...........",
                             "....#...........I...........",
                             "....#...........I...........",
                             "---T............I...........",
                             "...H............I...........",
                             "...H............I...........",
                             "...H............I...........",
                             "...H..#....######I..........",
                             "============================",
                             "############################",
                             "############################",
                         },
                         {
                             "............................",
                             "............................",
                             "..........t.......t.........",
                             "............................",
                             "............................",
                             "............................",
                             "............................",
                             "............................",
                             "............................",
                             "......S....S..A.............",
                             "...K.o............o.....]...",
                             "............................",
                             "............................",
                             "............................",
                         }};
    // The exit, where the professor waits (108-119).
    const Stretch exit{{
                           "############",
                           "...........#",
                           "...........#",
                           "...B.......#",
                           "...........#",
                           "...........#",
                           "...........#",
                           "...........#",
                           "...........#",
                           "........g..#",
                           "........G..#",
                           "===========#",
                           "############",
                           "############",
                       },
                       {
                           "............",
                           "............",
                           "............",
                           "............",
                           "............",
                           "...t........",
                           "............",
                           "............",
                           "............",
                           "............",
                           ".....Q......",
                           "............",
                           "............",
                           "............",
                       }};

    std::vector<std::string> ground;
    std::vector<std::string> objects;
    Join({gate, hall, kennel, crypt, throne, exit}, ground, objects);
    return LevelMaker("level-10.map", "Heart of the Temple",
                      "The idol's own chamber: take\nit out to the professor.", CharMap(ground),
                      CharMap(objects))
        .BackWall(Carvings(CharMap(ground).Width(), CharMap(ground).Height(),
                           {
                               {{20, 4}, '1'}, {{27, 4}, '1'}, {{42, 3}, 'O'}, {{61, 8}, 'O'}, {{75, 8}, 'O'},
                               {{84, 4}, '1'}, {{94, 5}, '3'}, {{104, 4}, '1'}, {{114, 4}, '3'}
                           }))
        .Set('L', 0, "switch-source-id", "1")
        .Set('M', 0, "switch-sink-id", "1")
        .Set('M', 0, "movable-wall-height", "5")
        .Set(']', 0, "collision-trigger-height", "3")
        .Set(']', 0, "collision-trigger-width", "1")
        .Set('K', 0, "checkpoint-number", "1")
        .Set('K', 1, "checkpoint-number", "2")
        .Set('K', 2, "checkpoint-number", "3")
        .Set('Q', 0, "mlg-activator-script", "level-10-epilogue.mlg")
        .Make();
}

const RegisterLevel kLevel(10, &MakeHeartOfTheTemple);

} // namespace

} // namespace Tools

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
// and a guard's hall (the stone at its mouth stops the walk at a ladder up to planks over
// the hall's near end, out of his sight, from whose end his whole beat shows; drop off
// their end into the wide alcove below once he walks away, hide there while he comes
// back, then make for the ladder behind the far stone, against the wall, behind his
// back), a
// ledge over a dog's kennel, a crypt where a mummy walks under a beam: drop through the
// beam's gap, take the scarab and throw the lever that opens the wall across the beam,
// and climb back (a block two high by the ladder's foot stops the walk there, keeps the
// mummy off that end and hides the climb from it). From the beam a gallery leads to a ladder down into the throne room,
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
    // The guard's hall: he walks between two stones past a wide alcove; the first, two
    // high, stops the walk at the foot of a ladder up to planks over the hall's near end
    // and keeps his lantern off the climb; from the planks, out of his sight and with a
    // checkpoint, his whole beat and the alcove right below their end show; past the
    // second, knee-high, the ladder up to the ledge stands against the far wall (14-33).
    const Stretch hall{{
                           "####################",
                           "....................",
                           "....B.........B.....",
                           "....................",
                           "....................",
                           "....................",
                           "...............T====",
                           "...............H##..",
                           ".T------.......H##..",
                           ".H#.....<>.....H##..",
                           ".H#.....()....#H##..",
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
                           "....K.o.............",
                           "....................",
                           "....................",
                           "..........x.........",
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
    // The crypt: a mummy walks between a block and the far wall under the beam; the block,
    // two high, hides the ladder beside it from the mummy's sight; the lever on the floor
    // opens the wall across the beam; the gallery begins over its end (56-79).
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
                            "#...k......H#....u....#.",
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
        // Numbered in the order they are passed: the one on the hall's planks comes first
        // in the map's rows but second on the way.
        .Set('K', 1, "checkpoint-number", "1")
        .Set('K', 0, "checkpoint-number", "2")
        .Set('K', 2, "checkpoint-number", "3")
        .Set('K', 3, "checkpoint-number", "4")
        .Set('Q', 0, "mlg-activator-script", "level-10-epilogue.mlg")
        .Make();
}

const RegisterLevel kLevel(10, &MakeHeartOfTheTemple);

} // namespace

} // namespace Tools

#include "tools/make_levels/LevelKit.h"

#include <string>
#include <vector>

namespace Tools
{

namespace
{

// Ember Vault: fire and stone. It opens in a low antechamber of its own, whose notice tells
// of the lever on its ledge: the block beside the ladder stops the walk at its foot and the
// end wall at its top, and the lever puts out the two wall torches of the corridor ahead.
// Past the corridor a notice tells of the spider and the statue, and a checkpoint stands
// before them, where the walk stops at the notice with the spider in view. It walks the
// lava under a plank bridge with one gap, and the glow of its fire lights the player: wait
// for its three gobs, then jump the gap (the planks stop its fire). The ladder beyond stands
// against the gallery's wall; on the gallery a statue stands on a plinth, which stops the
// walk beside it, in view all the way up: wait until it is spent, then over it. A notice on
// the gallery tells of the stone door: it opens on the plate on the high ledge and exactly
// one of the two floor levers (4 && (2 ^ 3)); the first lever lies on the way to the ledge's
// ladder, against whose foot a block stops the walk, and the second under the ledge, so a
// second throw mends a mistake. Past the door a checkpoint and a ladder up to planks over
// the guard's hall, from whose end his whole beat shows: drop into the wide alcove below
// once he walks away, and once he has walked back past it, on over the stone at the far
// end of his beat to the ladder against the wall behind his back. Up on the ledge
// a second spider walks under a second bridge; past it a ladder down into the idol's room,
// whose statue stands on a plinth in view all the way down.
// Route: notice, ladder, lever, corridor, notice, checkpoint, spider, ladder, statue,
// notice, lever, ladder, plate, door, checkpoint, planks, alcove, ladder, spider, ladder,
// statue, idol, exit.
LevelSpec MakeEmberVault()
{
    // Fifteen rows, so that the first pit's lava lies on lava rather than the map's edge.
    // The antechamber: the start, the ladder and the ledge with the torches' lever (0-15).
    const Stretch antechamber{{
                                  "################",
                                  "################",
                                  "#..............#",
                                  "#...B..........#",
                                  "#..............#",
                                  "#..............#",
                                  "#.....#........#",
                                  "#.....#-------T.",
                                  "#.............H.",
                                  "#.............H.",
                                  "#..u....k.....H#",
                                  "================",
                                  "################",
                                  "################",
                                  "################",
                              },
                              {
                                  "................",
                                  "................",
                                  "................",
                                  "................",
                                  "................",
                                  "................",
                                  "..........foL...",
                                  "................",
                                  "....C...........",
                                  "................",
                                  "..P.n..o........",
                                  "................",
                                  "................",
                                  "................",
                                  "................",
                              }};
    // The corridor of the two switched torches; the notice and the first checkpoint at its
    // end (16-39).
    const Stretch corridor{{
                               "########################",
                               "########################",
                               "........................",
                               "...B...........B........",
                               "........................",
                               "........................",
                               "........................",
                               "........................",
                               "........................",
                               "........................",
                               ".........k.........u....",
                               "========================",
                               "########################",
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
                               "......j.......j.........",
                               "........................",
                               "........................",
                               "....o.......o....K....n.",
                               "........................",
                               "........................",
                               "........................",
                               "........................",
                           }};
    // The first spider's lava under a plank bridge with one gap, and the ladder against the
    // gallery's wall (40-55).
    const Stretch firstPit{{
                               "################",
                               "################",
                               "................",
                               "..........B.....",
                               "................",
                               "................",
                               "................",
                               ".............T==",
                               ".............H##",
                               ".............H##",
                               ".............H##",
                               "===-.===========",
                               "###..###########",
                               "###~~###########",
                               "################",
                           },
                           {
                               "................",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................",
                               "................",
                               "...........o....",
                               "................",
                               "...s............",
                               "................",
                               "................",
                           }};
    // The gallery: the statue on its plinth and the stone door's notice (56-63).
    const Stretch gallery{{
                              "########",
                              "########",
                              "........",
                              "........",
                              "........",
                              "........",
                              ".#......",
                              "========",
                              "########",
                              "########",
                              "########",
                              "########",
                              "########",
                              "########",
                              "########",
                          },
                          {
                              "........",
                              "........",
                              "........",
                              "........",
                              "........",
                              ".S......",
                              "...o.n..",
                              "........",
                              "........",
                              "........",
                              "........",
                              "........",
                              "........",
                              "........",
                              "........",
                          }};
    // The lever room: a lever on the way to the ladder, whose foot a block stops, a second
    // under the high ledge with the plate, and the stone door (64-78).
    const Stretch leverRoom{{
                                "###############",
                                "###############",
                                "..............#",
                                "...B......B...#",
                                "..............#",
                                "..............#",
                                "..............#",
                                "....T--------.#",
                                "....H.........#",
                                "....H.........#",
                                "....H#..u.....#",
                                "===============",
                                "###############",
                                "###############",
                                "###############",
                            },
                            {
                                "...............",
                                "...............",
                                "...............",
                                "...............",
                                "...............",
                                "...............",
                                ".........z.f...",
                                "...............",
                                "..............M",
                                "...............",
                                "..Y.....Y......",
                                "...............",
                                "...............",
                                "...............",
                                "...............",
                            }};
    // Behind the door, the second checkpoint and the ladder up to the planks over the
    // guard's hall (79-81).
    const Stretch vestibule{{
                                "###",
                                "###",
                                "...",
                                "...",
                                "...",
                                "...",
                                "...",
                                "...",
                                "..T",
                                "..H",
                                "..H",
                                "===",
                                "###",
                                "###",
                                "###",
                            },
                            {
                                "...",
                                "...",
                                "...",
                                "...",
                                "...",
                                "...",
                                "...",
                                "...",
                                "...",
                                "...",
                                ".K.",
                                "...",
                                "...",
                                "...",
                                "...",
                            }};
    // The guard's hall: he walks between two stones past a wide alcove; the first, two
    // high, stops the walk at the foot of the ladder up to planks over the hall's near end
    // and keeps his lantern off the climb; from the planks, out of his sight, his whole
    // beat and the alcove right below their end show; past the second, knee-high, the
    // ladder up to the ledge stands against the wall under it (82-101).
    const Stretch hall{{
                           "####################",
                           "####################",
                           "....B.........B.....",
                           "....................",
                           "....................",
                           "....................",
                           "...............T====",
                           "...............H####",
                           "-------........H####",
                           "#......<>......H####",
                           "#......()....#.H####",
                           "====================",
                           "####################",
                           "####################",
                           "####################",
                       },
                       {
                           "....................",
                           "....................",
                           "......t.....t.......",
                           "....................",
                           "....................",
                           "................K...",
                           "....................",
                           "...o................",
                           "....................",
                           "....................",
                           "..........x.........",
                           "....................",
                           "....................",
                           "....................",
                           "....................",
                       }};
    // The ledge: the second spider's bridge and the ladder down into the idol's room (102-117).
    const Stretch ledge{{
                            "################",
                            "################",
                            ".............###",
                            "....B........###",
                            ".............###",
                            ".............###",
                            "=-.=========T###",
                            "#..#########H...",
                            "#~~#########H...",
                            "#%%#########H...",
                            "#%%#########H..#",
                            "############====",
                            "################",
                            "################",
                            "################",
                        },
                        {
                            "................",
                            "................",
                            "................",
                            "................",
                            "................",
                            "......o.........",
                            "................",
                            ".s..............",
                            "................",
                            "...............S",
                            "................",
                            "................",
                            "................",
                            "................",
                            "................",
                        }};
    // The idol's room and the exit (118-125).
    const Stretch idolRoom{{
                               "########",
                               "########",
                               "########",
                               "########",
                               "########",
                               "########",
                               "########",
                               "......##",
                               "......##",
                               ".....g##",
                               "...u.G##",
                               "========",
                               "########",
                               "########",
                               "########",
                           },
                           {
                               "........",
                               "........",
                               "........",
                               "........",
                               "........",
                               "........",
                               "........",
                               "........",
                               "........",
                               "........",
                               "..A.....",
                               "........",
                               "........",
                               "........",
                               "........",
                           }};
    std::vector<std::string> ground;
    std::vector<std::string> objects;
    Join({antechamber, corridor, firstPit, gallery, leverRoom, vestibule, hall, ledge, idolRoom}, ground, objects);
    return LevelMaker("level-5.map", "Ember Vault", "Douse the torches, still the\nstatues and pass the spiders.",
                      CharMap(ground), CharMap(objects))
        // The ledge's lever puts out the corridor's two wall torches.
        .SetAt(12, 6, "switch-source-id", "1")
        .SetAt(22, 7, "switch-sink-id", "1")
        .SetAt(30, 7, "switch-sink-id", "1")
        // Three checkpoints, passed in order: before the first spider, behind the door, at
        // the top of the hall's ladder.
        .SetAt(33, 10, "checkpoint-number", "1")
        .SetAt(80, 10, "checkpoint-number", "2")
        .SetAt(98, 5, "checkpoint-number", "3")
        .SetAt(4, 10, "popup-title", "Torches and levers")
        .SetAt(4, 10, "popup-text",
               "The lever on the ledge above puts out the two wall torches of the corridor ahead, so you can "
               "pass it in the dark. Climb the ladder and walk into the lever.")
        // Where the walk stops at it, the first spider is in view.
        .SetAt(38, 10, "popup-title", "Spiders and statues")
        .SetAt(38, 10, "popup-text",
               "Under the planks ahead a fire spider walks the lava. Every few seconds it spits three gobs of fire, "
               "whose glow lights you: wait here for its three, then jump the gap, and never fall in. Beyond, a "
               "stone statue strikes whoever touches it while its eyes burn: stand beside it until the fire dies and "
               "the stone cracks, and once it is spent climb over it.")
        .SetAt(61, 6, "popup-title", "The stone door")
        .SetAt(61, 6, "popup-text",
               "The door below opens on the plate on the high ledge and exactly one of the two floor levers, "
               "never both. These levers go back and forth: walk into one again to throw it back.")
        // Two floor levers that throw both ways, and the plate on the ledge.
        .SetAt(66, 10, "switch-source-id", "2")
        .SetAt(72, 10, "switch-source-id", "3")
        .SetAt(73, 6, "switch-source-id", "4")
        .SetAt(78, 8, "movable-wall-height", "3")
        .SetAt(78, 8, "switch-sink-id", "2 3 4")
        .SetAt(78, 8, "switch-sink-expression", "4 && (2 ^ 3)")
        .Make();
}

const RegisterLevel kLevel(5, &MakeEmberVault);

} // namespace

} // namespace Tools

#include "tools/make_levels/LevelKit.h"

namespace Tools
{

namespace
{

// Night Watch, the teaching level: each notice explains a move before it is needed, and
// nothing lights or catches the player before he has been told of it. The route: out of
// the low way in, over a step, up the ladder (the step beside it stops the walk) onto the
// plank walk over the torch-lit room (the light lesson, told before any light shows); along
// the planks above the guard's hall, past the first checkpoint to their end, from where his
// whole beat shows, from the wall under the planks to the step that turns him; once he has
// walked under the planks towards the wall, drop behind him into the alcove below their end
// and hide before he turns; he walks over it to the step and back, and once he is past,
// slip out the other way, over the step, to the ladder against the hall's end wall; on the
// upper floor, jump at the pit and swing across on the iron ring (the pit is dark, and a
// failed swing climbs back out by its ladder unseen); the second scarab sits on a block;
// the idol lies a few steps before the exit, and taking it sounds the alarm, so the last
// stretch is a run.
LevelSpec MakeNightWatch()
{
    const CharMap ground({
        "################################################################################################",
        "#############.................................v...................................v............#",
        "#############.................................v...............B...................v.B..........#",
        "#############.....B...........B.........................B......................................#",
        "#############...........................v......................................................#",
        "#############...........................v....................................................g.#",
        "#############........................................................................#.......G.#",
        "#.w....c.............T-----------------------------..............T========T.....===============#",
        "#......c.............H....................#......................H########H.....################",
        "#....................H....................#........<>............H########H.....################",
        "#..........k....#....H#..u.......k........#.....k..()....#....u..H########H....k################",
        "#=================================================================########======################",
        "################################################################################################",
        "################################################################################################",
    });
    const CharMap objects({
        "................................................................................................",
        ".....................................................................t....................t.....",
        "..............t......................t..........................................................",
        "............................................................t...............w...................",
        "................................................................................................",
        ".....................................................................................f..........",
        "..........................o....o..f...n.....oK..n..................K.on..........K.o....on.A....",
        "................................................................................................",
        "........C.......................................................................................",
        "................o...........t...................................................................",
        "...P.n...o...n....n.n.................................x.....o...................................",
        "................................................................................................",
        "................................................................................................",
        "................................................................................................",
    });
    const CharMap backWall({
        "................................................................................................",
        ".            ...................................................................................",
        ".            ...............................................................................O...",
        ".            .....................O.................................................1...........",
        ".            ...........1.........................1...................1.........................",
        ".            ...................................................................................",
        ".            .............................................O.....................................",
        "................................................................................................",
        ".....1..........................................................................................",
        "................................................................................................",
        "................................................................................................",
        "................................................................................................",
        "................................................................................................",
        "................................................................................................",
    });
    LevelMaker level("level-1.map", "Night Watch", "Learn the thief's craft\nand carry out the idol.", ground,
                     objects);
    level.BackWall(backWall);
    const auto notice = [&level](int x, int y, const char* title, const char* text) {
        level.SetAt(x, y, "popup-title", title).SetAt(x, y, "popup-text", text);
    };
    notice(5, 10, "Moving", "Left and Right (or A and D) walk. Take every coin you see.");
    notice(13, 10, "Jumping", "Z or X jumps. Hold it to jump higher, let go early for a hop.");
    notice(18, 10, "The light meter",
           "Ahead a torch lights a room. Standing in torchlight fills the meter at the top: it costs you a perfect "
           "run, and a full meter sounds the alarm. Keep to the dark wherever you can.");
    notice(20, 10, "Climbing",
           "Walk up to the ladder's foot and hold Up (or W) to climb, Down (or S) to go down. The planks above "
           "take you over the lit room.");
    notice(
        38, 6, "Guards",
        "A guard walks the hall below. He sees as far ahead as his lantern shines, light or dark, and a red "
        "\"!\" over his head means he has seen you. Walking into him catches you too, even from behind. Up "
        "here he cannot see you: from the planks' end watch where he turns, at the wall below and at the "
        "step.");
    notice(
        48, 6, "Hiding",
        "Once he has walked under the planks towards the wall, drop down behind him into the curtained alcove "
        "and press Down to hide before he turns. Stay hidden while he walks over you to the step and back; "
        "once his lantern is a few steps beyond you, press Down again and go the other way, over the step. "
        "Never follow a guard: he turns at the end of his beat.");
    notice(70, 6, "The whip",
           "Too far to jump. Jump, then press jump again in the air below the iron ring: your whip catches it. "
           "Hold to swing, let go to leap off.");
    notice(89, 6, "The idol",
           "Take the idol and carry it through the doorway. Taking it sounds the alarm, so run: robots "
           "come for you until you are out.");
    // Numbered in the order they are passed.
    level.SetAt(45, 6, "checkpoint-number", "1");
    level.SetAt(67, 6, "checkpoint-number", "2");
    level.SetAt(81, 6, "checkpoint-number", "3");
    return level.Make();
}

const RegisterLevel kLevel(1, &MakeNightWatch);

} // namespace

} // namespace Tools

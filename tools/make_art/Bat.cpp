// Bats: one hanging upside down under the ceiling, and flapping in a swoop.
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

// Laid around the finished shape by Frame, so the drawings below leave it out.
const Rgba kOutline{22, 16, 24, 255};

// Letters used by the drawings below; '.' has no entry and stands for an empty pixel.
const Palette kBatPalette = {
    {'b', {122, 94, 138, 255}},  // body fur
    {'d', {82, 62, 98, 255}},    // dark fur, feet
    {'w', {150, 110, 160, 255}}, // wing membrane
    {'v', {194, 160, 196, 255}}, // wing bones
    {'e', {255, 86, 60, 255}},  // eyes
    {'t', {250, 246, 232, 255}}, // fangs
};

// Shared by every bat picture. The rows must be 16 by 16, and the outline comes last because it
// follows the shape already drawn.
Canvas Frame(const std::vector<std::string>& rows)
{
    Canvas c(16, 16);
    c.Pattern(0, 0, rows, kBatPalette);
    c.Outline(kOutline);
    return c;
}

// Hanging by its feet from the frame's top row, where its box meets the
// ceiling, wrapped in its wings; it shifts its wings now and then.
Canvas Hanging(int phase)
{
    // Only two rows depend on phase: in phase 1 the left wing reaches one column further out near
    // the feet, and the right wing one column further lower down. The body stays still, so the
    // change reads as a shrug.
    return Frame({
        "......d..d......",
        "......dddd......",
        phase == 0 ? ".....vwwwwv....." : "....vwwwwwv.....",
        ".....wwbbww.....",
        ".....wbbbbw.....",
        ".....wbbbbw.....",
        phase == 0 ? ".....wwbbww....." : ".....wwbbwww....",
        "......wbbw......",
        "......bebe......",
        "......tbbt......",
        "......b..b......",
        "................",
        "................",
        "................",
        "................",
        "................",
    });
}

// Flapping: wings up, level, down, level.
Canvas Flying(int phase)
{
    // Phases 1 and 3 share the default drawing, so four steps need three pictures and the wings
    // pass through level both ways.
    switch (phase)
    {
    case 0:
        return Frame({
            "................",
            "................",
            ".v............v.",
            ".wv..........vw.",
            ".wwv..b..b..vww.",
            "..wwv.bbbb.vww..",
            "..wwwwbbbbwwww..",
            "...wwwbebewww...",
            ".....wbttbw.....",
            ".......bb.......",
            "................",
            "................",
            "................",
            "................",
            "................",
            "................",
        });
    // The body sits one row lower here than in the other drawings, with the ears on row 5 instead
    // of 4.
    case 2:
        return Frame({
            "................",
            "................",
            "................",
            "................",
            "................",
            "......b..b......",
            "......bbbb......",
            ".....vbebev.....",
            "....wvbttbvw....",
            "...wwv.bb.vww...",
            "..wwv......vww..",
            ".wwv........vww.",
            ".wv..........vw.",
            "................",
            "................",
            "................",
        });
    default:
        return Frame({
            "................",
            "................",
            "................",
            "................",
            "......b..b......",
            "......bbbb......",
            "vvvvvvbbbbvvvvvv",
            ".wwwwwbebewwwww.",
            "..wwwwbttbwwww..",
            "...w.w.bb.w.w...",
            "................",
            "................",
            "................",
            "................",
            "................",
            "................",
        });
    }
}

} // namespace

void WriteBat(Output& out)
{
    // 0-1 hanging, 2-5 flying.
    Sheet sheet(6, 1, 16, 16);
    sheet.Put(0, Hanging(0));
    sheet.Put(1, Hanging(1));
    for (int i = 0; i < 4; ++i)
    {
        // Flying frames start at slot 2, after the two hanging ones; the Run below starts there
        // too, so move both together.
        sheet.Put(2 + i, Flying(i));
    }
    sheet.Write(out, "actors", "bat");
    // Frame 0 is held for 1800 and frame 1 for 400, so the bat rests far longer than it shifts.
    WriteAnimation(out, "bat", "bat.anim", "bat.ts", {{0, 1800}, {1, 400}});
    // Four equal steps from frame 2 cover slots 2 to 5, one whole wing beat.
    WriteAnimation(out, "bat", "bat-fly.anim", "bat.ts", Run(2, 4, 70));
}

} // namespace Tools

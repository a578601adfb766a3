// Dogs: a brown hound that sits, stands alert and barks, trots and gallops,
// and the bark it lets out as a particle.
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};
const Rgba kFur{170, 116, 64, 255};
const Rgba kFurDark{118, 78, 44, 255};
const Rgba kFurLight{218, 184, 132, 255};

// The letters f, d and l are the coat's shades; e is the eye, n the nose, c the collar, m the open
// mouth and w the teeth.
const Palette kDogPalette = {
    {'f', kFur},
    {'d', kFurDark},
    {'l', kFurLight},
    {'e', {24, 18, 24, 255}},
    {'n', {34, 24, 28, 255}},
    {'c', {200, 48, 44, 255}},
    {'m', {226, 96, 104, 255}},
    {'w', {250, 248, 236, 255}},
};

// Every frame is drawn whole, facing right: rows of the palette above, feet on
// row 15. The left-facing frames are mirrors.
Canvas Frame(const std::vector<std::string>& rows)
{
    Canvas c(16, 16);
    // Drawings are aligned to the bottom, so a shorter one starts lower: 13 rows start at row 3
    // and 10 rows at row 6. Empty rows at the end count as height and lift the feet.
    c.Pattern(0, 16 - static_cast<int>(rows.size()), rows, kDogPalette);
    // Runs after the pattern because it follows the shape already drawn.
    c.Outline(kOutline);
    return c;
}

// Only the last two rows depend on wag; they move the tip of the tail while the dog sits still.
Canvas Sit(int wag)
{
    return Frame({
        "..........d.....",
        ".........dfd....",
        ".........ffef...",
        ".........fffffln",
        "........cfflll..",
        "........cffl....",
        ".......fffffl...",
        "......dffffll...",
        ".....dfffffll...",
        "....ddffff.ll...",
        "....ddfffd.lf...",
        wag == 0 ? "..dddfffdd.lf..." : ".d.ddfffdd.lf...",
        wag == 0 ? ".dd.lllll..ll..." : "..d.lllll..ll...",
    });
}

// Standing beside the player: head up, ears pricked, tail high; barking opens the mouth.
Canvas Alert(bool barking)
{
    // Barking swaps a single row, the lower jaw, so switching between the two frames moves nothing
    // but the mouth.
    return Frame({
        "...........d....",
        ".l........dfd...",
        ".d.......fffef..",
        "..d......ffffffn",
        barking ? "...d....cffmww.." : "...d....cfflll..",
        "....dffffcfff...",
        "....ffffffffl...",
        "....fffffffff...",
        "....flllllfff...",
        "....ff....ff....",
        "....df....df....",
        "....df....df....",
        "...dd....dd.....",
    });
}

// A trot in four steps; the diagonal leg pairs move together.
Canvas Trot(int phase)
{
    // Phases 0 and 2 have the same stride with f and d exchanged, which swaps the near and far
    // legs. Phases 1 and 3 are the passing steps, with the legs close together and the shades
    // exchanged in the same way.
    static const char* const legs[4][4] = {
        {"....dff...dff...", "...d.f....f.d...", "..d..f...f...d..", "..d...f..f...d.."},
        {"....dff...dff...", "....df....df....", "....df....df....", "....dd....dd...."},
        {"....fdd...fdd...", "...f.d....d.f...", "..f..d...d...f..", "..f...d..d...f.."},
        {"....dff...dff...", "....fd....fd....", "....fd....fd....", "....dd....dd...."},
    };
    const bool up = phase % 2 == 1;
    std::vector<std::string> rows = {
        "................",
        "..........dd....",
        "..........dff...",
        ".........fffef..",
        "..d......ffffffn",
        "...d....cffll...",
        "....dffffcff....",
        "....ffffffffl...",
        "....flllllfff...",
    };
    if (up)
    {
        rows.erase(rows.begin());
        rows.push_back(legs[phase][0]);
    }
    for (int i = up ? 1 : 0; i < 4; ++i)
    {
        rows.push_back(legs[phase][i]);
    }
    return Frame(rows);
}

// A gallop: stretched out, gathered, legs crossed under, pushing off.
Canvas Gallop(int phase)
{
    // The pictures differ in height, and Frame aligns them to the bottom. The stretched one has 10
    // rows and the others 11, so the head drops by one pixel at full stretch.
    switch (phase)
    {
    case 0:
        return Frame({
            "...........ddf..",
            "..........ffeff.",
            ".dd.......fffffn",
            "...dffffffcffl..",
            "...fffffffffl...",
            "...ffffffffff...",
            "...flllllllf....",
            "..dd.......ff...",
            ".dd.........ff..",
            "dd...........ff.",
        });
    // The empty last row keeps the feet on row 14, one pixel off the ground; the next phase does
    // the same. Removing it would put the dog back down.
    case 1:
        return Frame({
            "...........ddf..",
            "..........ffeff.",
            "..d.......fffffn",
            "...dffffffcffl..",
            "...ffffffffff...",
            "...ffffffffff...",
            "....flllllff....",
            "....dd....ff....",
            "...dd......ff...",
            "...d........f...",
            "................",
        });
    case 2:
        return Frame({
            "..........ddf...",
            ".........ffeff..",
            ".d.......fffffn.",
            "..dfffffffcffl..",
            "...ffffffffff...",
            "...ffffffffff...",
            "....fllllllf....",
            ".....ddffdd.....",
            "......dffd......",
            ".....dd..dd.....",
            "................",
        });
    // Pushing off: the drawing fills its last row again, so the feet are back on row 15.
    default:
        return Frame({
            "...........ddf..",
            "..........ffeff.",
            "..d.......fffffn",
            "...dffffffcffl..",
            "...ffffffffff...",
            "...ffffffffff...",
            "....flllllff....",
            ".....dd..ff.....",
            "......dd..ff....",
            ".......d...f....",
            ".......dd...f...",
        });
    }
}

// The bark: a shout burst that pops, spreads into spikes and fades.
Canvas Bark(int age)
{
    static const char* const frames[4][8] = {
        {"........", "........", "....r...", "...rwr..", "..rwwwr.", "...rwr..", "....r...", "........"},
        {"....r...", ".r..w..r", "..rwwwr.", "..wwyww.", "rwwyyywr", "..wwyww.", "..rwwwr.", ".r..w..r"},
        {"r...r...", ".w..w..w", "........", "........", "ww.....w", "........", ".w.....w", "r...w..."},
        {"........", "r...r...", "........", "........", "r......r", "........", "........", "r...r..r"},
    };
    // One opacity per age: the first two pictures are solid, then the spikes fade to 210 and 120.
    // The colours stay the same and only their alpha changes.
    const uint8_t alpha[4] = {255, 255, 210, 120};
    Canvas c(8, 8);
    // The two pointers span the eight strings of one age, so age must be 0 to 3.
    c.Pattern(0, 0, std::vector<std::string>(frames[age], frames[age] + 8),
              {{'w', WithAlpha({255, 252, 228, 255}, alpha[age])},
               {'y', WithAlpha({255, 214, 90, 255}, alpha[age])},
               {'r', WithAlpha({226, 70, 50, 255}, alpha[age])}});
    return c;
}

} // namespace

void WriteDog(Output& out)
{
    // Facing right: 0-1 sit, 2-3 alert (mouth shut, barking), 4-7 walk, 8-11 run.
    std::vector<Canvas> right;
    // The order of these calls fixes the frame numbers used by the animations below; a picture
    // added in the middle shifts all later ones.
    right.push_back(Sit(0));
    right.push_back(Sit(1));
    right.push_back(Alert(false));
    right.push_back(Alert(true));
    for (int i = 0; i < 4; ++i)
    {
        right.push_back(Trot(i));
    }
    for (int i = 0; i < 4; ++i)
    {
        right.push_back(Gallop(i));
    }
    // With 12 pictures the sheet has 24 slots: 0 to 11 face right and 12 to 23 are their mirrors.
    const int n = static_cast<int>(right.size());
    Sheet sheet(n, 2, 16, 16);
    for (int i = 0; i < n; ++i)
    {
        sheet.Put(i, right[i]);
        sheet.Put(n + i, right[i].MirroredX());
    }
    sheet.Write(out, "actors", "dog");

    const std::string ts = "dog.ts";
    // Must match the halves of the sheet, right first, because the index picks both the name and
    // the offset.
    const char* sides[2] = {"right", "left"};
    for (int s = 0; s < 2; ++s)
    {
        // For the left side o is 12, so its walk starts at frame 16 and its run at 20.
        const int o = s * n;
        const std::string side = sides[s];
        WriteAnimation(out, "dog", "dog-sit-" + side + ".anim", ts, {{o + 0, 700}, {o + 1, 500}});
        WriteAnimation(out, "dog", "dog-alert-" + side + ".anim", ts, {{o + 2, 220}, {o + 3, 180}});
        WriteAnimation(out, "dog", "dog-walk-" + side + ".anim", ts, Run(o + 4, 4, 150));
        // Shorter steps than the walk, 90 against 150, make the gallop look faster.
        WriteAnimation(out, "dog", "dog-run-" + side + ".anim", ts, Run(o + 8, 4, 90));
    }

    // The bark has a sheet of its own because its cells are 8 by 8. It isn't mirrored, so one
    // animation serves both sides.
    Sheet bark(4, 1, 8, 8);
    for (int i = 0; i < 4; ++i)
    {
        bark.Put(i, Bark(i));
    }
    bark.Write(out, "objects", "dog-bark");
    WriteAnimation(out, "dog", "dog-bark.anim", "dog-bark.ts", Run(0, 4, 120));
}

} // namespace Tools

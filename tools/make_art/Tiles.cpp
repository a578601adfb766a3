// Level tile sets: the ground (16 by 16 graphics tiles, some animated), the
// collision tiles (one labelled frame per collision value) and the light
// tiles (4 by 4, from fully lit to dark, normal and alarm).
#include "tools/common/Random.h"
#include "tools/make_art/Art.h"
#include "tools/make_art/Digits.h"
#include "tools/make_art/Sheet.h"

#include <cmath>

namespace Tools
{
namespace
{

const Rgba kMortar{72, 54, 46, 255};
const Rgba kStone{158, 126, 92, 255};
const Rgba kStoneLight{196, 164, 122, 255};
const Rgba kStoneDark{112, 86, 66, 255};
// The back-wall pair is darker than kStone and kMortar, so the same brick pattern reads as lying
// behind the ground.
const Rgba kBack{74, 62, 64, 255};
const Rgba kBackMortar{44, 36, 40, 255};
const Rgba kWood{132, 88, 50, 255};
const Rgba kWoodDark{88, 56, 34, 255};
const Rgba kGold{236, 190, 64, 255};

// Each call takes one draw from r, so adding, dropping or reordering calls changes the grain of
// everything drawn later from the same generator.
Rgba Jitter(Random& r, Rgba c, float amount)
{
    return Shade(c, 1.0f + amount * static_cast<float>(r.Signed()));
}

// Two courses of bricks, the lower one shifted by half a brick; each brick
// lit on its top and left edges and shaded on the others.
Canvas Bricks(uint32_t seed, Rgba stone, Rgba mortar, int shift = 0)
{
    // Three bricks per course cover the tile only while offset stays between 0 and 9, so shift may
    // run from 0 to 5. The pattern repeats every 8 pixels, so a brick cut by the right edge goes
    // on in the next tile: with shift 2 the lower course has bricks at -2, 6 and 14.
    Random r(seed);
    Canvas c(16, 16, mortar);
    for (int course = 0; course < 2; ++course)
    {
        const int y0 = course * 8;
        const int offset = (course == 1 ? 4 : 0) + shift;
        for (int bx = -8; bx < 16; bx += 8)
        {
            const int x0 = bx + offset;
            // The brick's own tone is drawn even when the brick lies wholly off the tile, as the
            // one at -8 does; its skipped pixels below take no draws.
            const Rgba base = Jitter(r, stone, 0.08f);
            for (int y = y0; y < y0 + 7; ++y)
            {
                for (int x = x0; x < x0 + 7; ++x)
                {
                    if (x < 0 || x >= 16)
                    {
                        continue;
                    }
                    Rgba col = Jitter(r, base, 0.05f);
                    // The lit test comes first, so the top right and bottom left corners of a
                    // brick are light. Row 7 of each course and the column after each brick are
                    // never painted and stay mortar.
                    if (y == y0 || x == x0)
                    {
                        col = Mix(col, Shade(base, 1.25f), 0.7f);
                    }
                    else if (y == y0 + 6 || x == x0 + 6)
                    {
                        col = Shade(col, 0.78f);
                    }
                    c.Set(x, y, col);
                }
            }
        }
    }
    return c;
}

// The face covers rows and columns 0 to 14, which leaves row 15 and column 15 as the mortar joint
// to the next tile. The half-height tile and the stone door are built from this picture too.
Canvas Slab(uint32_t seed)
{
    Random r(seed);
    Canvas c(16, 16, kMortar);
    for (int y = 0; y < 15; ++y)
    {
        for (int x = 0; x < 15; ++x)
        {
            // Drawn for border pixels as well, though their colour is replaced, so the grain
            // inside does not depend on how wide the border is.
            Rgba col = Jitter(r, kStone, 0.05f);
            if (x == 0 || y == 0)
            {
                col = kStoneLight;
            }
            else if (x == 14 || y == 14)
            {
                col = kStoneDark;
            }
            c.Set(x, y, col);
        }
    }
    c.Line(3, 4, 6, 7, kStoneDark);
    c.Line(6, 7, 6, 10, kStoneDark);
    return c;
}

// A block standing alone on the floor, a step: one cut stone, its top lit, its left face
// catching the light and its right face and foot in shadow, so it reads as a solid
// object and not as a frame of the bricks behind it.
Canvas Block(uint32_t seed)
{
    Random r(seed);
    Canvas c(16, 16, kMortar);
    for (int y = 0; y < 15; ++y)
    {
        for (int x = 0; x < 15; ++x)
        {
            Rgba col = Jitter(r, kStone, 0.04f);
            // The top rows are tested before the sides, so the lit band runs the full width of the
            // face and the shadowed right edge starts at row 2.
            if (y < 2)
            {
                col = Jitter(r, y == 0 ? kStoneLight : Shade(kStoneLight, 0.9f), 0.03f);
            }
            else if (x == 0)
            {
                col = Shade(kStoneLight, 0.92f);
            }
            else if (x == 14 || y == 14)
            {
                col = kStoneDark;
            }
            c.Set(x, y, col);
        }
    }
    // A chisel line across its face and a chipped top corner.
    c.Line(1, 8, 13, 8, Shade(kStone, 0.8f));
    c.Line(1, 9, 13, 9, Shade(kStone, 1.1f));
    // Painted last, over the lit band: the corner pixel takes the mortar colour of column 15
    // beside it, so it looks broken off.
    c.Set(14, 0, kMortar);
    c.Set(13, 0, kStoneDark);
    return c;
}

// Draws onto the tile it is given, after the bricks. The main crack zigzags from the top edge to
// row 13, each stroke starting where the last ended, and a branch leaves it at (7, 4).
void Crack(Canvas& c)
{
    const Rgba dark{60, 44, 38, 255};
    c.Line(9, 0, 7, 4, dark);
    c.Line(7, 4, 9, 8, dark);
    c.Line(9, 8, 6, 13, dark);
    c.Line(7, 4, 4, 6, dark);
}

// A lit top surface: two rows of worn sand-stone over the bricks.
void Cap(Canvas& c, bool left, bool right)
{
    // The seed is fixed, so the worn rows are identical on all capped tiles, whatever seed their
    // bricks had.
    Random r(77);
    for (int x = 0; x < 16; ++x)
    {
        c.Set(x, 0, Jitter(r, kStoneLight, 0.05f));
        c.Set(x, 1, Jitter(r, Shade(kStoneLight, 0.9f), 0.05f));
        c.Set(x, 2, kMortar);
    }
    // The side lines come after the three cap rows, so they also cover the end of the mortar row
    // and run unbroken from top to bottom.
    if (left)
    {
        c.Line(0, 0, 0, 15, kStoneLight);
    }
    if (right)
    {
        c.Line(15, 0, 15, 15, kStoneDark);
    }
}

// Keeps only the solid triangle of a slope; risesRight: the ground climbs with x.
Canvas SlopeCut(const Canvas& fill, bool risesRight)
{
    // Pixels outside the triangle are never set, so they keep the blank canvas. The same two solid
    // tests shape collision values 2 and 3 in WriteCollision; change them together or the picture
    // and the collision label drift apart.
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const bool solid = risesRight ? x + y >= 15 : y >= x;
            if (solid)
            {
                // The lit edge is two pixels deep. Where the ground climbs with x, column 10 is
                // lit at rows 5 and 6 (sums 15 and 16) and shows the fill from row 7 down.
                const bool edge = risesRight ? x + y <= 16 : y <= x + 1;
                c.Set(x, y, edge ? kStoneLight : fill.Get(x, y));
            }
        }
    }
    return c;
}

// The rails reach row 15 in both forms, so tiles stack into one ladder. The top form starts them
// at row 4 and puts light caps on row 3, leaving the rows above blank.
Canvas Ladder(bool top)
{
    Canvas c(16, 16);
    const int start = top ? 4 : 0;
    c.FillRect(3, start, 2, 16 - start, kWood);
    c.FillRect(11, start, 2, 16 - start, kWood);
    c.Line(4, start, 4, 15, kWoodDark);
    c.Line(12, start, 12, 15, kWoodDark);
    // Rungs fall on rows 2, 7 and 12, or on 6 and 11 in the top tile; each has its shadow on the
    // row below, which therefore still fits.
    for (int y = top ? 6 : 2; y < 16; y += 5)
    {
        c.FillRect(5, y, 6, 1, kWood);
        c.FillRect(5, y + 1, 6, 1, kWoodDark);
    }
    if (top)
    {
        c.FillRect(3, 3, 2, 1, kStoneLight);
        c.FillRect(11, 3, 2, 1, kStoneLight);
    }
    return c;
}

// The board spans all 16 columns so that neighbouring planks join; below its four rows only the
// two short brackets are drawn.
Canvas Plank()
{
    Canvas c(16, 16);
    c.FillRect(0, 0, 16, 4, kWood);
    c.Line(0, 0, 15, 0, Shade(kWood, 1.3f));
    c.Line(0, 3, 15, 3, kWoodDark);
    c.Set(3, 1, kWoodDark);
    c.Set(11, 2, kWoodDark);
    c.FillRect(2, 4, 2, 3, kWoodDark);
    c.FillRect(12, 4, 2, 3, kWoodDark);
    return c;
}

Canvas Pillar(bool capital)
{
    // The fixed seed gives both forms the same shaft grain, so they differ only in the rows the
    // capital covers.
    Random r(5);
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 3; x < 13; ++x)
        {
            Rgba col = Jitter(r, kStone, 0.04f);
            // Dark grooves at columns 3, 7 and 11, two of them with a light column to their right,
            // make the flat shaft look fluted.
            if (x == 3 || x == 7 || x == 11)
            {
                col = kStoneDark;
            }
            else if (x == 4 || x == 8)
            {
                col = kStoneLight;
            }
            c.Set(x, y, col);
        }
    }
    // The capital is painted over the finished shaft and steps inwards: columns 1 to 14 for four
    // rows, 2 to 13 for one, then the shaft's 3 to 12.
    if (capital)
    {
        c.FillRect(1, 0, 14, 3, kStoneLight);
        c.FillRect(1, 3, 14, 1, kStoneDark);
        c.FillRect(2, 4, 12, 1, kStone);
    }
    return c;
}

// The arch is the upper half of an ellipse centred on row 16, just below the tile. There it
// reaches 6 pixels either side of column 8, columns 2 to 14, which is the width of the straight
// form, so the two stack.
Canvas Opening(bool arch)
{
    Canvas c = Bricks(31, kBack, kBackMortar);
    const Rgba dark{14, 10, 16, 255};
    if (arch)
    {
        c.FillEllipse(8, 16, 6, 10, dark);
        c.FillRect(2, 16, 13, 1, dark);
    }
    else
    {
        c.FillRect(2, 0, 13, 16, dark);
        c.Line(2, 0, 2, 15, Shade(kBack, 0.6f));
    }
    return c;
}

// The hide spot: a dark alcove with curtains drawn aside.
Canvas Alcove(bool top)
{
    Canvas c = Opening(top);
    const Rgba cloth{128, 36, 44, 255};
    const Rgba clothDark{86, 22, 30, 255};
    const int y0 = top ? 8 : 0;
    for (int y = y0; y < 16; ++y)
    {
        // In the top tile the width grows from 1 at row 8 to 3 at row 15; the lower tile starts at
        // 3 on row 0, so the curtain's edge runs on across the seam.
        const int w = top ? 1 + (y - y0) / 3 : 2 + (y % 4 == 0 ? 1 : 0);
        c.FillRect(2, y, w, 1, (y % 2) ? cloth : clothDark);
        // Starting at 15 - w keeps the outer edge on column 14, the last dark column. The two
        // cloth colours are swapped against the left curtain.
        c.FillRect(15 - w, y, w, 1, (y % 2) ? clothDark : cloth);
    }
    return c;
}

// A wide hide spot, two tiles across and two high: the dark opening under one round arch,
// a curtain drawn to each side. Wide enough that a player who stops a step late still
// stands in it.
Canvas WideAlcove()
{
    Canvas c(32, 32);
    for (int x = 0; x < 2; ++x)
    {
        for (int y = 0; y < 2; ++y)
        {
            // Each quarter gets its own seed, 61 to 64, and the two where x + y is odd are shifted
            // by 2, so the bricks do not repeat visibly across the wide picture.
            c.Copy(Bricks(61 + uint32_t(2 * x + y), kBack, kBackMortar, (x + y) % 2 ? 2 : 0), 16 * x, 16 * y);
        }
    }
    const Rgba dark{14, 10, 16, 255};
    // The rectangle gives the straight sides, columns 3 to 28, and the circle the arch, whose
    // crown is 13 rows above its centre, at row 3.
    c.FillRect(3, 14, 26, 18, dark);
    c.FillEllipse(16, 16, 13, 13, dark);
    c.FillRect(3, 16, 26, 16, dark);
    const Rgba rim = Shade(kBack, 0.6f);
    // The rims stand on the outermost dark columns; the curtains keep to columns 4 to 27 and so
    // leave them visible.
    c.Line(3, 16, 3, 31, rim);
    c.Line(28, 16, 28, 31, rim);
    const Rgba cloth{128, 36, 44, 255};
    const Rgba clothDark{86, 22, 30, 255};
    // The width climbs from 1 at row 6 to 4 at row 15, matching the 4 used from row 16 on, where
    // every fifth row is one pixel wider as a fold.
    for (int y = 6; y < 32; ++y)
    {
        // Gathered at the top, falling wider towards the floor.
        const int w = y < 16 ? 1 + (y - 6) / 3 : 4 + (y % 5 == 0 ? 1 : 0);
        c.FillRect(4, y, w, 1, (y % 2) ? cloth : clothDark);
        c.FillRect(28 - w, y, w, 1, (y % 2) ? clothDark : cloth);
    }
    return c;
}

Canvas Banner()
{
    Canvas c = Bricks(41, kBack, kBackMortar);
    const Rgba red{150, 40, 40, 255};
    c.FillRect(4, 0, 8, 13, red);
    c.Line(4, 0, 11, 0, kGold);
    // Single pixels below the cloth's last full row, 12, give it a ragged hem.
    c.Set(4, 13, red);
    c.Set(11, 13, red);
    c.Set(6, 13, red);
    c.Set(9, 13, red);
    c.Set(5, 14, red);
    c.Set(10, 14, red);
    // An eye sign.
    c.Line(6, 6, 9, 6, kGold);
    c.Set(5, 7, kGold);
    c.Set(10, 7, kGold);
    c.Line(6, 8, 9, 8, kGold);
    c.Set(7, 7, kGold);
    c.Set(8, 7, kGold);
    return c;
}

Canvas Vines()
{
    Canvas c(16, 16);
    const Rgba leaf{70, 130, 60, 255};
    const Rgba stem{50, 90, 44, 255};
    // The left stem runs the full height, entering at column 4 and leaving at 5, so stacked tiles
    // nearly line up; the right one ends at row 10.
    c.Line(4, 0, 5, 15, stem);
    c.Line(11, 0, 10, 10, stem);
    // Each entry is the upper left pixel of a three-pixel leaf, so it must stay at 14 or less both
    // ways; the largest here reach column 13 and row 14.
    const int leaves[][2] = {{3, 3}, {6, 6}, {3, 10}, {6, 13}, {12, 2}, {9, 5}, {12, 8}};
    for (const auto& l : leaves)
    {
        c.Set(l[0], l[1], leaf);
        c.Set(l[0] + 1, l[1], leaf);
        c.Set(l[0], l[1] + 1, Shade(leaf, 0.8f));
    }
    return c;
}

Canvas Spikes()
{
    Canvas c(16, 16);
    const Palette pal = {
        {'L', {204, 210, 222, 255}}, {'d', {112, 118, 136, 255}}, {'w', {255, 255, 255, 255}}};
    const std::vector<std::string> spike = {".w..", ".L..", ".Ld.", ".Ld.", "LLd.",
                                            "LLdd", "LLdd", "LLdd", "LLdd"};
    // Four spikes of 4 columns fill the width, and their 9 rows from row 5 end at row 13, right on
    // top of the base.
    for (int s = 0; s < 4; ++s)
    {
        c.Pattern(s * 4, 5, spike, pal);
    }
    c.FillRect(0, 14, 16, 2, kStoneDark);
    c.Line(0, 14, 15, 14, kStone);
    return c;
}

// Lava: a bubbling surface (with air above it) and the glowing body below.
Canvas Lava(int frame, bool surface)
{
    const Rgba hot{255, 200, 60, 255};
    const Rgba mid{238, 96, 24, 255};
    const Rgba deep{170, 40, 20, 255};
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            // The factor is a quarter of pi, so a wave is 8 pixels long and two fit the tile,
            // which makes neighbours join. Each frame moves it by 4 pixels, half a wave: column 1
            // is a trough in frame 0 and a crest in frame 1.
            const double wave = std::sin((x + frame * 4) * 0.785398) * 1.5;
            // Smaller rows are higher: with frame 0, column 1 gives top 6 and column 5 gives top
            // 4. The body uses -1, so no row is skipped and the tile is filled completely.
            const int top = surface ? 5 + static_cast<int>(std::lround(wave)) : -1;
            if (y < top)
            {
                continue;
            }
            // A quarter turn per frame, so a fifth frame would equal the first and the four
            // surface frames loop without a jump.
            const double phase = frame * 1.5708;
            const double swirl = std::sin(x * 0.7 + phase + std::sin(y * 0.8) * 1.2) +
                                 0.5 * std::sin(y * 1.1 - x * 0.3 - phase);
            // The two sines add up to between -1.5 and 1.5; hot needs more than 0.8, so it shows
            // as thin veins, while mid takes the broad middle.
            Rgba col = swirl > 0.8 ? hot : (swirl > -0.4 ? mid : deep);
            if (surface && y <= top + 1)
            {
                col = hot;
            }
            c.Set(x, y, col);
        }
    }
    if (surface)
    {
        // A bubble that rises and bursts over the four frames.
        const int bx = 11, by = 4 - frame;
        // The bubble's row, by + 4, is 8, 7 and then 6. In the last frame only two drops remain,
        // at rows 1 and 2, above the wave.
        if (frame < 3)
        {
            c.Set(bx, by + 4, hot);
            c.Set(bx + 1, by + 4, hot);
        }
        else
        {
            c.Set(bx - 1, 1, hot);
            c.Set(bx + 2, 2, hot);
        }
    }
    return c;
}

// The level's exit: a doorway with a golden frame and light inside.
Canvas Goal(bool top)
{
    Canvas c = Bricks(51, kBack, kBackMortar);
    const Rgba glow{255, 236, 170, 255};
    const Rgba glowDeep{232, 180, 90, 255};
    if (top)
    {
        // The glow has radii 2 smaller than the gold, so drawing it second leaves a golden rim.
        // The three pixels after it form a point on the crown, above row 6 where the arch starts.
        c.FillEllipse(8, 16, 6, 10, kGold);
        c.FillEllipse(8, 16, 4, 8, glow);
        c.Set(8, 4, kGold);
        c.Set(7, 5, kGold);
        c.Set(9, 5, kGold);
    }
    else
    {
        // The gold fills columns 1 to 14 and the glow 3 to 12, leaving posts two pixels wide. The
        // sill comes last, to cover both on row 15.
        c.FillRect(1, 0, 14, 16, kGold);
        c.FillRect(3, 0, 10, 16, glow);
        for (int y = 4; y < 16; y += 3)
        {
            c.Line(4, y, 11, y, glowDeep);
        }
        c.FillRect(0, 15, 16, 1, kStoneDark);
    }
    return c;
}

Canvas Chain()
{
    Canvas c(16, 16);
    const Rgba iron{120, 120, 132, 255};
    // A link of 3 rows and a joining pixel make a step of 4, which divides 16, so chains of any
    // length join from tile to tile.
    for (int y = 0; y < 16; y += 4)
    {
        c.Rect(7, y, 3, 3, iron);
        c.Set(8, y + 3, Shade(iron, 0.7f));
    }
    return c;
}

Canvas Cobweb()
{
    Canvas c(16, 16);
    const Rgba web{220, 220, 230, 150};
    c.Line(0, 0, 15, 15, web);
    c.Line(0, 0, 15, 6, web);
    c.Line(0, 0, 6, 15, web);
    // The strands cross the three threads at growing distances from the corner. For r = 12 the
    // second one runs from (18, 6) to (6, 18), so its ends lie outside the tile.
    for (int r = 4; r <= 12; r += 4)
    {
        c.Line(r, 0, 0, r, web);
        c.Line(r + r / 2, r / 2, r / 2, r + r / 2, web);
    }
    return c;
}

Canvas Skulls()
{
    Canvas c(16, 16);
    const Rgba bone{226, 218, 196, 255};
    const Palette pal = {{'b', bone}, {'d', {60, 50, 50, 255}}, {'s', Shade(bone, 0.75f)}};
    const std::vector<std::string> skull = {".bbb.", "bbbbb", "bdbdb", "bbbbs", ".bsb."};
    c.Pattern(1, 10, skull, pal);
    c.Pattern(9, 10, skull, pal);
    // The upper skull's last row is row 10, the first row of the lower two; its pixels there, 6 to
    // 8, fit between their crowns at 2 to 4 and 10 to 12.
    c.Pattern(5, 6, skull, pal);
    c.Line(0, 15, 15, 15, Shade(bone, 0.6f));
    return c;
}

// Packed sand: grains, wind ripples in darker lines that run on from tile to tile, and
// buried pebbles, so a floor of it reads as ground and not as a flat band.
Canvas Sand(bool top, uint32_t seed)
{
    Random r(seed);
    const Rgba sand{204, 172, 110, 255};
    const Rgba ripple = Shade(sand, 0.74f);
    const Rgba ridge = Shade(sand, 1.12f);
    const Rgba pebble{150, 124, 84, 255};
    Canvas c(16, 16);
    // The top form leaves rows 0 and 1 blank and lightens rows 2 and 3; below them the sand
    // darkens with depth, to 82 percent at row 15.
    for (int y = top ? 2 : 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            c.Set(x, y, Jitter(r, y < 4 && top ? Shade(sand, 1.1f) : Shade(sand, 1.0f - 0.012f * float(y)), 0.09f));
        }
    }
    // Ripples: a gentle wave, the same at both edges of the tile so they join.
    const int wave[16] = {0, 0, 1, 1, 1, 0, 0, 0, -1, -1, -1, 0, 0, 0, 1, 0};
    for (int row = top ? 6 : 3; row < 16; row += 5)
    {
        for (int x = 0; x < 16; ++x)
        {
            // Adding row to the index gives each ripple a different stretch of the wave. It still
            // wraps after 16 columns: for row 3, column 15 uses entry 2 and the next tile's column
            // 0 uses entry 3, both 1, so the line goes on at row 4.
            const int y = row + wave[(x + row) % 16];
            if (y >= (top ? 4 : 0) && y < 16)
            {
                c.Set(x, y, Jitter(r, ripple, 0.05f));
            }
            if (y - 1 >= (top ? 4 : 0) && y - 1 < 16)
            {
                c.Set(x, y - 1, Jitter(r, ridge, 0.04f));
            }
        }
    }
    // Pebbles come after the ripples so that these do not cut through them. The limits 13 and 14
    // leave room for the light pixel to the right and the dark one below.
    for (int i = 0; i < 2; ++i)
    {
        const int x = r.Range(1, 13);
        const int y = r.Range(top ? 5 : 1, 14);
        c.Set(x, y, pebble);
        c.Set(x + 1, y, Shade(pebble, 1.2f));
        c.Set(x, y + 1, Shade(pebble, 0.8f));
    }
    if (top)
    {
        // Loose grains at columns 2, 7 and 12 break up the straight upper edge.
        for (int x = 0; x < 16; x += 5)
        {
            c.Set(x + 2, 1, sand);
        }
    }
    return c;
}

Canvas Gate(bool top)
{
    const Rgba iron{96, 100, 116, 255};
    const Rgba ironLight{156, 162, 180, 255};
    Canvas c(16, 16);
    // Bars stand at columns 1 to 3, 6 to 8 and 11 to 13 over the full height, so gate tiles stack;
    // the gaps stay blank.
    for (int x = 1; x < 16; x += 5)
    {
        c.FillRect(x, 0, 3, 16, iron);
        c.Line(x, 0, x, 15, ironLight);
    }
    c.FillRect(0, 6, 16, 2, iron);
    c.Line(0, 6, 15, 6, ironLight);
    if (top)
    {
        c.FillRect(0, 0, 16, 3, iron);
        c.Line(0, 0, 15, 0, ironLight);
        // Rivets sit at columns 2, 7 and 12, the middle of each bar.
        for (int x = 2; x < 16; x += 5)
        {
            c.Set(x, 1, {40, 40, 50, 255});
        }
    }
    return c;
}

Canvas StoneDoor()
{
    Canvas c = Slab(61);
    c.Rect(3, 3, 10, 10, kStoneDark);
    c.Rect(5, 5, 6, 6, kStoneLight);
    c.Set(7, 7, kGold);
    c.Set(8, 8, kGold);
    return c;
}

// Wall carvings: simple signs cut into a back-wall slab.
Canvas Carving(int kind)
{
    // Only the outermost pixel ring of these bricks stays visible, since the slab covers rows and
    // columns 1 to 14; the seed varies with kind.
    Canvas c = Bricks(71 + kind, kBack, kBackMortar);
    c.FillRect(1, 1, 14, 14, Shade(kBack, 1.15f));
    c.Rect(1, 1, 14, 14, kBackMortar);
    const Rgba cut{40, 32, 36, 255};
    switch (kind)
    {
    case 0: // a bird
        c.Line(4, 7, 7, 5, cut);
        c.Line(7, 5, 11, 6, cut);
        c.Line(6, 6, 8, 9, cut);
        c.Line(8, 9, 7, 12, cut);
        break;
    case 1: // a wavy water sign
        for (int row = 5; row <= 10; row += 5)
        {
            for (int x = 3; x < 13; ++x)
            {
                // Pairs of columns alternate between two rows: columns 4 and 5 lie on row, 6 and 7
                // one lower.
                c.Set(x, row + ((x / 2) % 2), cut);
            }
        }
        break;
    default: // the sun
        c.Circle(8, 8, 3, cut);
        for (int i = 0; i < 8; ++i)
        {
            const double a = i * 0.785398;
            // Eight rays, 45 degrees apart, on a ring of radius 5 around the disc's radius of 3.
            // On the diagonal 3.54 rounds to 4, which puts the first of those at (12, 12).
            c.Set(8 + static_cast<int>(std::lround(std::cos(a) * 5)),
                  8 + static_cast<int>(std::lround(std::sin(a) * 5)), cut);
        }
        break;
    }
    return c;
}

Canvas Urn()
{
    Canvas c(16, 16);
    const Rgba clay{176, 96, 56, 255};
    c.FillEllipse(8, 10, 5, 5, clay);
    c.FillRect(6, 3, 5, 3, clay);
    c.FillRect(5, 2, 7, 1, Shade(clay, 1.2f));
    c.Line(4, 10, 12, 10, Shade(clay, 0.6f));
    c.Line(5, 12, 11, 12, kGold);
    // The highlight goes on last, over the clay and the end of the dark band.
    c.FillEllipse(6, 8, 1, 2, Shade(clay, 1.25f));
    return c;
}

void WriteGround(Output& out)
{
    // The number given to Put is the frame's place in an 8 by 8 sheet, so 13 lands at column 5,
    // row 1. Frame 0 is never filled and stays blank, and the animations at the end refer to
    // frames by these numbers.
    Sheet sheet(8, 8, 16, 16);
    sheet.Put(1, Bricks(1, kStone, kMortar));
    sheet.Put(2, Bricks(2, kStone, kMortar, 2));
    Canvas cracked = Bricks(3, kStone, kMortar);
    Crack(cracked);
    sheet.Put(3, cracked);
    for (int i = 0; i < 3; ++i)
    {
        Canvas top = Bricks(4 + i, kStone, kMortar);
        // Frames 4, 5 and 6 are the plain top, the left end and the right end.
        Cap(top, i == 1, i == 2);
        sheet.Put(4 + i, top);
    }
    sheet.Put(7, Slab(8));
    sheet.Put(8, SlopeCut(Bricks(9, kStone, kMortar), true));
    sheet.Put(9, SlopeCut(Bricks(10, kStone, kMortar), false));
    Canvas half(16, 16);
    // The slab's upper half moves to the lower half of the tile, keeping its lit edge, now on row
    // 8.
    half.Copy(Slab(11).Crop(0, 0, 16, 8), 0, 8);
    sheet.Put(10, half);
    sheet.Put(11, Ladder(false));
    sheet.Put(12, Ladder(true));
    sheet.Put(13, Plank());
    sheet.Put(14, Pillar(false));
    sheet.Put(15, Pillar(true));
    sheet.Put(16, Bricks(21, kBack, kBackMortar));
    sheet.Put(17, Bricks(22, kBack, kBackMortar, 2));
    Canvas backCracked = Bricks(23, kBack, kBackMortar);
    Crack(backCracked);
    sheet.Put(18, backCracked);
    sheet.Put(19, Opening(false));
    sheet.Put(20, Alcove(false));
    sheet.Put(21, Alcove(true));
    sheet.Put(22, Banner());
    sheet.Put(23, Vines());
    sheet.Put(24, Spikes());
    for (int f = 0; f < 4; ++f)
    {
        sheet.Put(25 + f, Lava(f, true));
    }
    // Only three body frames are stored; the animation below shows the middle one twice.
    for (int f = 0; f < 3; ++f)
    {
        sheet.Put(29 + f, Lava(f, false));
    }
    sheet.Put(32, Goal(false));
    sheet.Put(33, Goal(true));
    sheet.Put(34, Chain());
    sheet.Put(35, Cobweb());
    sheet.Put(36, Skulls());
    Canvas mossy = Bricks(37, kStone, kMortar);
    Cap(mossy, false, false);
    {
        Random r(38);
        for (int x = 0; x < 16; ++x)
        {
            // Each column gets a strip of moss at most 3 rows deep, darker by 15 percent per row,
            // so it never reaches below the cap's own rows.
            const int h = r.Range(1, 3);
            for (int y = 0; y < h; ++y)
            {
                mossy.Set(x, y, Shade({84, 140, 64, 255}, 1.0f - 0.15f * y));
            }
        }
    }
    sheet.Put(37, mossy);
    sheet.Put(38, Sand(false, 39));
    sheet.Put(39, Sand(true, 40));
    sheet.Put(40, Gate(false));
    sheet.Put(41, Gate(true));
    sheet.Put(42, StoneDoor());
    sheet.Put(43, Block(44));
    for (int k = 0; k < 3; ++k)
    {
        sheet.Put(44 + k, Carving(k));
    }
    sheet.Put(47, Urn());
    Canvas bottom = Bricks(49, kStone, kMortar);
    bottom.FillRect(0, 14, 16, 2, kStoneDark);
    sheet.Put(48, bottom);
    // This edge and the right one use the same columns and colours as Cap, so the sides of frames
    // 5 and 6 continue down the wall.
    Canvas leftEdge = Bricks(50, kStone, kMortar);
    leftEdge.Line(0, 0, 0, 15, kStoneLight);
    sheet.Put(49, leftEdge);
    Canvas rightEdge = Bricks(51, kStone, kMortar);
    rightEdge.Line(15, 0, 15, 15, kStoneDark);
    sheet.Put(50, rightEdge);
    // Drawn whole and then cut, so arch and curtains meet exactly at the seams. The lower quarters
    // come first, 51 and 52, then the upper ones.
    const Canvas wide = WideAlcove();
    sheet.Put(51, wide.Crop(0, 16, 16, 16));
    sheet.Put(52, wide.Crop(16, 16, 16, 16));
    sheet.Put(53, wide.Crop(0, 0, 16, 16));
    sheet.Put(54, wide.Crop(16, 0, 16, 16));

    // The pairs tie a tile to its animation by file name, so these names must match the ones
    // written in the next two lines.
    sheet.Write(out, "tiles", "ground", {{25, "lava-top.anim"}, {29, "lava.anim"}});
    WriteAnimation(out, "tiles", "lava-top.anim", "ground.ts", Run(25, 4, 180));
    // Going 29, 30, 31, 30 swings back and forth, which avoids a jump from the third frame to the
    // first.
    WriteAnimation(out, "tiles", "lava.anim", "ground.ts", {{29, 220}, {30, 220}, {31, 220}, {30, 220}});
}

void WriteCollision(Output& out)
{
    Sheet sheet(16, 8, 16, 16);
    // The frame number is the collision value itself. Value 0 gets no picture, and 127 is the last
    // that fits the 16 by 8 sheet.
    for (int v = 1; v < 128; ++v)
    {
        Canvas c(16, 16);
        Rgba label{230, 230, 230, 230};
        switch (v)
        {
        case 1:
            c.FillRect(0, 0, 16, 16, {200, 40, 40, 100});
            c.Rect(0, 0, 16, 16, {255, 90, 90, 220});
            c.Line(0, 0, 15, 15, {255, 90, 90, 160});
            c.Line(15, 0, 0, 15, {255, 90, 90, 160});
            break;
        // The same triangles as SlopeCut: 2 rises to the right, 3 falls.
        case 2:
        case 3:
            for (int y = 0; y < 16; ++y)
            {
                for (int x = 0; x < 16; ++x)
                {
                    const bool solid = v == 2 ? x + y >= 15 : y >= x;
                    const bool edge = v == 2 ? x + y == 15 : y == x;
                    if (solid)
                    {
                        c.Set(x, y, edge ? Rgba{255, 190, 80, 230} : Rgba{230, 140, 40, 120});
                    }
                }
            }
            break;
        // The rails use the same columns as the drawn Ladder.
        case 96:
            c.FillRect(3, 0, 2, 16, {60, 210, 90, 200});
            c.FillRect(11, 0, 2, 16, {60, 210, 90, 200});
            for (int y = 2; y < 16; y += 4)
            {
                c.FillRect(5, y, 6, 1, {60, 210, 90, 200});
            }
            break;
        case 99:
            c.FillRect(0, 0, 16, 16, {60, 90, 230, 110});
            c.Rect(0, 0, 16, 16, {120, 150, 255, 220});
            c.Line(4, 11, 11, 11, {200, 220, 255, 230}); // a closed eye
            c.Set(3, 10, {200, 220, 255, 230});
            c.Set(12, 10, {200, 220, 255, 230});
            break;
        case 100:
            for (int y = 0; y < 16; ++y)
            {
                for (int x = 0; x < 16; ++x)
                {
                    // Diagonal stripes 4 pixels wide repeat every 8, so they run on across
                    // neighbouring tiles.
                    c.Set(x, y, ((x + y) / 4) % 2 ? Rgba{250, 210, 40, 140} : Rgba{200, 30, 30, 140});
                }
            }
            label = {255, 255, 255, 255};
            break;
        case 101:
            c.FillRect(0, 0, 16, 16, {40, 200, 80, 110});
            c.Rect(0, 0, 16, 16, {120, 255, 150, 220});
            c.Line(5, 7, 5, 14, {240, 255, 240, 240}); // a flag
            c.FillRect(6, 7, 5, 3, {240, 255, 240, 240});
            break;
        default:
        {
            // Of the values without a case of their own, 97, 98 and those above 101 get a violet
            // frame; 4 to 95 get a grey one.
            const bool unused = v == 97 || v == 98 || v > 101;
            c.Rect(0, 0, 16, 16, unused ? Rgba{190, 120, 220, 120} : Rgba{170, 170, 170, 110});
            break;
        }
        }
        // The number goes on after the shape so that no fill covers it.
        DrawNumber(c, 1, 1, v, label);
        sheet.Put(v, c);
    }
    sheet.Write(out, "tiles", "collision");
}

// 32 frames of 4 by 4: value 0 fully lit (clear) up to 30, the ambient dark
// (count - 2), and 31, the slightly darker value a layer starts with.
void WriteLight(Output& out, const std::string& name, Rgba dark, uint8_t litAlpha)
{
    const int count = 32, ambient = count - 2;
    Sheet sheet(8, 4, 4, 4);
    for (int i = 0; i < count; ++i)
    {
        // Integer steps from litAlpha towards 200: with litAlpha 0, frame 15 has alpha 100 and
        // frame 29 has 193; with 40 they have 120 and 194. Frames 30 and 31 are set directly to
        // 200 and 222.
        const int alpha =
            i >= ambient ? (i == ambient ? 200 : 222) : litAlpha + (200 - litAlpha) * i / ambient;
        sheet.Put(i, Canvas(4, 4, WithAlpha(dark, static_cast<uint8_t>(alpha))));
    }
    sheet.Write(out, "tiles", name);
}

} // namespace

void WriteTiles(Output& out)
{
    WriteGround(out);
    WriteCollision(out);
    WriteLight(out, "light", {6, 4, 14, 255}, 0);
    // Same frame numbers as the normal set, so a light value means the same step in both. Starting
    // at alpha 40, even its frame 0 keeps a red tint.
    WriteLight(out, "light-alarm", {72, 4, 10, 255}, 40);
}

} // namespace Tools

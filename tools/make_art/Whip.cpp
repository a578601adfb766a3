// The whip: the rope the player hangs from while swinging, and the crack of the
// whip's hit box.
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

// The rope is drawn one unit wide and stretched from the pivot (the picture's
// top row) to the player's hands (its bottom row), so it is a single column of
// braided leather whose stripes stretch with it.
Canvas Rope()
{
    Canvas c(1, 8);
    const Rgba light{196, 142, 84, 255};
    const Rgba dark{128, 82, 46, 255};
    for (int y = 0; y < 8; ++y)
    {
        c.Set(0, y, y % 2 == 0 ? light : dark);
    }
    return c;
}

// The crack: a white spark that flashes and scatters.
Canvas Crack(int frame)
{
    Canvas c(8, 8);
    const Rgba white{255, 252, 236, 255};
    const Rgba gold{255, 214, 110, 220};
    switch (frame)
    {
    case 0:
        c.Line(3, 1, 4, 6, white);
        c.Line(1, 3, 6, 4, white);
        c.Set(2, 2, gold);
        c.Set(5, 5, gold);
        break;
    case 1:
        c.Set(3, 3, white);
        c.Set(4, 4, white);
        c.Set(1, 1, gold);
        c.Set(6, 1, gold);
        c.Set(1, 6, gold);
        c.Set(6, 6, gold);
        break;
    default:
        c.Set(0, 0, WithAlpha(gold, 120));
        c.Set(7, 0, WithAlpha(gold, 120));
        c.Set(0, 7, WithAlpha(gold, 120));
        c.Set(7, 7, WithAlpha(gold, 120));
        break;
    }
    return c;
}

} // namespace

void WriteWhip(Output& out)
{
    WriteImage(out, "objects", "whip-rope.png", Rope());
    Sheet crack(3, 1, 8, 8);
    for (int i = 0; i < 3; ++i)
    {
        crack.Put(i, Crack(i));
    }
    crack.Write(out, "objects", "whip-crack");
    WriteAnimation(out, "objects", "whip-crack.anim", "whip-crack.ts", {{0, 80}, {1, 120}, {2, 300}});
}

} // namespace Tools

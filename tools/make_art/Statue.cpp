// Statues: a jackal-headed stone guardian with a staff, 16 by 32, on its plinth.
// Three frames, set by the game rather than played: still, noticing (eyes
// aflame), and turned harmless (cracked, its eyes gone out). The eyes are two by two
// and burn a ghostly cyan that no torch, lava or coin has, so they read at a glance.
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};

const std::vector<std::string> kGuardian = {
    "................",
    ".....S.....S....",
    ".....sS...Ss....",
    ".....ssSSSss....",
    ".....sEEsEEs....",
    "......EEsEEs....",
    "......dsssd.....",
    ".......ddd...o..",
    "....sSSSSSss.o..",
    "...sSSsssssSso..",
    "...ss.sSSs.ssh..",
    "...ss.ssss.ssh..",
    "..ss..ssss..so..",
    "..ds..sdds..so..",
    "..dd..ssss...o..",
    "..hh..ssss...o..",
    "......ssss...o..",
    "......sdds...o..",
    "......ss.s...o..",
    "......ss.s...o..",
    "......ss.s...o..",
    "......sd.d...o..",
    "......sd.d...o..",
    ".....ssd.ds..o..",
    ".....sddddd..o..",
    "...SSSSSSSSSSSS.",
    "...ssssssssssss.",
    "...sdddddddddds.",
    "...ssssssssssss.",
    "...sSSSSSSSSSSs.",
    "..dddddddddddddd",
    "..dddddddddddddd",
};

Canvas Guardian(int state)
{
    const Rgba eye = state == 1 ? Rgba{190, 255, 250, 255} : state == 2 ? Rgba{58, 52, 64, 255} : Rgba{34, 30, 42, 255};
    Palette pal = {{'s', {150, 144, 158, 255}}, {'S', {192, 186, 198, 255}}, {'d', {100, 94, 112, 255}},
                   {'E', eye}, {'h', {126, 120, 136, 255}}, {'o', {170, 130, 70, 255}}};
    if (state == 2)
    {
        // The stone has dulled and the gilt of the staff is gone.
        pal['S'] = {160, 156, 164, 255};
        pal['o'] = {110, 100, 100, 255};
    }
    Canvas c(16, 32);
    c.Pattern(0, 0, kGuardian, pal);
    if (state == 1)
    {
        // Cold flames rise from the sockets and glow around them.
        const Rgba halo{40, 220, 255, 230};
        for (int x : {6, 7, 9, 10})
        {
            c.Set(x, 3, halo);
        }
        c.Set(6, 2, WithAlpha(halo, 150));
        c.Set(10, 2, WithAlpha(halo, 150));
        c.Set(5, 5, WithAlpha(halo, 170));
        c.Set(11, 5, WithAlpha(halo, 170));
        c.Set(8, 5, WithAlpha(halo, 120));
    }
    if (state == 2)
    {
        // Cracks through the head and body, a broken ear.
        const Rgba crack{54, 48, 62, 255};
        c.Set(11, 1, kClear);
        c.Set(10, 2, kClear);
        c.Line(8, 3, 7, 6, crack);
        c.Line(9, 9, 7, 12, crack);
        c.Line(7, 12, 8, 15, crack);
        c.Set(4, 11, crack);
        c.Set(12, 12, crack);
        c.Line(6, 26, 9, 27, crack);
    }
    c.Outline(kOutline);
    return c;
}

} // namespace

void WriteStatue(Output& out)
{
    Sheet sheet(3, 1, 16, 32);
    for (int i = 0; i < 3; ++i)
    {
        sheet.Put(i, Guardian(i));
    }
    sheet.Write(out, "objects", "statue");
    // The game pauses the sprite and picks the frames itself; the animation only
    // makes the tile set the sprite's.
    WriteAnimation(out, "objects", "statue.anim", "statue.ts", {{0, 1000}, {1, 1000}, {2, 1000}});
}

} // namespace Tools

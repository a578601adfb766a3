// Statues: a jackal-headed stone guardian with a staff, 16 by 32, on its plinth.
// Three frames, set by the game rather than played, each reading as the rule it stands
// for: watching, its eyes ablaze and its gilt staff shining (it strikes whoever touches
// it); waking, the flames guttering into smoke (it still strikes, for a second); and
// spent, its eyes dark, the stone cracked and crumbling (it strikes no one now). The eyes
// are two by two and burn a ghostly cyan that no torch, lava or coin has, so a burning
// statue reads at a glance. The statue is drawn in front of the level's light, so that
// its eyes blaze in the dark too: its stone is drawn dim, as the dark would show it.
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};
// How much of its colour the stone keeps, drawn as the dark shows it.
const float kDim = 0.62f;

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
    const Rgba fire{190, 255, 250, 255};
    const Rgba eye = state == 0 ? fire : state == 1 ? Rgba{96, 168, 176, 255} : Rgba{34, 30, 42, 255};
    Palette pal = {{'s', {150, 144, 158, 255}}, {'S', {192, 186, 198, 255}}, {'d', {100, 94, 112, 255}},
                   {'E', eye}, {'h', {126, 120, 136, 255}}, {'o', {170, 130, 70, 255}}};
    if (state == 0)
    {
        // Awake: the gilt of the staff shines.
        pal['o'] = {226, 182, 82, 255};
    }
    if (state == 2)
    {
        // Spent: the stone has dulled to grey-brown and the gilt is gone.
        pal['s'] = {128, 122, 124, 255};
        pal['S'] = {150, 146, 146, 255};
        pal['d'] = {90, 84, 90, 255};
        pal['h'] = {112, 106, 110, 255};
        pal['o'] = {104, 96, 94, 255};
    }
    for (char stone : {'s', 'S', 'd', 'h', 'o'})
    {
        pal[stone] = Shade(pal[stone], kDim);
    }
    Canvas c(16, 32);
    c.Pattern(0, 0, kGuardian, pal);
    if (state == 0)
    {
        // Cold flames leap from the sockets, above the brow and out to the sides.
        const Rgba flame{40, 220, 255, 235};
        for (int x : {6, 7, 9, 10})
        {
            c.Set(x, 3, flame);
        }
        for (int x : {6, 10})
        {
            c.Set(x, 2, flame);
            c.Set(x, 1, WithAlpha(flame, 150));
        }
        c.Set(7, 2, WithAlpha(flame, 190));
        c.Set(9, 2, WithAlpha(flame, 190));
        c.Set(5, 4, WithAlpha(flame, 200));
        c.Set(11, 4, WithAlpha(flame, 200));
        c.Set(5, 5, WithAlpha(flame, 170));
        c.Set(11, 5, WithAlpha(flame, 170));
        c.Set(8, 5, WithAlpha(flame, 120));
        // Their glow on the muzzle and on the staff's head.
        c.Set(7, 6, WithAlpha(fire, 110));
        c.Set(9, 6, WithAlpha(fire, 110));
        c.Set(13, 7, WithAlpha(fire, 140));
    }
    if (state == 1)
    {
        // Guttering: small flames low in the sockets, smoke curling off above the head.
        const Rgba flame{40, 200, 230, 200};
        c.Set(6, 3, flame);
        c.Set(10, 3, flame);
        const Rgba smoke{150, 150, 160, 150};
        c.Set(6, 1, smoke);
        c.Set(7, 0, WithAlpha(smoke, 110));
        c.Set(10, 1, smoke);
        c.Set(9, 0, WithAlpha(smoke, 110));
    }
    if (state == 2)
    {
        // Cracks through the head and body, a broken ear, chips of stone fallen on the
        // plinth.
        const Rgba crack{54, 48, 62, 255};
        c.Set(11, 1, kClear);
        c.Set(10, 2, kClear);
        c.Set(5, 1, kClear);
        c.Line(8, 3, 7, 6, crack);
        c.Line(9, 9, 7, 12, crack);
        c.Line(7, 12, 8, 15, crack);
        c.Line(6, 17, 7, 21, crack);
        c.Set(4, 11, crack);
        c.Set(12, 12, crack);
        c.Line(6, 26, 9, 27, crack);
        const Rgba chip{128, 122, 124, 255};
        c.Set(4, 24, chip);
        c.Set(11, 24, chip);
        c.Set(12, 24, Shade(chip, 0.8f));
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

// Alarm bots: a small hovering robot with a spinning rotor, one wide lens and a
// flashing siren, sent after the player during a full alert.
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};

Canvas Bot(int frame)
{
    const bool flash = frame < 2;
    const Palette pal = {
        {'m', {150, 160, 178, 255}}, // metal
        {'M', {204, 212, 224, 255}}, // lit metal
        {'d', {88, 96, 114, 255}},   // shaded metal
        {'l', {90, 210, 255, 255}},  // lens
        {'L', {220, 250, 255, 255}}, // lens glint
        {'k', {26, 30, 44, 255}},    // lens rim
        {'s', flash ? Rgba{255, 60, 44, 255} : Rgba{130, 34, 34, 255}}, // siren
        {'y', {240, 196, 64, 255}},  // warning stripe
    };
    Canvas c(16, 16);
    c.Pattern(2, 3,
              {
                  ".....ss.....",
                  "....dmmd....",
                  "..dMMMMMMd..",
                  ".dMmkkkkmmd.",
                  ".mMklLllkmd.",
                  ".mmkllllkmd.",
                  ".dmmkkkkmdd.",
                  "..ydydydyd..",
                  "...dmmmmd...",
                  "..d.d..d.d..",
                  "..d......d..",
              },
              pal);
    // The rotor on its mast: a long blade, a short one, the long one the other
    // way round, a short one.
    const Rgba blade{190, 198, 214, 255};
    c.Set(8, 2, {88, 96, 114, 255});
    switch (frame % 4)
    {
    case 0:
        c.Line(2, 1, 13, 1, blade);
        break;
    case 1:
        c.Line(5, 1, 10, 1, blade);
        break;
    case 2:
        c.Line(3, 1, 12, 1, Shade(blade, 0.8f));
        break;
    default:
        c.Line(6, 1, 9, 1, blade);
        break;
    }
    c.Outline(kOutline);
    if (flash)
    {
        // The siren's glow spills past the outline.
        c.Set(6, 2, {255, 90, 70, 160});
        c.Set(9, 2, {255, 90, 70, 160});
    }
    return c;
}

} // namespace

void WriteAlarmBot(Output& out)
{
    Sheet sheet(4, 1, 16, 16);
    for (int i = 0; i < 4; ++i)
    {
        sheet.Put(i, Bot(i));
    }
    sheet.Write(out, "actors", "alarm-bot");
    WriteAnimation(out, "alarm-bot", "alarm-bot.anim", "alarm-bot.ts", Run(0, 4, 90));
}

} // namespace Tools

// Portraits for the dialogue box, 32 by 32: the explorer, a guard, the old
// professor, the rival treasure hunter and the keeper of the tombs. Each is a
// head and shoulders seen from the front, looking a little to the right
// (towards the text when the portrait stands on the left), on a backdrop of
// the speaker's own colour inside a dark frame.
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

const Rgba kOutline{22, 16, 24, 255};
const Rgba kWhite{240, 236, 226, 255};
const Rgba kGold{240, 196, 64, 255};
const Rgba kGoldLight{255, 236, 150, 255};
const Rgba kGoldDark{176, 120, 36, 255};

struct Face
{
    Rgba skin, skinShade, hair, eye, lips;
    Rgba shirt, shirtShade;
    Rgba backdropTop, backdropBottom;
};

// The parts every portrait shares: backdrop, shoulders, neck, head, eyes,
// brows, nose and mouth. The speaker's own parts are drawn over them.
Canvas Bust(const Face& f)
{
    Canvas c(32, 32);
    // Shoulders, lit from the left.
    c.FillEllipse(16, 34, 14, 9, f.shirt);
    for (int y = 25; y < 32; ++y)
    {
        for (int x = 20; x < 32; ++x)
        {
            if (c.Get(x, y) == f.shirt)
            {
                c.Set(x, y, f.shirtShade);
            }
        }
    }
    c.FillRect(13, 20, 6, 6, f.skinShade);
    // The head, shaded on its right.
    c.FillEllipse(16, 15, 6, 7, f.skin);
    for (int y = 8; y <= 22; ++y)
    {
        for (int x = 20; x <= 22; ++x)
        {
            if (c.Get(x, y) == f.skin && (x == 22 || (x == 21 && y > 11)))
            {
                c.Set(x, y, f.skinShade);
            }
        }
    }
    for (int y : {15, 16})
    {
        c.Set(9, y, f.skinShade);
        c.Set(23, y, f.skinShade);
    }
    // Eyes looking right, brows, nose and mouth.
    for (int x0 : {12, 18})
    {
        c.Set(x0, 15, kWhite);
        c.Set(x0 + 1, 15, f.eye);
        c.Set(x0 + 1, 16, Shade(f.eye, 1.6f));
        c.Set(x0, 16, f.skinShade);
        c.Set(x0, 13, f.hair);
        c.Set(x0 + 1, 13, f.hair);
    }
    c.Set(17, 17, f.skinShade);
    c.Set(16, 18, f.skinShade);
    c.Set(17, 18, f.skinShade);
    c.Line(14, 20, 17, 20, f.lips);
    return c;
}

// Outlines the figure and sets it on its backdrop inside the frame.
Canvas Finish(Canvas figure, const Face& f)
{
    figure.Outline(kOutline);
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y)
    {
        const Rgba row = Mix(f.backdropTop, f.backdropBottom, float(y) / 31.0f);
        for (int x = 0; x < 32; ++x)
        {
            c.Set(x, y, row);
        }
    }
    c.Blit(figure, 0, 0);
    c.Rect(0, 0, 32, 32, kOutline);
    c.Rect(1, 1, 30, 30, Shade(f.backdropTop, 0.55f));
    return c;
}

// The explorer: brown fedora, khaki shirt with an open collar and the strap of
// a satchel across the chest.
Canvas Explorer()
{
    Face f;
    f.skin = {236, 180, 130, 255};
    f.skinShade = {196, 132, 92, 255};
    f.hair = {92, 52, 30, 255};
    f.eye = {30, 22, 30, 255};
    f.lips = {172, 100, 74, 255};
    f.shirt = {206, 178, 112, 255};
    f.shirtShade = {158, 130, 78, 255};
    f.backdropTop = {226, 178, 104, 255};
    f.backdropBottom = {164, 100, 58, 255};
    Canvas c = Bust(f);
    const Rgba hatTop{138, 88, 46, 255};
    const Rgba hatBrim{108, 66, 34, 255};
    const Rgba hatBand{58, 34, 22, 255};
    // Sideburns under the brim.
    for (int y = 10; y <= 14; ++y)
    {
        c.Set(10, y, f.hair);
        c.Set(22, y, f.hair);
    }
    c.Set(11, 10, f.hair);
    c.Set(21, 10, f.hair);
    // The crown with its dent, the band, the brim.
    c.Line(13, 2, 19, 2, hatTop);
    c.FillRect(11, 3, 11, 4, hatTop);
    c.Set(16, 3, Shade(hatTop, 0.75f));
    c.Line(12, 3, 14, 3, Shade(hatTop, 1.2f));
    c.Line(11, 7, 21, 7, hatBand);
    c.Line(6, 8, 26, 8, hatBrim);
    c.Line(7, 9, 25, 9, Shade(hatBrim, 0.8f));
    // Open collar: the skin shows in a V.
    c.Line(13, 25, 16, 28, f.skinShade);
    c.Line(19, 25, 16, 28, f.skinShade);
    c.Set(16, 26, f.skinShade);
    c.Set(16, 27, f.skinShade);
    c.Line(12, 25, 14, 27, Shade(f.shirt, 1.15f));
    c.Line(20, 25, 18, 27, Shade(f.shirt, 1.05f));
    // The satchel strap.
    c.Line(7, 26, 12, 31, {86, 52, 30, 255});
    c.Line(8, 26, 13, 31, {110, 70, 40, 255});
    return Finish(c, f);
}

// A guard: pith helmet, black moustache, blue uniform with gold buttons and
// shoulder boards.
Canvas Guard()
{
    Face f;
    f.skin = {224, 168, 124, 255};
    f.skinShade = {180, 122, 86, 255};
    f.hair = {40, 30, 28, 255};
    f.eye = {24, 20, 28, 255};
    f.lips = {160, 96, 72, 255};
    f.shirt = {66, 84, 140, 255};
    f.shirtShade = {44, 56, 100, 255};
    f.backdropTop = {92, 104, 130, 255};
    f.backdropBottom = {44, 50, 70, 255};
    Canvas c = Bust(f);
    const Rgba helmet{214, 204, 176, 255};
    const Rgba helmetShade{170, 160, 134, 255};
    // The dome: the top half of an ellipse, shaded on the right.
    for (int y = 1; y <= 9; ++y)
    {
        for (int x = 7; x <= 25; ++x)
        {
            const float dx = float(x - 16) / 8.5f, dy = float(y - 10) / 8.0f;
            if (dx * dx + dy * dy <= 1.0f)
            {
                c.Set(x, y, x >= 20 ? helmetShade : helmet);
            }
        }
    }
    c.Line(12, 3, 14, 2, Shade(helmet, 1.12f));
    c.Set(16, 1, helmetShade);
    c.Line(9, 9, 23, 9, {120, 110, 90, 255}); // band
    c.Line(5, 10, 27, 10, helmetShade);       // brim
    c.Line(6, 11, 26, 11, Shade(helmetShade, 0.8f));
    // The moustache hides the mouth.
    c.Line(13, 19, 19, 19, f.hair);
    c.Line(12, 20, 14, 20, f.hair);
    c.Line(18, 20, 20, 20, f.hair);
    c.Set(15, 20, f.skinShade);
    c.Set(16, 20, f.skinShade);
    c.Set(17, 20, f.skinShade);
    // Collar, buttons and shoulder boards.
    c.Line(13, 25, 19, 25, Shade(f.shirt, 1.25f));
    for (int y : {27, 30})
    {
        c.Set(16, y, kGold);
    }
    c.Line(5, 27, 9, 26, kGold);
    c.Line(23, 26, 27, 27, kGoldDark);
    return Finish(c, f);
}

// The professor: bald on top with a white fringe, round gold spectacles, a
// white beard, a red bow tie on a tweed jacket.
Canvas Professor()
{
    Face f;
    f.skin = {238, 190, 150, 255};
    f.skinShade = {198, 144, 110, 255};
    f.hair = {232, 232, 224, 255};
    f.eye = {40, 60, 90, 255};
    f.lips = {176, 110, 90, 255};
    f.shirt = {112, 104, 64, 255};
    f.shirtShade = {80, 74, 46, 255};
    f.backdropTop = {74, 120, 84, 255};
    f.backdropBottom = {34, 62, 44, 255};
    Canvas c = Bust(f);
    // The shine on the bald head and the fringe above the ears.
    c.Line(13, 9, 15, 9, Shade(f.skin, 1.1f));
    for (int y = 11; y <= 16; ++y)
    {
        c.Set(10, y, f.hair);
        c.Set(22, y, f.hair);
        if (y < 15)
        {
            c.Set(9, y, f.hair);
            c.Set(23, y, f.hair);
        }
    }
    // Bushy white brows.
    c.Line(11, 12, 14, 12, f.hair);
    c.Line(18, 12, 21, 12, f.hair);
    // Spectacles.
    c.Circle(13, 15, 2, kGold);
    c.Circle(19, 15, 2, kGold);
    c.Set(16, 15, kGold);
    c.Set(11, 14, kGoldLight);
    // Beard and moustache, with the mouth showing dark.
    c.FillEllipse(16, 21, 6, 3, f.hair);
    c.Line(13, 19, 19, 19, f.hair);
    c.Line(15, 20, 17, 20, {120, 70, 60, 255});
    c.Set(21, 21, Shade(f.hair, 0.85f));
    c.Set(20, 23, Shade(f.hair, 0.85f));
    // Shirt, bow tie and the tweed's flecks.
    c.Line(14, 25, 18, 25, kWhite);
    c.Line(15, 26, 17, 26, kWhite);
    const Rgba tie{190, 40, 40, 255};
    c.FillRect(13, 26, 2, 2, tie);
    c.FillRect(18, 26, 2, 2, tie);
    c.Set(16, 26, Shade(tie, 0.8f));
    for (int i = 0; i < 6; ++i)
    {
        c.Set(6 + i * 4, 29 + (i % 2), Shade(f.shirt, 1.3f));
    }
    return Finish(c, f);
}

// The rival: a black bowler, slick black hair, a thin moustache, a monocle, a
// scar on the cheek and a smirk; a black coat with a red cravat.
Canvas Rival()
{
    Face f;
    f.skin = {232, 196, 170, 255};
    f.skinShade = {186, 146, 128, 255};
    f.hair = {26, 22, 30, 255};
    f.eye = {60, 20, 30, 255};
    f.lips = {150, 80, 80, 255};
    f.shirt = {48, 44, 56, 255};
    f.shirtShade = {30, 28, 38, 255};
    f.backdropTop = {116, 44, 60, 255};
    f.backdropBottom = {50, 20, 36, 255};
    Canvas c = Bust(f);
    const Rgba hat{34, 30, 40, 255};
    // Slick hair at the temples.
    for (int y = 9; y <= 13; ++y)
    {
        c.Set(10, y, f.hair);
        c.Set(22, y, f.hair);
    }
    c.Line(11, 9, 21, 9, f.hair);
    // The bowler: a round crown and a narrow curled brim.
    c.FillEllipse(16, 5, 5, 4, hat);
    c.Line(13, 3, 14, 2, {90, 84, 104, 255});
    c.Line(9, 8, 23, 8, hat);
    c.Set(8, 7, hat);
    c.Set(24, 7, hat);
    c.Line(11, 7, 21, 7, {110, 40, 50, 255}); // band
    // A scar on the left cheek, the monocle on the right eye.
    c.Line(11, 17, 12, 19, {206, 136, 132, 255});
    c.Circle(19, 15, 2, kGold);
    c.Line(21, 17, 22, 24, kGoldDark);
    // A thin moustache and a smirk.
    c.Line(13, 19, 15, 19, f.hair);
    c.Line(17, 19, 19, 19, f.hair);
    c.Line(14, 20, 17, 20, f.skin);
    c.Line(14, 21, 16, 21, f.lips);
    c.Set(17, 20, f.lips);
    c.Set(18, 19, f.lips);
    // A red cravat in the coat's collar.
    const Rgba cravat{196, 36, 48, 255};
    c.FillRect(14, 25, 5, 3, cravat);
    c.Set(16, 28, cravat);
    c.Set(16, 26, Shade(cravat, 1.3f));
    c.Line(12, 25, 15, 30, {74, 70, 84, 255});
    c.Line(20, 25, 17, 30, {74, 70, 84, 255});
    return Finish(c, f);
}

// The keeper of the tombs: a striped gold and blue headdress that falls to the
// shoulders, dark-lined eyes and a broad collar of turquoise and gold.
Canvas Keeper()
{
    Face f;
    f.skin = {176, 118, 76, 255};
    f.skinShade = {136, 86, 56, 255};
    f.hair = {30, 20, 24, 255};
    f.eye = {26, 18, 22, 255};
    f.lips = {120, 62, 50, 255};
    f.shirt = {228, 216, 190, 255};
    f.shirtShade = {186, 172, 146, 255};
    f.backdropTop = {40, 112, 118, 255};
    f.backdropBottom = {20, 52, 62, 255};
    Canvas c = Bust(f);
    const Rgba blue{40, 70, 160, 255};
    // The headdress: a cap over the brow and two lappets to the shoulders,
    // striped across.
    for (int y = 3; y <= 27; ++y)
    {
        for (int x = 6; x <= 26; ++x)
        {
            const float dx = float(x - 16) / 9.0f, dy = float(y - 12) / 9.0f;
            const bool cap = y <= 11 && dx * dx + dy * dy <= 1.0f;
            const bool lappet = y > 11 && ((x >= 7 && x <= 10) || (x >= 22 && x <= 25));
            if (cap || lappet)
            {
                Rgba col = y % 2 == 0 ? kGold : blue;
                if (x >= 22)
                {
                    col = Shade(col, 0.8f);
                }
                c.Set(x, y, col);
            }
        }
    }
    c.Line(10, 11, 22, 11, kGoldLight); // the brow band
    // A cobra rising from the band.
    c.Set(16, 9, kGoldLight);
    c.Set(16, 10, kGold);
    c.Set(15, 8, kGold);
    c.Set(17, 8, kGold);
    // Kohl lines out from the eyes.
    c.Set(11, 15, f.eye);
    c.Set(14, 15, f.eye);
    c.Set(17, 15, f.eye);
    c.Set(20, 15, f.eye);
    c.Line(12, 14, 13, 14, f.eye);
    c.Line(18, 14, 19, 14, f.eye);
    // The broad collar in bands.
    const Rgba turquoise{60, 190, 180, 255};
    for (int y = 24; y < 31; ++y)
    {
        for (int x = 9; x <= 23; ++x)
        {
            const float dx = float(x - 16) / 8.0f, dy = float(y - 23) / 7.0f;
            const float d = dx * dx + dy * dy;
            if (d <= 1.0f && y >= 25)
            {
                c.Set(x, y, d < 0.35f ? turquoise : (d < 0.7f ? kGold : Shade(turquoise, 0.7f)));
            }
        }
    }
    return Finish(c, f);
}

} // namespace

void WritePortraits(Output& out)
{
    WriteImage(out, "portraits", "portrait-kv.png", Explorer());
    WriteImage(out, "portraits", "portrait-guard.png", Guard());
    WriteImage(out, "portraits", "portrait-professor.png", Professor());
    WriteImage(out, "portraits", "portrait-rival.png", Rival());
    WriteImage(out, "portraits", "portrait-keeper.png", Keeper());
}

} // namespace Tools

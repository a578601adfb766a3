// Interface pieces: the skin atlas (window, buttons, check boxes, slider and
// the HUD meter as nine-slice objects), the HUD images, the alert eyes, the
// mouse cursor and the title.
#include "tools/common/Glyphs.h"
#include "tools/make_art/Art.h"
#include "tools/make_art/Sheet.h"

namespace Tools
{
namespace
{

// These four colours tie the pieces together: changing kGold alters the window bevel, the check
// box rims, the slider knob, the coin, the relic, the arrows and the title at once.
const Rgba kOutline{22, 16, 24, 255};
const Rgba kGold{240, 196, 64, 255};
const Rgba kGoldLight{255, 236, 150, 255};
const Rgba kGoldDark{176, 120, 36, 255};

// A framed panel of 3 by 3 tiles of size t: border, inner bevel, fill.
void Panel(Canvas& c, int x, int y, int t, Rgba border, Rgba light, Rgba dark, Rgba fill)
{
    // For t = 4 the panel is 12 pixels square. Border and bevel take the outer two pixels, so they
    // fit inside the corner tiles, and the edge tiles stay uniform along the direction in which a
    // nine-slice stretches them.
    const int s = 3 * t;
    c.FillRect(x, y, s, s, fill);
    c.Rect(x, y, s, s, border);
    c.Line(x + 1, y + 1, x + s - 2, y + 1, light);
    c.Line(x + 1, y + 1, x + 1, y + s - 2, light);
    // The dark lines go last and so win the two corners shared with the light ones, top right and
    // bottom left.
    c.Line(x + 1, y + s - 2, x + s - 2, y + s - 2, dark);
    c.Line(x + s - 2, y + 1, x + s - 2, y + s - 2, dark);
}

void CheckBox(Canvas& c, int x, int y, bool checked, bool hover)
{
    const Rgba rim = hover ? kGoldLight : kGold;
    c.FillRect(x, y, 9, 9, {24, 20, 40, 255});
    c.Rect(x, y, 9, 9, kOutline);
    c.Rect(x + 1, y + 1, 7, 7, rim);
    // The tick has to follow the rim because it overlaps it: its tip at x + 7 and the lower end of
    // its shaded stroke at y + 7 both lie on the rim's square.
    if (checked)
    {
        const Rgba tick{130, 230, 120, 255};
        c.Line(x + 2, y + 4, x + 4, y + 6, tick);
        c.Line(x + 4, y + 6, x + 7, y + 2, tick);
        c.Line(x + 2, y + 5, x + 4, y + 7, Shade(tick, 0.7f));
    }
}

Canvas Skin()
{
    Canvas c(64, 48);
    // Opaque: a window laid over a menu hides it.
    const Rgba navy{28, 26, 52, 255};
    // The four panels stand 16 pixels apart and are 12 wide, which leaves 4 clear pixels between
    // neighbours.
    Panel(c, 0, 0, 4, kOutline, kGold, kGoldDark, navy);
    Panel(c, 16, 0, 4, kOutline, {150, 130, 110, 255}, {70, 56, 50, 255}, {104, 86, 72, 255});
    Panel(c, 32, 0, 4, kOutline, kGoldLight, kGold, {150, 120, 84, 255});
    // This swaps the light and dark bevel colours of the second panel, so the surface looks
    // pressed in. Change both together.
    Panel(c, 48, 0, 4, kOutline, {70, 56, 50, 255}, {150, 130, 110, 255}, {76, 62, 54, 255});
    // The boxes run unchecked, checked, then the same pair with the hover rim. A step of 10 leaves
    // one pixel between the 9 pixel boxes.
    CheckBox(c, 0, 16, false, false);
    CheckBox(c, 10, 16, true, false);
    CheckBox(c, 20, 16, false, true);
    CheckBox(c, 30, 16, true, true);
    // Slider track: rounded ends and a groove.
    c.FillRect(1, 29, 9, 4, {40, 34, 50, 255});
    // The fill reaches column 9, which belongs to the outline, so the outline must be drawn after
    // it.
    c.Rect(0, 28, 10, 6, kOutline);
    c.Line(1, 30, 8, 30, {20, 16, 24, 255});
    c.Line(1, 32, 8, 32, {90, 80, 90, 255});
    // Slider knob.
    c.FillRect(12, 26, 6, 10, kGold);
    // The knob covers rows 26 to 35 and the track rows 28 to 33, so it stands out two pixels above
    // and below.
    c.Rect(12, 26, 6, 10, kOutline);
    c.Line(13, 27, 13, 34, kGoldLight);
    c.Line(16, 27, 16, 34, kGoldDark);
    c.Line(14, 30, 15, 30, kGoldDark);
    c.Line(14, 32, 15, 32, kGoldDark);
    // HUD meter: a hot bar and its frame.
    c.FillRect(24, 28, 6, 6, {230, 70, 40, 255});
    c.Line(24, 28, 29, 28, {255, 200, 90, 255});
    c.Line(24, 29, 29, 29, {250, 140, 60, 255});
    c.Line(24, 33, 29, 33, {150, 30, 24, 255});
    // Three nested rings make a frame 3 pixels thick. In a 9 pixel square each corner tile then
    // holds the full frame, and the middle 3 by 3 tile is the opening.
    c.Rect(32, 28, 9, 9, kOutline);
    c.Rect(33, 29, 7, 7, {200, 200, 220, 255});
    c.Rect(34, 30, 5, 5, kOutline);
    c.FillRect(35, 31, 3, 3, kClear);
    c.Set(36, 32, kClear);
    // Dark translucent panel for text behind the HUD.
    Panel(c, 48, 16, 4, {10, 8, 16, 200}, {60, 56, 80, 200}, {20, 18, 30, 200}, {12, 10, 20, 170});
    return c;
}

Canvas Marker()
{
    Canvas c(5, 12);
    const Rgba ice{150, 220, 255, 255};
    c.Pattern(0, 0,
              {"#####", ".###.", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..",
               ".###.", "#####"},
              {{'#', ice}});
    return c;
}

Canvas CoinIcon()
{
    Canvas c(8, 8);
    c.FillEllipse(3, 3, 3, 3, kGold);
    c.FillEllipse(3, 3, 1, 1, kGoldDark);
    c.Set(1, 2, kGoldLight);
    c.Set(1, 3, kGoldLight);
    c.Outline(kOutline);
    return c;
}

Canvas RelicIcon()
{
    Canvas c(8, 8);
    const Rgba blue{60, 130, 230, 255};
    c.Pattern(1, 1, {".gg.", "gblg", "gbbg", ".gg."},
              {{'g', kGold}, {'b', blue}, {'l', {170, 220, 255, 255}}});
    c.FillRect(2, 2, 3, 3, blue);
    c.Set(3, 2, {170, 220, 255, 255});
    // The gold square covers pixels 1 to 5 and frames the blue stone at 2 to 4, leaving a free
    // pixel around it for the outline.
    c.Rect(1, 1, 5, 5, kGold);
    c.Outline(kOutline);
    return c;
}

// The alert eye: closed, opening, wide open, and wide open in alarm red.
Canvas Alert(int level)
{
    Canvas c(16, 16);
    const Rgba white{236, 232, 220, 255};
    const Rgba iris = level == 3 ? Rgba{230, 40, 40, 255} : Rgba{60, 120, 200, 255};
    // Levels 2 and 3 share the same wide opening; only the iris colour and the three red rays set
    // level 3 apart.
    const int open = level == 0 ? 0 : (level == 1 ? 1 : 3);
    if (open == 0)
    {
        c.Line(2, 8, 13, 8, white);
        c.Set(1, 7, white);
        c.Set(14, 7, white);
        // Three lashes, at x = 4, 7 and 10.
        for (int x = 4; x <= 11; x += 3)
        {
            c.Set(x, 9, white);
        }
    }
    else
    {
        c.FillEllipse(8, 8, 6, open, white);
        c.FillEllipse(8, 8, open >= 2 ? 2 : 1, open >= 2 ? 2 : 1, iris);
        c.Set(8, 8, kOutline);
        if (level == 3)
        {
            c.Line(2, 2, 4, 4, iris);
            c.Line(13, 2, 11, 4, iris);
            c.Line(8, 0, 8, 2, iris);
        }
    }
    c.Outline(kOutline);
    return c;
}

Canvas Cursor()
{
    // The dark edge is part of the pattern because the tip sits in the corner pixel (0, 0), where
    // an added outline would have no room.
    Canvas c(8, 8);
    c.Pattern(
        0, 0,
        {"#.......", "##......", "#w#.....", "#ww#....", "#www#...", "#ww##...", "#.##....", "........"},
        {{'#', kOutline}, {'w', {250, 250, 255, 255}}});
    return c;
}

// Level-select arrows.
Canvas Arrow(bool right)
{
    Canvas c(8, 12);
    c.Pattern(1, 1,
              {"#.....", "##....", "###...", "####..", "#####.", "####..", "###...", "##....", "#....."},
              {{'#', kGold}});
    c.Line(1, 1, 1, 9, kGoldLight);
    c.Outline(kOutline);
    // Mirroring the finished picture keeps both arrows the same shape. The highlight moves from
    // column 1 to column 6.
    return right ? c : c.MirroredX();
}

// The explorer's hat, the mark of a perfect level.
Canvas Hat()
{
    Canvas c(16, 16);
    const Palette pal = {{'h', {138, 88, 46, 255}},
                         {'H', {108, 66, 34, 255}},
                         {'b', {58, 34, 22, 255}},
                         {'l', {170, 116, 66, 255}}};
    c.Pattern(1, 4,
              {"....hhhhhh....", "...hlhhhhhh...", "...hlhhhhhh...", "...bbbbbbbb...", "HHHHHHHHHHHHHH",
               ".HHHHHHHHHHHH."},
              pal);
    c.Outline(kOutline);
    return c;
}

// "BRELLOMAR" in our glyphs at twice their size, gold with a dark rim.
Canvas Title()
{
    const std::string text = "BRELLOMAR";
    // Each letter gets 6 columns, five for the glyph and one as a gap: 9 letters make 54 by 7
    // pixels, or 108 by 14 once doubled.
    Canvas letters(static_cast<int>(text.size()) * 6, 7);
    for (size_t i = 0; i < text.size(); ++i)
    {
        letters.Pattern(static_cast<int>(i) * 6, 0, GlyphRows(text[i]), {{'#', kGold}});
    }
    Canvas big = letters.Scaled(2);
    for (int y = 0; y < big.Height(); ++y)
    {
        for (int x = 0; x < big.Width(); ++x)
        {
            // Only letter pixels are coloured, so the background stays transparent. The bands
            // follow the doubled rows: 0 to 3 light, 4 to 8 gold, 9 to 13 dark.
            if (big.Get(x, y).a != 0)
            {
                big.Set(x, y, y < 4 ? kGoldLight : (y < 9 ? kGold : kGoldDark));
            }
        }
    }
    // The extra size holds the offsets, the shadow and the rim. The shadow, placed at (3, 4), ends
    // by column 110 and row 17, one pixel short of the right and bottom edges of the 112 by 19
    // picture.
    Canvas out(big.Width() + 4, big.Height() + 5);
    Canvas shadow = big;
    shadow.Recolor({10, 6, 14, 255});
    // The shadow goes first so that the gold letters cover it.
    out.Blit(shadow, 3, 4);
    out.Blit(big, 2, 2);
    out.Outline(kOutline);
    return out;
}

} // namespace

// The skin objects' places in ui-skin.png are listed in res/README.md.
void WriteUi(Output& out)
{
    // Nothing is returned from here: main reads out.Failures() at the end and turns it into the
    // exit code.
    WriteImage(out, "ui", "ui-skin.png", Skin());
    WriteImage(out, "ui", "meter-marker.png", Marker());
    WriteImage(out, "ui", "icon-coin.png", CoinIcon());
    WriteImage(out, "ui", "icon-arti-fact.png", RelicIcon());
    // The index is both the file number and the level given to Alert, from 0 for closed to 3 for
    // alarm.
    for (int i = 0; i < 4; ++i)
    {
        WriteImage(out, "ui", "alert-" + std::to_string(i) + ".png", Alert(i));
    }
    WriteImage(out, "ui", "cursor.png", Cursor());
    WriteImage(out, "ui", "title.png", Title());
    WriteImage(out, "ui", "arrow-left.png", Arrow(false));
    WriteImage(out, "ui", "arrow-right.png", Arrow(true));
    WriteImage(out, "ui", "hat.png", Hat());
}

} // namespace Tools

// make_fonts: writes the fixed-width debug font "font3.ts" (one 8 by 8 frame
// per character code 0 to 127) and the proportional UI font "brellomar.fnt",
// both drawn from our own glyph table.
#include "tools/common/Canvas.h"
#include "tools/common/DataFiles.h"
#include "tools/common/Glyphs.h"
#include "tools/common/Output.h"
#include "tools/common/PngWriter.h"

#include <algorithm>
#include <string>

using namespace Tools;

namespace
{

const Rgba kWhite{255, 255, 255, 255};

// Columns [first, last] that a glyph sets; (5, -1) for an empty glyph.
void GlyphSpan(const std::vector<std::string>& rows, int& first, int& last)
{
    first = 5;
    last = -1;
    for (const std::string& row : rows)
    {
        for (int i = 0; i < static_cast<int>(row.size()); ++i)
        {
            if (row[i] == '#')
            {
                first = std::min(first, i);
                last = std::max(last, i);
            }
        }
    }
}

void DrawGlyph(Canvas& image, int x, int y, const std::vector<std::string>& rows)
{
    image.Pattern(x, y, rows, {{'#', kWhite}});
}

void WriteDebugFont(Output& out)
{
    // 16 columns by 8 rows of 8 by 8 cells: frame index = character code.
    Canvas image(128, 64);
    for (int code = 0; code < 128; ++code)
    {
        const int x = (code % 16) * 8, y = (code / 16) * 8;
        if (code >= 32 && code < 127)
        {
            DrawGlyph(image, x, y, GlyphRows(code));
        }
        else if (code != 0)
        {
            // Control codes and DEL: a dotted box, so stray characters show in debug text.
            for (int i = 0; i < 5; ++i)
            {
                for (int j = 0; j < 7; ++j)
                {
                    const bool edge = i == 0 || i == 4 || j == 0 || j == 6;
                    if (edge && (i + j) % 2 == 0)
                    {
                        image.Set(x + i, y + j, WithAlpha(kWhite, 160));
                    }
                }
            }
        }
    }
    out.Binary("fonts/font3.png", EncodePng(image));
    out.Text("fonts/font3.ts", TileSetText("font3.png", 8, 8));
}

void WriteUiFont(Output& out)
{
    // Glyphs 32 to 126 in 16 columns of 8 by 8 cells; each glyph's rectangle is
    // cut to the columns it uses, so the font is proportional.
    Canvas image(128, 48);
    std::string glyphs;
    for (int code = 32; code < 127; ++code)
    {
        const int cellX = ((code - 32) % 16) * 8, cellY = ((code - 32) / 16) * 8;
        const auto& rows = GlyphRows(code);
        DrawGlyph(image, cellX, cellY, rows);
        int first, last;
        GlyphSpan(rows, first, last);
        int x = cellX + first, width = last - first + 1;
        if (code == ' ')
        {
            x = cellX;
            width = 3;
        }
        const std::string codeText =
            code == ' ' ? "nbsp;" : XmlEscape(std::string(1, static_cast<char>(code)));
        glyphs += "    <glyph><code>" + codeText + "</code><x>" + std::to_string(x) + "</x><y>" +
                  std::to_string(cellY) + "</y><width>" + std::to_string(width) + "</width></glyph>\n";
    }
    out.Binary("fonts/brellomar-font.png", EncodePng(image));
    std::string fnt = "<?xml version=\"1.0\" ?>\n<font>\n";
    fnt += "  <image>brellomar-font.png</image>\n";
    fnt += "  <default-width>5</default-width>\n";
    fnt += "  <default-height>8</default-height>\n";
    fnt += "  <default-baseline>0</default-baseline>\n";
    fnt += "  <default-trailing>1</default-trailing>\n";
    fnt += "  <default-kern>0</default-kern>\n";
    // The text elements step down by the leading at each line: glyph height and a gap.
    fnt += "  <leading>10</leading>\n";
    fnt += "  <glyphs>\n" + glyphs + "  </glyphs>\n</font>\n";
    out.Text("fonts/brellomar.fnt", fnt);
}

} // namespace

int main(int argc, char** argv)
{
    Output out(argc, argv);
    WriteDebugFont(out);
    WriteUiFont(out);
    return out.Failures() == 0 ? 0 : 1;
}

// The window icon: the explorer's hatted head on a night-blue square.
#include "tools/common/BmpWriter.h"
#include "tools/make_art/Art.h"
#include "tools/make_art/Figure.h"
#include "tools/make_art/IconSet.h"

namespace Tools
{

namespace
{
// Both the canvas background and the colour handed to the BMP encoder, so the two stay the same.
const Rgba kNight{26, 22, 46, 255};
}

Canvas IconArt()
{
    const Look look = ExplorerLook();
    const Rgba night = kNight;
    Canvas c(32, 32, night);
    c.FillCircle(16, 17, 13, {44, 38, 78, 255});
    // Face.
    c.FillEllipse(16, 19, 7, 8, look.skin);
    c.FillEllipse(19, 22, 3, 4, look.skinShade);
    // Covers most of the shade ellipse before it, leaving shadow only along the lower right of the
    // face.
    c.FillEllipse(16, 20, 6, 6, look.skin);
    c.FillRect(12, 18, 2, 3, look.eye);
    c.FillRect(19, 18, 2, 3, look.eye);
    c.Line(13, 25, 19, 25, look.skinShade);
    c.Line(12, 24, 12, 24, look.skinShade);
    // Hat: crown, band and a wide brim.
    c.FillEllipse(16, 9, 8, 6, look.hatTop);
    // Squares off the lower crown so that its sides run straight down to the band.
    c.FillRect(8, 9, 17, 4, look.hatTop);
    c.Line(12, 5, 20, 5, look.hatBrim);
    c.FillRect(8, 11, 17, 2, look.hatBand);
    // Drawn after the band, because the brim overlaps its lower edge.
    c.FillEllipse(16, 14, 15, 2, look.hatBrim);
    c.Line(3, 14, 29, 14, Shade(look.hatBrim, 1.2f));
    c.Outline(look.outline);
    return c;
}

void WriteIcon(Output& out)
{
    out.Binary("images/kv-icon.bmp", EncodeBmp(IconArt(), kNight));
}

} // namespace Tools

/*
 * Turns finished canvases and frame lists into output files: a sheet becomes a PNG plus a tile set
 * text of the same name, while animations and single pictures take names that already carry their
 * extension.
 */
#include "tools/make_art/Sheet.h"

#include "tools/common/PngWriter.h"

namespace Tools
{

void Sheet::Write(Output& out, const std::string& folder, const std::string& name,
                  const std::vector<std::pair<int, std::string>>& tileAnimations) const
{
    out.Binary("images/" + folder + "/" + name + ".png", EncodePng(image_));
    // The folder is not part of this path, so sheets kept in different image folders still need
    // different names.
    out.Text("tilesets/" + name + ".ts",
             TileSetText(name + ".png", frameWidth_, frameHeight_, tileAnimations));
}

void WriteAnimation(Output& out, const std::string& folder, const std::string& name,
                    const std::string& tileSet, const std::vector<AnimFrame>& frames)
{
    out.Text("anims/" + folder + "/" + name, AnimationText(tileSet, frames));
}

std::vector<AnimFrame> Run(int first, int count, int ms)
{
    std::vector<AnimFrame> frames;
    for (int i = 0; i < count; ++i)
    {
        frames.push_back({first + i, ms});
    }
    return frames;
}

void WriteImage(Output& out, const std::string& folder, const std::string& name, const Canvas& image)
{
    out.Binary("images/" + folder + "/" + name, EncodePng(image));
}

} // namespace Tools

#pragma once

#include "tools/common/Canvas.h"
#include "tools/common/DataFiles.h"
#include "tools/common/Output.h"

#include <string>
#include <vector>

namespace Tools
{

// A texture cut into equal frames, row-major, as a tile set reads it.
class Sheet
{
public:
    Sheet(int columns, int rows, int frameWidth, int frameHeight)
        : columns_(columns), frameWidth_(frameWidth), frameHeight_(frameHeight),
          image_(columns * frameWidth, rows * frameHeight)
    {
    }

    int FrameCount() const { return columns_ * (image_.Height() / frameHeight_); }
    int FrameX(int index) const { return (index % columns_) * frameWidth_; }
    int FrameY(int index) const { return (index / columns_) * frameHeight_; }

    void Put(int index, const Canvas& frame) { image_.Copy(frame, FrameX(index), FrameY(index)); }
    Canvas Frame(int index) const
    {
        return image_.Crop(FrameX(index), FrameY(index), frameWidth_, frameHeight_);
    }
    Canvas& Image() { return image_; }

    // Writes images/<folder>/<name>.png and tilesets/<name>.ts over it.
    void Write(Output& out, const std::string& folder, const std::string& name,
               const std::vector<std::pair<int, std::string>>& tileAnimations = {}) const;

private:
    int columns_;
    int frameWidth_;
    int frameHeight_;
    Canvas image_;
};

// Writes anims/<folder>/<name> (an ".anim" over the tile set).
void WriteAnimation(Output& out, const std::string& folder, const std::string& name,
                    const std::string& tileSet, const std::vector<AnimFrame>& frames);
// Frames first, first + 1, ... count long, each lasting ms.
std::vector<AnimFrame> Run(int first, int count, int ms);
// Writes images/<folder>/<name> as a single picture.
void WriteImage(Output& out, const std::string& folder, const std::string& name, const Canvas& image);

} // namespace Tools

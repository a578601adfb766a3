#pragma once

#include "engine/core/Vector3.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tamrik
{

class Animation;
class Texture;

// Texture coordinates of one pixel rectangle: corners (left, top), (right, top),
// (right, bottom), (left, bottom); only x (u) and y (v) are used. v = 0 is the image's
// first row as loaded.
struct UvQuad
{
    Vector3 corners[4];
};

UvQuad MakeUvQuad(float x, float y, float width, float height, float textureWidth, float textureHeight);

// One texture cut into equal frames (row-major), with optional animations named for
// some tiles. Read from a ".ts" file: texture name, tile width and height (-1 for one
// frame of the whole texture), then pairs of tile index and animation file name.
class TileSet
{
public:
    // Reads a ".ts" file; the texture and animations are linked later by Resolve.
    explicit TileSet(const std::string& path);
    // One frame over the whole texture (the tile size stays -1).
    explicit TileSet(Texture* texture);
    // Only sizes and a frame count, without any texture: for code that needs the tile
    // geometry but draws nothing (and for tests). Frames cover a unit texture evenly.
    TileSet(int tileWidth, int tileHeight, int columns, int rows);
    ~TileSet();

    // Takes the texture (none is allowed), cuts the frames, then links the tile
    // animations; tile indices outside the frame range are ignored.
    void Resolve(Texture* texture, const std::function<Animation*(const std::string&)>& findAnimation);
    void BuildFrames(Texture* texture, int tileWidth, int tileHeight);

    const std::string& GetTextureName() const { return textureName_; }
    const std::map<int, std::string>& GetTileAnimationNames() const { return tileAnimationNames_; }
    Texture* GetTexture() const { return texture_; }
    unsigned GetTextureId() const;

    int GetTileWidth() const { return tileWidth_; }
    int GetTileHeight() const { return tileHeight_; }
    // A frame's size in pixels: the tile size, or the whole image's for a size of -1.
    int GetFrameWidth() const;
    int GetFrameHeight() const;
    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    int GetFrameCount() const { return frameCount_; }
    bool HasFrame(int index) const { return index >= 0 && index < frameCount_; }
    // A frame outside the range answers an empty quad (all corners at 0).
    const UvQuad& GetFrame(int index) const;

    // The animation registered for a tile, or none (also for tiles outside the range).
    Animation* GetTileAnimation(int tile) const;
    bool HasTileAnimations() const { return animatedCount_ > 0; }

private:
    TileSet(const TileSet&) = delete;
    TileSet& operator=(const TileSet&) = delete;

    std::string textureName_;
    std::map<int, std::string> tileAnimationNames_;
    std::vector<Animation*> animatedTiles_;
    int animatedCount_;
    int tileWidth_;
    int tileHeight_;
    int columns_;
    int rows_;
    int frameCount_;
    std::vector<UvQuad> frames_;
    Texture* texture_;
};

} // namespace Tamrik

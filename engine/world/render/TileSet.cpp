/*
 * Cuts a texture into a row-major list of texture-coordinate quads and links animations to single
 * tiles. A set read from a file knows only names and sizes until Resolve supplies the texture and
 * looks the animations up; the other two constructors cut their frames at once. frameCount_ always
 * equals the size of frames_, and the range checks rest on that. The texture and the animations
 * are held as plain pointers and not deleted here.
 */
#include "engine/world/render/TileSet.h"

#include "engine/world/render/Texture.h"

#include <fstream>

namespace Tamrik
{

// A 16 by 16 rectangle at (16, 0) in a 64 by 32 texture spans u 0.25 to 0.5 and v 0 to 0.5. A
// texture side of 0 would mean dividing by zero, so the quad then stays as constructed.
UvQuad MakeUvQuad(float x, float y, float width, float height, float textureWidth, float textureHeight)
{
    UvQuad quad;
    if (textureWidth == 0.0f || textureHeight == 0.0f)
    {
        return quad;
    }
    const float left = x / textureWidth;
    const float right = (x + width) / textureWidth;
    const float top = y / textureHeight;
    const float bottom = (y + height) / textureHeight;
    quad.corners[0] = Vector3(left, top);
    quad.corners[1] = Vector3(right, top);
    quad.corners[2] = Vector3(right, bottom);
    quad.corners[3] = Vector3(left, bottom);
    return quad;
}

TileSet::TileSet(const std::string& path)
    : animatedCount_(0), tileWidth_(0), tileHeight_(0), columns_(0), rows_(0), frameCount_(0),
      texture_(nullptr)
{
    std::ifstream in(path.c_str());
    if (!in)
    {
        return;
    }
    in >> textureName_ >> tileWidth_ >> tileHeight_;
    if (!in)
    {
        return;
    }
    int tile = 0;
    std::string animation;
    // Pairs up to the end; a pair cut short or a tile index that is no number ends the list.
    while (in >> tile >> animation)
    {
        tileAnimationNames_[tile] = animation;
    }
}

TileSet::TileSet(Texture* texture)
    : animatedCount_(0), tileWidth_(-1), tileHeight_(-1), columns_(0), rows_(0), frameCount_(0),
      texture_(nullptr)
{
    BuildFrames(texture, -1, -1);
}

TileSet::TileSet(int tileWidth, int tileHeight, int columns, int rows)
    : animatedCount_(0), tileWidth_(tileWidth), tileHeight_(tileHeight), columns_(0), rows_(0),
      frameCount_(0), texture_(nullptr)
{
    if (columns <= 0 || rows <= 0)
    {
        return;
    }
    columns_ = columns;
    rows_ = rows;
    frameCount_ = columns * rows;
    frames_.resize(frameCount_);
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
        {
            // Each tile counts as one unit of a columns by rows texture: in a 4 by 2 set, frame 5
            // is column 1, row 1, so u runs from 0.25 to 0.5 and v from 0.5 to 1.
            frames_[r * columns + c] = MakeUvQuad(static_cast<float>(c), static_cast<float>(r), 1.0f, 1.0f,
                                                  static_cast<float>(columns), static_cast<float>(rows));
        }
    }
    animatedTiles_.assign(frameCount_, nullptr);
}

TileSet::~TileSet() = default;

unsigned TileSet::GetTextureId() const
{
    return texture_ != nullptr ? texture_->GetId() : 0u;
}

int TileSet::GetFrameWidth() const
{
    // One size of -1 is enough to mean the whole image, as in BuildFrames; other sizes below 1
    // count as 0.
    if (tileWidth_ == -1 || tileHeight_ == -1)
    {
        return texture_ != nullptr ? texture_->GetWidth() : 0;
    }
    return tileWidth_ > 0 ? tileWidth_ : 0;
}

int TileSet::GetFrameHeight() const
{
    if (tileWidth_ == -1 || tileHeight_ == -1)
    {
        return texture_ != nullptr ? texture_->GetHeight() : 0;
    }
    return tileHeight_ > 0 ? tileHeight_ : 0;
}

void TileSet::BuildFrames(Texture* texture, int tileWidth, int tileHeight)
{
    texture_ = texture;
    tileWidth_ = tileWidth;
    tileHeight_ = tileHeight;
    frames_.clear();
    columns_ = 0;
    rows_ = 0;
    frameCount_ = 0;
    // This frame exists even without a texture, since its coordinates need no image size.
    if (tileWidth == -1 || tileHeight == -1)
    {
        columns_ = 1;
        rows_ = 1;
        frameCount_ = 1;
        UvQuad whole;
        whole.corners[0] = Vector3(0.0f, 0.0f);
        whole.corners[1] = Vector3(1.0f, 0.0f);
        whole.corners[2] = Vector3(1.0f, 1.0f);
        whole.corners[3] = Vector3(0.0f, 1.0f);
        frames_.push_back(whole);
        return;
    }
    // A zero or negative tile size, or no image, cuts no frames at all.
    if (tileWidth <= 0 || tileHeight <= 0 || texture == nullptr || texture->GetWidth() <= 0 ||
        texture->GetHeight() <= 0)
    {
        return;
    }
    const int width = texture->GetWidth();
    const int height = texture->GetHeight();
    // Whole tiles only: an image 100 pixels wide with 32 pixel tiles gives 3 columns and leaves 4
    // pixels out.
    columns_ = width / tileWidth;
    rows_ = height / tileHeight;
    frameCount_ = columns_ * rows_;
    frames_.resize(frameCount_);
    for (int r = 0; r < rows_; ++r)
    {
        for (int c = 0; c < columns_; ++c)
        {
            frames_[r * columns_ + c] =
                MakeUvQuad(static_cast<float>(c * tileWidth), static_cast<float>(r * tileHeight),
                           static_cast<float>(tileWidth), static_cast<float>(tileHeight),
                           static_cast<float>(width), static_cast<float>(height));
        }
    }
}

void TileSet::Resolve(Texture* texture, const std::function<Animation*(const std::string&)>& findAnimation)
{
    // Frames come first: frameCount_ sizes the animation list and bounds the tile indices below.
    BuildFrames(texture, tileWidth_, tileHeight_);
    animatedTiles_.assign(frameCount_, nullptr);
    animatedCount_ = 0;
    for (const auto& entry : tileAnimationNames_)
    {
        if (entry.first < 0 || entry.first >= frameCount_ || !findAnimation)
        {
            continue;
        }
        animatedTiles_[entry.first] = findAnimation(entry.second);
        // A name that finds nothing is not counted, so HasTileAnimations stays false when no
        // lookup succeeds.
        if (animatedTiles_[entry.first] != nullptr)
        {
            ++animatedCount_;
        }
    }
}

const UvQuad& TileSet::GetFrame(int index) const
{
    // Static, so the returned reference stays valid; one into frames_ lasts only until BuildFrames
    // runs again.
    static const UvQuad empty;
    if (!HasFrame(index))
    {
        return empty;
    }
    return frames_[index];
}

Animation* TileSet::GetTileAnimation(int tile) const
{
    if (tile < 0 || tile >= static_cast<int>(animatedTiles_.size()))
    {
        return nullptr;
    }
    return animatedTiles_[tile];
}

} // namespace Tamrik

/*
 * Draws a tile layer from vertex arrays with four vertices per cell. The constructor sizes the
 * arrays and lays out the quads, Update only advances the clock, and Draw picks the cells in view,
 * refreshes them and submits them. What each cell currently shows is remembered, so texture
 * coordinates are rewritten only when its frame changes. The layer's tiles are read afresh at each
 * draw, so edits to them appear without any notice.
 */
#include "engine/world/render/RenderableTileMap.h"

#include "engine/world/render/Animation.h"
#include "engine/world/render/GlDevice.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/tiles/TileLayer.h"

#include <climits>
#include <cmath>

namespace Tamrik
{

namespace
{

// Marks in shown_ that are no frame: kUnset is a full-size quad whose texture coordinates are
// still to be written, kHidden a quad collapsed to a point.
const int kUnset = INT_MIN;
const int kHidden = INT_MIN + 1;

// floor(value), clamped to [low, high] in float first so no conversion is undefined.
int ClampedFloor(float value, int low, int high)
{
    // Only NaN differs from itself; it would slip past both range checks below. Otherwise, with
    // limits 0 and 9, -2.5 gives 0, 3.7 gives 3 and 12 gives 9.
    if (!(value == value))
    {
        return low;
    }
    value = std::floor(value);
    if (value < static_cast<float>(low))
    {
        return low;
    }
    if (value > static_cast<float>(high))
    {
        return high;
    }
    return static_cast<int>(value);
}

} // namespace

RenderableTileMap::RenderableTileMap(TileLayer* layer, TileSet* tileSet)
    : layer_(layer), tileSet_(tileSet), clock_(0.0f), columns_(0), rows_(0), left_(0.0f), top_(0.0f),
      tileWidth_(0.0f), tileHeight_(0.0f)
{
    // Every early return leaves columns_ and rows_ at 0, which Draw takes as nothing to draw.
    if (layer_ == nullptr || layer_->width <= 0 || layer_->height <= 0)
    {
        return;
    }
    // Widened before multiplying: 70000 by 70000 cells would overflow an int.
    const long long cells = static_cast<long long>(layer_->width) * layer_->height;
    if (cells > kMaxCells || static_cast<long long>(layer_->tiles.size()) < cells)
    {
        return;
    }
    columns_ = layer_->width;
    rows_ = layer_->height;
    const int tw = tileSet_ != nullptr ? tileSet_->GetFrameWidth() : layer_->tileWidth;
    const int th = tileSet_ != nullptr ? tileSet_->GetFrameHeight() : layer_->tileHeight;
    tileWidth_ = static_cast<float>(tw);
    tileHeight_ = static_cast<float>(th);
    // Centred on the origin.
    left_ = layer_->origin.x - tileWidth_ * static_cast<float>(columns_) * 0.5f;
    // Six rows of height 16 around an origin y of 0 start at -48.
    top_ = layer_->origin.y - tileHeight_ * static_cast<float>(rows_) * 0.5f;

    const size_t count = static_cast<size_t>(cells);
    // Per cell, 8 floats are four corners of x and y, and 16 are four corners of RGBA.
    positions_.resize(count * 8);
    texCoords_.assign(count * 8, 0.0f);
    colors_.assign(count * 16, 1.0f);
    shown_.assign(count, kUnset);
    for (size_t i = 0; i < count; ++i)
    {
        SetQuad(static_cast<int>(i), true);
    }
}

RenderableTileMap::~RenderableTileMap() = default;

void RenderableTileMap::SetQuad(int index, bool visible)
{
    // Cells run row by row: with 10 columns, index 13 is column 3 of row 1.
    const int column = index % columns_;
    const int row = index / columns_;
    const float x0 = left_ + static_cast<float>(column) * tileWidth_;
    const float x1 = left_ + static_cast<float>(column + 1) * tileWidth_;
    const float y0 = top_ + static_cast<float>(row) * tileHeight_;
    const float y1 = top_ + static_cast<float>(row + 1) * tileHeight_;
    float* p = &positions_[static_cast<size_t>(index) * 8];
    if (!visible)
    {
        // A tile with no frame to show collapses to a point, so it covers nothing.
        for (int k = 0; k < 4; ++k)
        {
            p[2 * k] = x0;
            p[2 * k + 1] = y1;
        }
        return;
    }
    // Lower left, lower right, upper right, upper left (y grows downwards).
    p[0] = x0;
    p[1] = y1;
    p[2] = x1;
    p[3] = y1;
    p[4] = x1;
    p[5] = y0;
    p[6] = x0;
    p[7] = y0;
}

// Works from the layer and the clock, not from shown_, so it also answers for cells that Draw has
// not refreshed because they were out of view. An index outside the layer gives 0.
int RenderableTileMap::ShownTile(int index) const
{
    if (layer_ == nullptr || index < 0 || index >= static_cast<int>(layer_->tiles.size()))
    {
        return 0;
    }
    int value = layer_->tiles[index];
    if (tileSet_ != nullptr)
    {
        if (Animation* animation = tileSet_->GetTileAnimation(value))
        {
            value = animation->GetFrame(clock_);
        }
    }
    return value;
}

// Needs a layer, a tile set and an index within the layer's tiles; none is checked here. Draw
// returns early without a tile set or cells, and cells exist only if the constructor accepted the
// layer.
void RenderableTileMap::RefreshTile(int index)
{
    int value = layer_->tiles[index];
    if (Animation* animation = tileSet_->GetTileAnimation(value))
    {
        value = animation->GetFrame(clock_);
    }
    int& shown = shown_[index];
    if (!tileSet_->HasFrame(value))
    {
        if (shown != kHidden)
        {
            SetQuad(index, false);
            shown = kHidden;
        }
        return;
    }
    if (shown == value)
    {
        return;
    }
    // A hidden quad needs its corners back first; the texture coordinates are then written below
    // as for any changed frame.
    if (shown == kHidden)
    {
        SetQuad(index, true);
    }
    const UvQuad& frame = tileSet_->GetFrame(value);
    float* t = &texCoords_[static_cast<size_t>(index) * 8];
    // Texture corners 3, 2, 1, 0 on lower left, lower right, upper right, upper left.
    for (int k = 0; k < 4; ++k)
    {
        t[2 * k] = frame.corners[3 - k].x;
        t[2 * k + 1] = frame.corners[3 - k].y;
    }
    shown = value;
}

void RenderableTileMap::Update(float dt)
{
    // Frames are computed from the total time, not stepped, so cells that were out of view show
    // the right frame as soon as they are refreshed.
    clock_ += dt;
}

void RenderableTileMap::SetTileSet(TileSet* tileSet)
{
    if (tileSet == nullptr || tileSet == tileSet_)
    {
        return;
    }
    tileSet_ = tileSet;
    for (int& shown : shown_)
    {
        // Hidden cells keep their mark. As kUnset they would skip the step in RefreshTile that
        // restores the corners, and stay collapsed even if the new tile set has the frame.
        if (shown != kHidden)
        {
            shown = kUnset;
        }
    }
}

void RenderableTileMap::Draw()
{
    Graphics* graphics = Graphics::GetInstance();
    if (graphics == nullptr || tileSet_ == nullptr || columns_ == 0 || rows_ == 0)
    {
        return;
    }
    graphics->SetDrawColor(tint_[0], tint_[1], tint_[2], 1.0f);
    graphics->BindTexture(tileSet_->GetTexture());
    graphics->BindProgram(nullptr);

    int c0 = 0;
    int c1 = columns_ - 1;
    int r0 = 0;
    int r1 = rows_ - 1;
    float viewLeft = 0.0f;
    float viewTop = 0.0f;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    if (IsWorldSpace() && tileWidth_ > 0.0f && tileHeight_ > 0.0f &&
        graphics->GetWorldView(viewLeft, viewTop, viewWidth, viewHeight))
    {
        // Only what the camera shows is touched and drawn; the picture is the same.
        const float fc0 = (viewLeft - left_) / tileWidth_;
        const float fc1 = (viewLeft + viewWidth - left_) / tileWidth_;
        const float fr0 = (viewTop - top_) / tileHeight_;
        const float fr1 = (viewTop + viewHeight - top_) / tileHeight_;
        // Tested before clamping, which would otherwise turn a map wholly out of view into its
        // nearest edge row or column.
        if (fc1 < 0.0f || fr1 < 0.0f || fc0 >= static_cast<float>(columns_) ||
            fr0 >= static_cast<float>(rows_))
        {
            return;
        }
        // With left_ at -160, tiles 32 wide, and a view from 0 to 100, the bounds 5 and 8.125
        // select columns 5 to 8.
        c0 = ClampedFloor(fc0, 0, columns_ - 1);
        c1 = ClampedFloor(fc1, 0, columns_ - 1);
        r0 = ClampedFloor(fr0, 0, rows_ - 1);
        r1 = ClampedFloor(fr1, 0, rows_ - 1);
    }

    for (int r = r0; r <= r1; ++r)
    {
        const int rowStart = r * columns_;
        for (int c = c0; c <= c1; ++c)
        {
            RefreshTile(rowStart + c);
        }
    }

    GlDevice& device = GlDevice::Current();
    // Full-width rows lie next to each other in the arrays, so one range covers them: rows 2 to 4
    // of 10 columns start at vertex 80 and take 120.
    if (c0 == 0 && c1 == columns_ - 1)
    {
        device.DrawQuadArrays(positions_.data(), texCoords_.data(), colors_.data(), r0 * columns_ * 4,
                              (r1 - r0 + 1) * columns_ * 4);
        return;
    }
    firsts_.clear();
    counts_.clear();
    // Every row at the first draw: a camera that later shows more rows adds none.
    firsts_.reserve(static_cast<size_t>(rows_));
    counts_.reserve(static_cast<size_t>(rows_));
    for (int r = r0; r <= r1; ++r)
    {
        // One range per row, skipping the cells on either side: columns 5 to 8 of row 2, with 10
        // columns, start at vertex 100 and take 16.
        firsts_.push_back((r * columns_ + c0) * 4);
        counts_.push_back((c1 - c0 + 1) * 4);
    }
    device.DrawQuadArrayRanges(positions_.data(), texCoords_.data(), colors_.data(), firsts_.data(),
                               counts_.data(), static_cast<int>(firsts_.size()));
}

} // namespace Tamrik

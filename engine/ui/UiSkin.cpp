/*
 * Reads skins from XML and draws tiles, three-part bars and nine-part frames from them. A skin
 * maps type names to objects of nine tiles, and callers pass such an object to a draw function.
 * Pieces go through DrawCut, which trims them to the screen, and on to DrawSkinPiece, which issues
 * the quad; the squeezed end of a bar goes there directly. The texture comes from the factory's
 * current skin and not from the object, so the skin that owns the object must be current while
 * drawing.
 */
#include "engine/ui/UiSkin.h"

#include "engine/core/Numbers.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/Vector3.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"

#include <algorithm>
#include <cstdint>

namespace Tamrik
{

namespace SkinPosition
{

int FromWord(const std::string& word)
{
    // The index of a word is its position number and the index into SkinObject::tiles, so this
    // order must agree with the SkinPosition constants. It runs row by row from the top left: "mr"
    // gives 5. The match is exact, and an unknown word gives -1.
    static const char* const kWords[Count] = {"tl", "tc", "tr", "ml", "mc", "mr", "bl", "bc", "br"};
    for (int i = 0; i < Count; ++i)
    {
        if (word == kWords[i])
        {
            return i;
        }
    }
    return -1;
}

} // namespace SkinPosition

Skin::Skin() = default;

Skin::Skin(const std::string& name)
{
    // An empty name, a file that is not found and one that does not load all leave the skin
    // without image and objects; the result of ReadPath is not passed on.
    if (name.empty())
    {
        return;
    }
    const std::string path = FindFile(name);
    if (!path.empty())
    {
        ReadPath(path);
    }
}

Skin::~Skin() = default;

bool Skin::ReadPath(const std::string& path)
{
    XmlFile xml(false, path);
    if (!xml.IsLoaded())
    {
        return false;
    }
    Serialize(xml.CreateReader());
    return true;
}

namespace
{

// A skin image is at most this many pixels a side (the largest picture the game loads):
// no tile can show more, and tiles kept within it keep every sum of them in range.
const int kMaxSkinSide = 8192;

int ClampSkinValue(int value)
{
    // Both signs are kept, so 9000 becomes 8192 and -9000 becomes -8192. A tile with a negative or
    // zero size is stored as well, but DrawCut finds nothing to draw for it.
    return ClampToInt(value, -kMaxSkinSide, kMaxSkinSide);
}

void ReadTiles(SerializerBase* serializer, SkinObject& object)
{
    if (!serializer->Enter("tiles"))
    {
        return;
    }
    if (serializer->Enter("tile"))
    {
        // One record for the whole object: a value a tile leaves out is the one read for
        // the tile before it.
        SkinTile record;
        do
        {
            std::string word;
            if (!serializer->Enter("position"))
            {
                // In a do-while loop, continue jumps to the condition, so Next still moves on to
                // the following tile. The record is untouched here: the skipped tile's other
                // values are not inherited.
                continue; // a tile without a place is not stored anywhere
            }
            serializer->SerializeString(word);
            serializer->Leave();
            SerializeField(serializer, "x", record.x);
            SerializeField(serializer, "y", record.y);
            SerializeField(serializer, "width", record.width);
            SerializeField(serializer, "height", record.height);
            const int position = SkinPosition::FromWord(word);
            // A tile with an unknown position word is not stored, yet its values were already read
            // into the record and carry over to the next tile.
            if (position >= 0)
            {
                record.position = position;
                // The stored copy is clamped while the record keeps the values as read. If a first
                // tile gives width 16 and the second leaves it out, the second gets 16 too. When a
                // position appears twice, the later tile replaces the earlier one.
                object.tiles[position] = record;
                SkinTile& tile = object.tiles[position];
                tile.x = ClampSkinValue(tile.x);
                tile.y = ClampSkinValue(tile.y);
                tile.width = ClampSkinValue(tile.width);
                tile.height = ClampSkinValue(tile.height);
            }
        } while (serializer->Next());
        serializer->Leave();
    }
    serializer->Leave();
}

} // namespace

void Skin::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    if (serializer->Enter("image"))
    {
        serializer->SerializeString(imageName_);
        serializer->Leave();
        // The texture is fetched only when the file has an "image" entry; otherwise image_ keeps
        // its former value and CurrentImage decides at draw time whether it can be used.
        image_ = RenderResources::GetTexture(imageName_);
    }
    if (!serializer->Enter("objects"))
    {
        return;
    }
    if (serializer->Enter("object"))
    {
        do
        {
            std::unique_ptr<SkinObject> object(new SkinObject());
            SerializeField(serializer, "type", object->type);
            ReadTiles(serializer, *object);
            // The key is copied out first, so it does not depend on an object that is being moved
            // away in the same call. A later object of the same type is destroyed when emplace
            // refuses it.
            const std::string type = object->type;
            objects_.emplace(type, std::move(object)); // the first of a name stays
        } while (serializer->Next());
        serializer->Leave();
    }
    serializer->Leave();
}

const SkinObject* Skin::FindObject(const std::string& type) const
{
    auto it = objects_.find(type);
    // The skin keeps ownership, so the pointer is good only as long as the skin lives. Null for an
    // unknown type is fine for the slice functions, which then draw nothing.
    return it == objects_.end() ? nullptr : it->second.get();
}

namespace
{

// The current skin's image when it can be drawn from, else null.
Texture* CurrentImage()
{
    Skin* skin = UiFactory::GetInstance().GetCurrentSkin();
    if (skin == nullptr || Graphics::GetInstance() == nullptr)
    {
        return nullptr;
    }
    Texture* image = skin->GetImage();
    // An image without size is turned away because DrawSkinPiece works out texture coordinates
    // from the width and height.
    if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0)
    {
        return nullptr;
    }
    return image;
}

// What a draw can show: the content area, in content pixels. Pieces outside it are left
// out, so a frame of any size costs no more than the screen holds.
struct Area
{
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

Area Visible()
{
    // Without a Graphics instance the area stays empty, so DrawCut rejects whatever it is given.
    Area area;
    if (Graphics* graphics = Graphics::GetInstance())
    {
        area.right = std::max(graphics->GetDisplayLayout().contentWidth, 0);
        area.bottom = std::max(graphics->GetDisplayLayout().contentHeight, 0);
    }
    return area;
}

// The repeats i in [0, count) whose span [start + i * step, + step) meets [low, high).
struct Repeats
{
    int64_t first = 0;
    int64_t last = 0; // one past
};

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Plain integer division rounds towards zero, which is wrong for a start right of the low
    // edge. This rounds down: -5 by 4 gives -((5 + 3) / 4) = -2. The divisor must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    // The counterpart that rounds up: 5 by 4 gives 8 / 4 = 2, and -5 by 4 gives -(5 / 4) = -1. The
    // divisor must be positive here too.
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

Repeats VisibleRepeats(int64_t start, int64_t step, int64_t count, int64_t low, int64_t high)
{
    Repeats r;
    if (step <= 0 || count <= 0 || high <= low)
    {
        return r;
    }
    // With start -40, step 16, count 10 and the range 0 to 100, first is 40 / 16 rounded down, 2
    // (it spans -8 to 8), and last is 140 / 16 rounded up, 9, so repeats 2 to 8 are drawn. When
    // nothing meets the range, last is not above first and the callers' loops do not run.
    r.first = std::max<int64_t>(0, FloorDiv(low - start, step));
    r.last = std::min<int64_t>(count, std::max<int64_t>(r.first, CeilDiv(high - start, step)));
    return r;
}

// The piece at (x, y), width by height, from (sourceX, sourceY), cut to clip and to what
// is visible; the part cut from the left or top moves the source as well.
void DrawCut(int64_t x, int64_t y, int64_t width, int64_t height, int64_t sourceX, int64_t sourceY,
             const Area& clip)
{
    const Area seen = Visible();
    // The piece, the clip and the screen are intersected. A piece at x = -10, 32 wide, with source
    // x 64 and the screen starting at 0, becomes 22 wide at 0 and reads from 74, so the picture
    // stays in place instead of sliding.
    const int64_t left = std::max({x, clip.left, seen.left});
    const int64_t top = std::max({y, clip.top, seen.top});
    const int64_t right = std::min({x + width, clip.right, seen.right});
    const int64_t bottom = std::min({y + height, clip.bottom, seen.bottom});
    if (right <= left || bottom <= top)
    {
        return;
    }
    // After the cut the rectangle lies inside the content area, so narrowing to int is sound. The
    // same size serves as source and target, which means no scaling.
    const int w = static_cast<int>(right - left);
    const int h = static_cast<int>(bottom - top);
    DrawSkinPiece(static_cast<int>(left), static_cast<int>(top), w, h, static_cast<int>(sourceX + (left - x)),
                  static_cast<int>(sourceY + (top - y)), w, h);
}

Area NoClip()
{
    Area all;
    // Limits so far out that the minimum and maximum in DrawCut pick the piece's or the screen's
    // edge instead. The cut to the visible area still applies.
    all.left = all.top = INT64_MIN / 4;
    all.right = all.bottom = INT64_MAX / 4;
    return all;
}

void DrawTileClipped(const SkinTile& tile, int64_t x, int64_t y, int64_t width, int64_t height, const Area& clip)
{
    // The size is passed apart from the tile so that a caller can show just the left or top part
    // of it.
    DrawCut(x, y, width, height, tile.x, tile.y, clip);
}

void DrawTileAt(const SkinTile& tile, int64_t x, int64_t y, int64_t width, int64_t height)
{
    DrawCut(x, y, width, height, tile.x, tile.y, NoClip());
}

} // namespace

// Width and height are the source size, drawWidth and drawHeight the size on screen; where they
// differ the picture is scaled. Nothing is cut to the screen here, so callers do that first.
void DrawSkinPiece(int x, int y, int width, int height, int sourceX, int sourceY, int drawWidth,
                   int drawHeight)
{
    Texture* image = CurrentImage();
    if (image == nullptr || width <= 0 || height <= 0 || drawWidth <= 0 || drawHeight <= 0)
    {
        return;
    }
    Graphics* graphics = Graphics::GetInstance();
    graphics->BindTexture(image);
    const UvQuad uv =
        MakeUvQuad(static_cast<float>(sourceX), static_cast<float>(sourceY), static_cast<float>(width),
                   static_cast<float>(height), static_cast<float>(image->GetWidth()),
                   static_cast<float>(image->GetHeight()));
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    // The sum is made in float, so a large x cannot overflow an int.
    const float right = left + static_cast<float>(drawWidth);
    const float bottom = top + static_cast<float>(drawHeight);
    const Vector3 quad[4] = {
        Vector3(left, bottom),
        Vector3(right, bottom),
        Vector3(right, top),
        Vector3(left, top),
    };
    graphics->DrawQuadUV(uv, quad);
}

// Cuts one unscaled piece to the caller's clip as well as to the screen. The int parameters stand
// in an unusual order, height before y and sourceY before sourceX, and the compiler will not
// notice a swap.
void DrawClippedQuad(int x, int height, const SkinClip& clip, int y, int width, int sourceY, int sourceX)
{
    Area area;
    area.left = clip.left;
    area.top = clip.top;
    area.right = clip.right;
    area.bottom = clip.bottom;
    DrawCut(x, y, width, height, sourceX, sourceY, area);
}

// Draws the centre tile once at its own size. Here, as in the slice functions, y comes before x.
void DrawSkinTile(const SkinObject* object, int y, int x)
{
    if (object == nullptr)
    {
        return;
    }
    const SkinTile& mc = object->Centre();
    DrawTileAt(mc, x, y, mc.width, mc.height);
}

void DrawSkinThreeSlice(const SkinObject* object, int y, int x, int width)
{
    if (object == nullptr)
    {
        return;
    }
    const SkinTile& ml = object->Tile(SkinPosition::MiddleLeft);
    const SkinTile& mc = object->Tile(SkinPosition::Centre);
    const SkinTile& mr = object->Tile(SkinPosition::MiddleRight);
    // The end pieces are drawn before the room between them is checked, so a bar too narrow for a
    // middle still shows both, overlapping if need be.
    DrawTileAt(ml, x, y, ml.width, ml.height);
    DrawTileAt(mr, int64_t(x) + width - mr.width, y, mr.width, mr.height);
    // For width 100, ends of 10 and a middle tile of 32, inner is 80: two whole tiles and a rest
    // of 16. The rest starts at x + 74 and ends at x + 90, where the right end begins.
    const int64_t inner = int64_t(width) - mr.width - ml.width;
    if (mc.width <= 0 || inner <= 0)
    {
        return;
    }
    const int64_t left = int64_t(x) + ml.width;
    const int64_t count = inner / mc.width;
    const Area seen = Visible();
    const Repeats shown = VisibleRepeats(left, mc.width, count, seen.left, seen.right);
    for (int64_t i = shown.first; i < shown.last; ++i)
    {
        DrawTileAt(mc, left + i * mc.width, y, mc.width, mc.height);
    }
    const int64_t rest = inner % mc.width;
    const int64_t at = left + count * mc.width;
    // DrawSkinPiece does not cut, so the screen test is made here. It also keeps the position
    // close enough to the screen to fit an int.
    if (rest >= 1 && at < seen.right && at + rest > seen.left)
    {
        // The whole tile, squeezed into what is left.
        DrawSkinPiece(static_cast<int>(at), y, mc.width, mc.height, mc.x, mc.y, static_cast<int>(rest), mc.height);
    }
}

void DrawSkinNineSlice(const SkinObject* object, int y, int x, int width, int height)
{
    if (object == nullptr)
    {
        return;
    }
    const SkinTile& tl = object->Tile(SkinPosition::TopLeft);
    const SkinTile& tc = object->Tile(SkinPosition::TopCentre);
    const SkinTile& tr = object->Tile(SkinPosition::TopRight);
    const SkinTile& ml = object->Tile(SkinPosition::MiddleLeft);
    const SkinTile& mc = object->Tile(SkinPosition::Centre);
    const SkinTile& mr = object->Tile(SkinPosition::MiddleRight);
    const SkinTile& bl = object->Tile(SkinPosition::BottomLeft);
    const SkinTile& bc = object->Tile(SkinPosition::BottomCentre);
    const SkinTile& br = object->Tile(SkinPosition::BottomRight);
    // In 64 bits: a rectangle may reach to the largest int.
    const int64_t x0 = x;
    const int64_t y0 = y;
    const int64_t right = x0 + width;
    const int64_t bottom = y0 + height;
    Area clip;
    clip.left = x0;
    clip.top = y0;
    clip.right = right;
    clip.bottom = bottom;

    // Corners are aligned to their own corner of the frame and cut to it, so in a frame smaller
    // than its corners they do not stick out.
    DrawTileClipped(tl, x0, y0, tl.width, tl.height, clip);
    DrawTileClipped(tr, right - tr.width, y0, tr.width, tr.height, clip);
    DrawTileClipped(bl, x0, bottom - bl.height, bl.width, bl.height, clip);
    DrawTileClipped(br, right - br.width, bottom - br.height, br.width, br.height, clip);

    // Repeats come from the centre tile's size; a centre without size repeats nothing.
    const int64_t iw = int64_t(width) - br.width - tl.width;
    const int64_t ih = int64_t(height) - br.height - tl.height;
    const int64_t columns = (mc.width > 0 && iw > 0) ? iw / mc.width : 0;
    const int64_t rows = (mc.height > 0 && ih > 0) ? ih / mc.height : 0;
    const int64_t left = x0 + tl.width;
    const int64_t top = y0 + tl.height;
    // Only the repeats that meet the screen are drawn: the rest could not be seen.
    const Area seen = Visible();
    const Repeats centreColumns = VisibleRepeats(left, mc.width, columns, seen.left, seen.right);
    const Repeats centreRows = VisibleRepeats(top, mc.height, rows, seen.top, seen.bottom);

    for (int64_t r = centreRows.first; r < centreRows.last; ++r)
    {
        for (int64_t c = centreColumns.first; c < centreColumns.last; ++c)
        {
            DrawTileAt(mc, left + c * mc.width, top + r * mc.height, mc.width, mc.height);
        }
    }
    // Edges share the centre's repeat count but step by their own size, so the visible range is
    // worked out anew for each edge tile. To fill the span, the top and bottom tiles need the
    // centre's width and the side tiles its height.
    const Repeats topColumns = VisibleRepeats(left, tc.width, columns, seen.left, seen.right);
    for (int64_t c = topColumns.first; c < topColumns.last; ++c)
    {
        DrawTileClipped(tc, left + c * tc.width, y0, tc.width, tc.height, clip);
    }
    const Repeats bottomColumns = VisibleRepeats(left, bc.width, columns, seen.left, seen.right);
    for (int64_t c = bottomColumns.first; c < bottomColumns.last; ++c)
    {
        DrawTileClipped(bc, left + c * bc.width, bottom - bc.height, bc.width, bc.height, clip);
    }
    const Repeats leftRows = VisibleRepeats(top, ml.height, rows, seen.top, seen.bottom);
    for (int64_t r = leftRows.first; r < leftRows.last; ++r)
    {
        DrawTileClipped(ml, x0, top + r * ml.height, ml.width, ml.height, clip);
    }
    const Repeats rightRows = VisibleRepeats(top, mr.height, rows, seen.top, seen.bottom);
    for (int64_t r = rightRows.first; r < rightRows.last; ++r)
    {
        DrawTileClipped(mr, right - mr.width, top + r * mr.height, mr.width, mr.height, clip);
    }

    const int64_t rw = (mc.width > 0 && iw > 0) ? iw % mc.width : 0;
    const int64_t rh = (mc.height > 0 && ih > 0) ? ih % mc.height : 0;
    // The share of a centre tile that is left over, applied to the edge tiles as well. A rest of
    // 16 from a centre of 32 gives 0.5, so an edge tile 21 wide shows 10 pixels, the fraction
    // being dropped.
    const double f = rw > 0 ? static_cast<double>(rw) / static_cast<double>(mc.width) : 0.0;
    const double g = rh > 0 ? static_cast<double>(rh) / static_cast<double>(mc.height) : 0.0;
    // Remainders are cut from their tiles (their left or top part shows), never squeezed.
    if (rw > 0)
    {
        DrawTileClipped(tc, left + columns * tc.width, y0, static_cast<int64_t>(f * tc.width), tc.height, clip);
        DrawTileClipped(bc, left + columns * bc.width, bottom - bc.height, static_cast<int64_t>(f * bc.width),
                        bc.height, clip);
        // The partial column at the right runs along the full rows only; the partial row below
        // does the same for the full columns.
        for (int64_t r = centreRows.first; r < centreRows.last; ++r)
        {
            DrawTileAt(mc, left + columns * mc.width, top + r * mc.height, static_cast<int64_t>(f * mc.width),
                       mc.height);
        }
    }
    if (rh > 0)
    {
        DrawTileClipped(ml, x0, top + rows * ml.height, ml.width, static_cast<int64_t>(g * ml.height), clip);
        DrawTileClipped(mr, right - mr.width, top + rows * mr.height, mr.width,
                        static_cast<int64_t>(g * mr.height), clip);
        for (int64_t c = centreColumns.first; c < centreColumns.last; ++c)
        {
            DrawTileAt(mc, left + c * mc.width, top + rows * mc.height, mc.width,
                       static_cast<int64_t>(g * mc.height));
        }
    }
    // The spot where partial column and partial row meet belongs to neither loop above, so it is
    // filled separately, cut in both directions.
    if (rw > 0 && rh > 0)
    {
        DrawTileAt(mc, left + columns * mc.width, top + rows * mc.height, static_cast<int64_t>(f * mc.width),
                   static_cast<int64_t>(g * mc.height));
    }
}

} // namespace Tamrik

#include "engine/ui/UiSkin.h"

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

namespace Tamrik
{

namespace SkinPosition
{

int FromWord(const std::string& word)
{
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
                continue; // a tile without a place is not stored anywhere
            }
            serializer->SerializeString(word);
            serializer->Leave();
            SerializeField(serializer, "x", record.x);
            SerializeField(serializer, "y", record.y);
            SerializeField(serializer, "width", record.width);
            SerializeField(serializer, "height", record.height);
            const int position = SkinPosition::FromWord(word);
            if (position >= 0)
            {
                record.position = position;
                object.tiles[position] = record;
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
    if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0)
    {
        return nullptr;
    }
    return image;
}

void DrawTileClipped(const SkinTile& tile, int x, int y, int width, int height, const SkinClip& clip)
{
    DrawClippedQuad(x, height, clip, y, width, tile.y, tile.x);
}

void DrawTileAt(const SkinTile& tile, int x, int y, int width, int height)
{
    DrawSkinPiece(x, y, width, height, tile.x, tile.y, width, height);
}

} // namespace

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
    const float right = static_cast<float>(x + drawWidth);
    const float bottom = static_cast<float>(y + drawHeight);
    const Vector3 quad[4] = {
        Vector3(left, bottom),
        Vector3(right, bottom),
        Vector3(right, top),
        Vector3(left, top),
    };
    graphics->DrawQuadUV(uv, quad);
}

void DrawClippedQuad(int x, int height, const SkinClip& clip, int y, int width, int sourceY, int sourceX)
{
    int left = x;
    int top = y;
    int right = x + width;
    int bottom = y + height;
    if (left < clip.left)
    {
        sourceX += clip.left - left;
        left = clip.left;
    }
    if (right > clip.right)
    {
        right = clip.right;
    }
    if (top < clip.top)
    {
        sourceY += clip.top - top;
        top = clip.top;
    }
    if (bottom > clip.bottom)
    {
        bottom = clip.bottom;
    }
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0)
    {
        return;
    }
    DrawSkinPiece(left, top, w, h, sourceX, sourceY, w, h);
}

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
    DrawTileAt(ml, x, y, ml.width, ml.height);
    DrawTileAt(mr, x + width - mr.width, y, mr.width, mr.height);
    const int inner = width - mr.width - ml.width;
    if (mc.width <= 0 || inner <= 0)
    {
        return;
    }
    const int count = inner / mc.width;
    for (int i = 0; i < count; ++i)
    {
        DrawTileAt(mc, x + ml.width + i * mc.width, y, mc.width, mc.height);
    }
    const int rest = inner % mc.width;
    if (rest >= 1)
    {
        // The whole tile, squeezed into what is left.
        DrawSkinPiece(x + ml.width + count * mc.width, y, mc.width, mc.height, mc.x, mc.y, rest, mc.height);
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
    SkinClip clip;
    clip.left = x;
    clip.top = y;
    clip.right = x + width;
    clip.bottom = y + height;

    DrawTileClipped(tl, x, y, tl.width, tl.height, clip);
    DrawTileClipped(tr, x + width - tr.width, y, tr.width, tr.height, clip);
    DrawTileClipped(bl, x, y + height - bl.height, bl.width, bl.height, clip);
    DrawTileClipped(br, x + width - br.width, y + height - br.height, br.width, br.height, clip);

    // Repeats come from the centre tile's size; a centre without size repeats nothing.
    const int iw = width - br.width - tl.width;
    const int ih = height - br.height - tl.height;
    const int columns = (mc.width > 0 && iw > 0) ? iw / mc.width : 0;
    const int rows = (mc.height > 0 && ih > 0) ? ih / mc.height : 0;
    const int left = x + tl.width;
    const int top = y + tl.height;

    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
        {
            DrawTileAt(mc, left + c * mc.width, top + r * mc.height, mc.width, mc.height);
        }
    }
    for (int c = 0; c < columns; ++c)
    {
        DrawTileClipped(tc, left + c * tc.width, y, tc.width, tc.height, clip);
        DrawTileClipped(bc, left + c * bc.width, y + height - bc.height, bc.width, bc.height, clip);
    }
    for (int r = 0; r < rows; ++r)
    {
        DrawTileClipped(ml, x, top + r * ml.height, ml.width, ml.height, clip);
        DrawTileClipped(mr, x + width - mr.width, top + r * mr.height, mr.width, mr.height, clip);
    }

    const int rw = (mc.width > 0 && iw > 0) ? iw % mc.width : 0;
    const int rh = (mc.height > 0 && ih > 0) ? ih % mc.height : 0;
    const float f = rw > 0 ? static_cast<float>(rw) / static_cast<float>(mc.width) : 0.0f;
    const float g = rh > 0 ? static_cast<float>(rh) / static_cast<float>(mc.height) : 0.0f;
    // Remainders are cut from their tiles (their left or top part shows), never squeezed.
    if (rw > 0)
    {
        DrawTileClipped(tc, left + columns * tc.width, y, static_cast<int>(f * tc.width), tc.height, clip);
        DrawTileClipped(bc, left + columns * bc.width, y + height - bc.height, static_cast<int>(f * bc.width),
                        bc.height, clip);
        for (int r = 0; r < rows; ++r)
        {
            DrawTileAt(mc, left + columns * mc.width, top + r * mc.height, static_cast<int>(f * mc.width),
                       mc.height);
        }
    }
    if (rh > 0)
    {
        DrawTileClipped(ml, x, top + rows * ml.height, ml.width, static_cast<int>(g * ml.height), clip);
        DrawTileClipped(mr, x + width - mr.width, top + rows * mr.height, mr.width,
                        static_cast<int>(g * mr.height), clip);
        for (int c = 0; c < columns; ++c)
        {
            DrawTileAt(mc, left + c * mc.width, top + rows * mc.height, mc.width,
                       static_cast<int>(g * mc.height));
        }
    }
    if (rw > 0 && rh > 0)
    {
        DrawTileAt(mc, left + columns * mc.width, top + rows * mc.height, static_cast<int>(f * mc.width),
                   static_cast<int>(g * mc.height));
    }
}

} // namespace Tamrik

#pragma once

#include <map>
#include <memory>
#include <string>

namespace Tamrik
{

class SerializerBase;
class Texture;

// Tile positions of a skin object, by their file words.
namespace SkinPosition
{
enum Value : int
{
    TopLeft = 0,      // "tl"
    TopCentre = 1,    // "tc"
    TopRight = 2,     // "tr"
    MiddleLeft = 3,   // "ml"
    Centre = 4,       // "mc"
    MiddleRight = 5,  // "mr"
    BottomLeft = 6,   // "bl"
    BottomCentre = 7, // "bc"
    BottomRight = 8,  // "br"
    Count = 9,
};
// The index of a position word, or -1 for any other word.
int FromWord(const std::string& word);
} // namespace SkinPosition

// One piece of the skin image, in pixels (x, y its top-left corner). A slot that no tile
// named keeps position -1 and a zero size.
struct SkinTile
{
    int position = -1;
    int y = 0;
    int x = 0;
    int width = 0;
    int height = 0;
};

// Up to nine tiles (corners, edges, centre) that frames, buttons and check boxes are
// drawn from.
struct SkinObject
{
    std::string type;
    SkinTile tiles[SkinPosition::Count];

    const SkinTile& Tile(int position) const { return tiles[position]; }
    const SkinTile& Centre() const { return tiles[SkinPosition::Centre]; }
};

// One ".skn" file: an image and its named skin objects. Owned by the element factory.
class Skin
{
public:
    Skin();
    // Finds the file by leaf name under res and reads it; a missing or broken file gives
    // a skin without image and without objects.
    explicit Skin(const std::string& name);
    ~Skin();

    bool ReadPath(const std::string& path);
    // "image", then "objects" > "object"... with "type" and "tiles" > "tile"...; readers only.
    void Serialize(SerializerBase* serializer);

    // Null for an unknown type.
    const SkinObject* FindObject(const std::string& type) const;

    // The resource manager's texture of the file's image name, or null.
    Texture* GetImage() const { return image_; }
    void SetImage(Texture* image) { image_ = image; }
    const std::string& GetImageName() const { return imageName_; }
    size_t GetObjectCount() const { return objects_.size(); }

private:
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    Texture* image_ = nullptr;
    std::string imageName_;
    std::map<std::string, std::unique_ptr<SkinObject>> objects_;
};

// Drawing helpers for elements, in content pixels, with the element factory's current
// skin's image (bound through the graphics texture cache) and the current graphics
// colour. Each draws nothing when handed no object, when there is no current skin image
// or no graphics system. Tiles are copied pixel for pixel.

// The object's centre tile at (x, y), at its own size.
void DrawSkinTile(const SkinObject* object, int y, int x);
// A horizontal bar from the middle row: "ml", repeated "mc", "mr"; a last partial centre
// tile is squeezed into the remaining width.
void DrawSkinThreeSlice(const SkinObject* object, int y, int x, int width);
// A frame filling (x, y, width, height): corners and edges clipped to the rectangle,
// centre tiles repeated, remainders cut (never squeezed).
void DrawSkinNineSlice(const SkinObject* object, int y, int x, int width, int height);
// A width by height piece of the skin image from (sourceX, sourceY) drawn at (x, y),
// clipped to clip: the part left of or above it is cut from destination and source alike,
// the part right of or below it from the size. Clip is {left, top, right, bottom}.
struct SkinClip
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
void DrawClippedQuad(int x, int height, const SkinClip& clip, int y, int width, int sourceY, int sourceX);
// The same piece unclipped, drawn at drawWidth by drawHeight (equal to the piece's size
// except for the three-slice's squeezed last tile).
void DrawSkinPiece(int x, int y, int width, int height, int sourceX, int sourceY, int drawWidth,
                   int drawHeight);

} // namespace Tamrik

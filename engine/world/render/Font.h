#pragma once

#include <memory>
#include <string>

namespace Tamrik
{

class SerializerBase;
class Texture;

// One character's rectangle in the font image and its spacing, in pixels.
struct Glyph
{
    int code = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int baseline = 0; // added to the pen's y (y grows downwards)
    int trailing = 0; // space after the glyph
    int kern = 0;     // added to the pen's x before drawing

    // A font keeps each value within +-8192 when it reads it, so this never overflows.
    int Advance() const { return kern + width + trailing; }
};

// Alignment 0 left, 1 right, 2 centre (anything else draws as left); maxCount 0 means the
// whole text; a clip rectangle of all zeroes means no clipping.
struct TextDrawOptions
{
    int alignment = 0;
    int maxCount = 0;
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = 0;
    int clipBottom = 0;
};

// A proportional bitmap font read from an XML ".fnt" file: one image with every glyph,
// per-glyph spacing. Sizes, offsets and spacing read from the file are kept within +-8192
// (the largest picture the game loads). Codes 32 to 127 have glyphs of their own; every other character is
// measured and drawn as a space, or skipped when the font has no space either.
class Font
{
public:
    static const int kSlots = 256;

    Font();
    // Finds the ".fnt" file by leaf name under res and reads it.
    explicit Font(const std::string& name);
    ~Font();

    bool ReadFile(const std::string& name);
    bool ReadPath(const std::string& path);
    // Reading only; a writing serializer leaves the font as it is. The texture is looked
    // up by the image name in the resource manager of this run.
    void ReadXml(SerializerBase* serializer);

    // At most 2^30 either way, however long the text.
    int GetTextWidth(const char* text, int maxCount = 0) const;
    int GetTextWidth(const std::string& text, int maxCount = 0) const;
    // How many characters fit in pixelWidth (a character counts when its visible part
    // fits); at least 1.
    int GetCharIndexAt(const char* text, int pixelWidth) const;
    int GetCharIndexAt(const std::string& text, int pixelWidth) const;
    // (x, y) is the pen's start, left and top. Draws with Graphics' current colour and
    // program; draws nothing without a texture.
    void DrawText(int x, int y, const char* text, const TextDrawOptions& options = TextDrawOptions()) const;
    void DrawText(int x, int y, const std::string& text,
                  const TextDrawOptions& options = TextDrawOptions()) const;

    // The glyph in a slot, or none.
    const Glyph* GetGlyph(int code) const;
    // The glyph a character is measured and drawn with, or none when it is skipped.
    const Glyph* ChooseGlyph(unsigned char character) const;

    const std::string& GetImage() const { return image_; }
    Texture* GetTexture() const { return texture_; }
    void SetTexture(Texture* texture) { texture_ = texture; }
    int GetLeading() const { return leading_; }
    // The glyph height a font gives when a glyph names none (the UI centres text by it).
    int GetDefaultHeight() const { return defaultHeight_; }

private:
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::string image_;
    Texture* texture_;
    int defaultWidth_;
    int defaultHeight_;
    int defaultBaseline_;
    int defaultTrailing_;
    int defaultKern_;
    int leading_;
    std::unique_ptr<Glyph> glyphs_[kSlots];
};

} // namespace Tamrik

/*
 * Loads a bitmap font from XML and measures and draws text with it. ReadFile, ReadPath and ReadXml
 * form one chain that fills the defaults, the glyph slots and the texture pointer. Measuring and
 * drawing both pick glyphs through ChooseGlyph and move the pen by Glyph::Advance(), which keeps a
 * measured width in step with what is drawn. Values are limited as they are read, and sums run in
 * 64 bits, so long texts or extreme positions do not overflow. The texture is only referred to;
 * the glyphs are owned by their slots.
 */
#include "engine/world/render/Font.h"

#include "engine/core/Numbers.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Texture.h"
#include "engine/world/render/TileSet.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace Tamrik
{

namespace
{

// No glyph can be larger than the largest picture the game loads, nor move the pen
// further: values kept within it keep every sum over a text in range.
const int kMaxGlyphValue = 8192;

// An absent element leaves the value untouched, which is how a glyph keeps the font's defaults. A
// value that is read gets limited: 10000 becomes 8192.
void ReadInt(SerializerBase* serializer, const char* name, int& value)
{
    if (serializer->Enter(name))
    {
        serializer->SerializeInt(value);
        serializer->Leave();
        value = std::max(-kMaxGlyphValue, std::min(value, kMaxGlyphValue));
    }
}

// A text wider than this shows no more than one of this width; widths kept within it
// leave room to add them to positions and other widths.
const int kMaxTextWidth = 1 << 30;

int ToTextWidth(int64_t value)
{
    return ClampToInt(value, -kMaxTextWidth, kMaxTextWidth);
}

// True means the element was there, even if its text is empty, so a caller that needs text must
// check for that too.
bool ReadString(SerializerBase* serializer, const char* name, std::string& value)
{
    if (!serializer->Enter(name))
    {
        return false;
    }
    serializer->SerializeString(value);
    serializer->Leave();
    return true;
}

} // namespace

Font::Font()
    : texture_(nullptr), defaultWidth_(0), defaultHeight_(0), defaultBaseline_(0), defaultTrailing_(0),
      defaultKern_(0), leading_(0)
{
}

Font::Font(const std::string& name) : Font()
{
    ReadFile(name);
}

Font::~Font() = default;

bool Font::ReadFile(const std::string& name)
{
    const std::string path = FindFile(name);
    if (path.empty())
    {
        return false;
    }
    return ReadPath(path);
}

bool Font::ReadPath(const std::string& path)
{
    XmlFile file(false, path);
    if (!file.IsLoaded())
    {
        return false;
    }
    ReadXml(file.CreateReader());
    // Success means the XML was loaded; the texture may still be null, and then DrawText draws
    // nothing.
    return true;
}

void Font::ReadXml(SerializerBase* serializer)
{
    if (serializer == nullptr || !serializer->IsReading())
    {
        return;
    }
    // The defaults must be read before the glyphs, which copy them, and the image name before the
    // texture lookup at the end.
    ReadString(serializer, "image", image_);
    ReadInt(serializer, "default-width", defaultWidth_);
    ReadInt(serializer, "default-height", defaultHeight_);
    ReadInt(serializer, "default-baseline", defaultBaseline_);
    ReadInt(serializer, "default-trailing", defaultTrailing_);
    ReadInt(serializer, "default-kern", defaultKern_);
    ReadInt(serializer, "leading", leading_);

    if (serializer->Enter("glyphs"))
    {
        if (serializer->Enter("glyph"))
        {
            do
            {
                std::string code;
                if (!ReadString(serializer, "code", code) || code.empty())
                {
                    // In a do-while, continue jumps to the condition, so Next() still moves on to
                    // the following glyph.
                    continue; // a glyph without a code has no slot
                }
                // Only the first byte counts: "A" gives slot 65. The name "nbsp;" stands for the
                // space in slot 32.
                const int slot = code == "nbsp;" ? 32 : static_cast<unsigned char>(code[0]);
                if (slot >= 128)
                {
                    continue; // only codes below 128 are ever drawn with a glyph of their own
                }
                std::unique_ptr<Glyph> glyph(new Glyph());
                glyph->code = slot;
                // Start from the font's defaults; the reads below replace just the values this
                // glyph names. x and y have no font default and stay 0 when absent.
                glyph->width = defaultWidth_;
                glyph->height = defaultHeight_;
                glyph->baseline = defaultBaseline_;
                glyph->trailing = defaultTrailing_;
                glyph->kern = defaultKern_;
                ReadInt(serializer, "x", glyph->x);
                ReadInt(serializer, "y", glyph->y);
                ReadInt(serializer, "width", glyph->width);
                ReadInt(serializer, "height", glyph->height);
                ReadInt(serializer, "baseline", glyph->baseline);
                ReadInt(serializer, "kern", glyph->kern);
                ReadInt(serializer, "trailing", glyph->trailing);
                // A repeated code replaces the earlier glyph and frees it, so pointers from
                // GetGlyph or ChooseGlyph do not outlive another read of the font.
                glyphs_[slot] = std::move(glyph);
            } while (serializer->Next());
            serializer->Leave();
        }
        serializer->Leave();
    }

    texture_ = RenderResources::GetTexture(image_);
}

const Glyph* Font::GetGlyph(int code) const
{
    return code >= 0 && code < kSlots ? glyphs_[code].get() : nullptr;
}

const Glyph* Font::ChooseGlyph(unsigned char character) const
{
    // Works on single bytes: a UTF-8 character of two bytes, both above 127, takes the width of
    // two spaces. A code from 32 to 127 without a glyph also falls back to the space, which may
    // itself be null.
    if (character >= 32 && character <= 127 && glyphs_[character])
    {
        return glyphs_[character].get();
    }
    return glyphs_[32].get();
}

int Font::GetTextWidth(const char* text, int maxCount) const
{
    if (text == nullptr)
    {
        return 0;
    }
    int64_t width = 0;
    int taken = 0;
    const Glyph* last = nullptr;
    for (const char* p = text; *p != '\0'; ++p)
    {
        // Only characters that have a glyph count towards the limit here. Zero or a negative
        // maxCount means no limit.
        if (maxCount > 0 && taken >= maxCount)
        {
            break;
        }
        const Glyph* glyph = ChooseGlyph(static_cast<unsigned char>(*p));
        if (glyph == nullptr)
        {
            continue;
        }
        width += glyph->Advance();
        last = glyph;
        ++taken;
    }
    if (last != nullptr)
    {
        // The gap after the last glyph is not part of the visible text. Two glyphs of width 5,
        // trailing 1 and kern 0 give 6 + 6 - 1 = 11.
        width -= last->trailing;
    }
    return ToTextWidth(width);
}

int Font::GetTextWidth(const std::string& text, int maxCount) const
{
    return GetTextWidth(text.c_str(), maxCount);
}

int Font::GetCharIndexAt(const char* text, int pixelWidth) const
{
    if (text == nullptr || *text == '\0')
    {
        // Null and empty text also give 1, in keeping with the minimum at the end.
        return 1;
    }
    int64_t sum = 0;
    int taken = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        const Glyph* glyph = ChooseGlyph(static_cast<unsigned char>(*p));
        if (glyph == nullptr)
        {
            continue;
        }
        sum += glyph->Advance();
        if (sum > pixelWidth)
        {
            // The character that crosses the limit still counts if just its trailing gap sticks
            // out. With two glyphs of width 5 and trailing 1, a pixelWidth of 11 gives 2 (12 - 1
            // fits), while 10 gives 1.
            if (pixelWidth >= sum - glyph->trailing)
            {
                ++taken;
            }
            break;
        }
        // Stop before the counter would overflow on an enormous text.
        if (taken == INT_MAX)
        {
            break;
        }
        ++taken;
    }
    return taken > 0 ? taken : 1;
}

int Font::GetCharIndexAt(const std::string& text, int pixelWidth) const
{
    return GetCharIndexAt(text.c_str(), pixelWidth);
}

void Font::DrawText(int x0, int y0, const char* text, const TextDrawOptions& options) const
{
    Graphics* graphics = Graphics::GetInstance();
    if (graphics == nullptr || text == nullptr || texture_ == nullptr || texture_->GetWidth() <= 0 ||
        texture_->GetHeight() <= 0)
    {
        return;
    }
    // One bind serves the whole text, since every glyph lies in the same image.
    graphics->BindTexture(texture_);

    // The pen in 64 bits: positions near the int limits (from damaged scenes) plus a long
    // text's advances stay exact.
    int64_t x = x0;
    const int64_t y = y0;
    const int length = static_cast<int>(std::min<size_t>(std::strlen(text), INT_MAX));
    const int count = options.maxCount != 0 ? options.maxCount : length;
    if (options.alignment == 2)
    {
        // Centring moves the pen back by half the width, rounded towards zero: a width of 11 moves
        // it 5. Right alignment moves it by the full width, so x0 becomes the right edge.
        x -= GetTextWidth(text, count) / 2;
    }
    else if (options.alignment == 1)
    {
        x -= GetTextWidth(text, count);
    }

    const bool clipping =
        options.clipLeft != 0 || options.clipTop != 0 || options.clipRight != 0 || options.clipBottom != 0;
    // An axis whose two edges are equal is left unclipped. Left and right both 0 with top 10 and
    // bottom 50 clips only vertically.
    const bool clipX = clipping && options.clipLeft != options.clipRight;
    const bool clipY = clipping && options.clipTop != options.clipBottom;
    const float textureWidth = static_cast<float>(texture_->GetWidth());
    const float textureHeight = static_cast<float>(texture_->GetHeight());

    int examined = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (options.maxCount > 0 && examined >= options.maxCount)
        {
            break;
        }
        // Counted before the glyph is chosen, so a skipped character uses up maxCount as well.
        ++examined;
        const Glyph* glyph = ChooseGlyph(static_cast<unsigned char>(*p));
        if (glyph == nullptr)
        {
            continue;
        }
        int64_t left = x + glyph->kern;
        int64_t top = y + glyph->baseline;
        int64_t right = left + glyph->width;
        int64_t bottom = top + glyph->height;
        int64_t sourceX = glyph->x;
        int64_t sourceY = glyph->y;
        if (clipX)
        {
            // Cutting the left edge must move the source by the same amount, or the picture would
            // slide inside the glyph. With left 8, width 10 and clipLeft 10, the source moves 2,
            // right stays 18 and 8 pixels remain.
            if (left < options.clipLeft)
            {
                sourceX += options.clipLeft - left;
                left = options.clipLeft;
            }
            // A cut on the right leaves the source start alone; the smaller width computed below
            // shortens the source rectangle too.
            if (right > options.clipRight)
            {
                right = options.clipRight;
            }
        }
        if (clipY)
        {
            if (top < options.clipTop)
            {
                sourceY += options.clipTop - top;
                top = options.clipTop;
            }
            if (bottom > options.clipBottom)
            {
                bottom = options.clipBottom;
            }
        }
        const int64_t width = right - left;
        const int64_t height = bottom - top;
        // A glyph wholly outside the clip ends up with a zero or negative size. It is not drawn,
        // yet the pen still advances past it.
        if (width > 0 && height > 0)
        {
            const UvQuad uv = MakeUvQuad(static_cast<float>(sourceX), static_cast<float>(sourceY),
                                         static_cast<float>(width), static_cast<float>(height), textureWidth,
                                         textureHeight);
            // Corners run bottom left, bottom right, top right, top left; y grows downwards, so
            // bottom is the larger value.
            const Vector3 quad[4] = {
                Vector3(static_cast<float>(left), static_cast<float>(bottom)),
                Vector3(static_cast<float>(right), static_cast<float>(bottom)),
                Vector3(static_cast<float>(right), static_cast<float>(top)),
                Vector3(static_cast<float>(left), static_cast<float>(top)),
            };
            graphics->DrawQuadUV(uv, quad);
        }
        x += glyph->Advance();
    }
}

void Font::DrawText(int x, int y, const std::string& text, const TextDrawOptions& options) const
{
    DrawText(x, y, text.c_str(), options);
}

} // namespace Tamrik

// The texture path on arbitrary bytes: the file as a texture loads it (read, decoded by its
// content whatever its name, uploaded to a device that records nothing), and the decoder
// alone must agree with it.

#include "engine/world/render/GlDevice.h"
#include "engine/world/render/ImageFile.h"
#include "engine/world/render/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Tamrik::NullGlDevice device;
    static const bool installed = (Tamrik::GlDevice::Install(&device), true);
    (void)installed;
    FuzzSupport::WriteFile("res/images/input.png", data, size);

    Tamrik::PngImage image;
    std::string reason;
    const bool decoded = Tamrik::DecodeImageFile(data, size, &image, &reason);
    if (!decoded && reason.empty())
    {
        std::abort(); // a refusal always says why
    }
    if (decoded && (image.width <= 0 || image.height <= 0 || image.width > Tamrik::MaxPngSide ||
                    image.height > Tamrik::MaxPngSide || image.channels < 1 || image.channels > 4 ||
                    image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * image.channels))
    {
        std::abort(); // a decoded image must be whole
    }

    Tamrik::Texture texture(FuzzSupport::WorkFolder() + "/res/images/input.png");
    if ((texture.GetPixels() != nullptr) != decoded || texture.GetWidth() != image.width ||
        texture.GetHeight() != image.height)
    {
        std::abort();
    }
    return 0;
}

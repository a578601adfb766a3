#include "engine/world/render/Texture.h"

#include "engine/world/render/GlDevice.h"
#include "engine/world/render/PngImage.h"

#include <SOIL/SOIL.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>

namespace Tamrik
{

namespace
{

// Far beyond any image a texture can hold.
constexpr std::size_t MaxImageFileBytes = 64u * 1024u * 1024u;

bool ReadImageFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > MaxImageFileBytes)
    {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

// PNGs go to libpng and nowhere else: a damaged one is refused, never handed on. Other
// formats SOIL knows (the images tests and tools make) are still read by SOIL.
bool DecodeImage(const std::vector<unsigned char>& bytes, PngImage* image)
{
    if (HasPngSignature(bytes.data(), bytes.size()))
    {
        return DecodePng(bytes.data(), bytes.size(), image);
    }
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
    {
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = SOIL_load_image_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                                        &height, &channels, SOIL_LOAD_AUTO);
    if (pixels == nullptr || width <= 0 || height <= 0 || channels < 1 || channels > 4)
    {
        SOIL_free_image_data(pixels);
        return false;
    }
    image->width = width;
    image->height = height;
    image->channels = channels;
    image->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * channels);
    SOIL_free_image_data(pixels);
    return true;
}

} // namespace

Texture::Texture(const std::string& path)
    : width_(0), height_(0), channels_(0), id_(0), path_(path)
{
    Load();
}

Texture::~Texture()
{
    Release();
}

void Texture::Release()
{
    if (id_ != 0)
    {
        GlDevice::Current().DeleteTexture(id_);
    }
    pixels_ = std::vector<unsigned char>();
}

bool Texture::Load()
{
    pixels_ = std::vector<unsigned char>();
    PngImage image;
    std::vector<unsigned char> bytes;
    if (!ReadImageFile(path_, bytes) || !DecodeImage(bytes, &image))
    {
        // Each failure replaces the log, so it names the latest one.
        std::ofstream log("ErrorLog.txt", std::ios::out | std::ios::trunc);
        log << "Texture::Load(): Failed to open image: " << path_ << "\n";
        width_ = 0;
        height_ = 0;
        channels_ = 0;
        // Uploading null pixels would hand GL garbage; the texture simply stays empty.
        return true;
    }
    width_ = image.width;
    height_ = image.height;
    channels_ = image.channels;
    pixels_ = std::move(image.pixels);

    GlDevice& device = GlDevice::Current();
    if (id_ != 0)
    {
        device.UploadTexture(pixels_.data(), width_, height_, channels_, id_);
    }
    else
    {
        id_ = device.UploadTexture(pixels_.data(), width_, height_, channels_, 0);
    }
    if (id_ != 0)
    {
        device.SetTextureSampling(id_);
    }
    return true;
}

} // namespace Tamrik

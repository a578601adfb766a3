/*
 * Turns an image file into pixels in memory and a GL texture. Load reads the file under a size
 * cap, decodes it, then uploads it through the current GlDevice; a failure in either of the first
 * two steps reports a reason, empties the image and skips the upload.
 */
#include "engine/world/render/Texture.h"

#include "engine/platform/RefusedFile.h"
#include "engine/world/render/GlDevice.h"
#include "engine/world/render/ImageFile.h"

#include <sys/stat.h>

#include <fstream>

namespace Tamrik
{

namespace
{

// Far beyond any image a texture can hold.
constexpr std::size_t MaxImageFileBytes = 64u * 1024u * 1024u;

// Fills reason only when it answers false. An empty file passes and is left to the decoder.
bool ReadImageFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* reason)
{
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
    {
        *reason = "cannot be opened";
        return false;
    }
    if (!S_ISREG(info.st_mode))
    {
        *reason = "not a regular file";
        return false;
    }
    // Checked before the buffer is sized, so a huge file costs no memory; exactly 64 MB still
    // passes.
    if (static_cast<unsigned long long>(info.st_size) > MaxImageFileBytes)
    {
        *reason = "larger than 64 MB";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        *reason = "cannot be opened";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The file may have shrunk since stat, so only the bytes really read are kept.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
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
    std::string reason;
    // Decoding runs only after a successful read, so reason comes from the step that failed.
    if (!ReadImageFile(path_, bytes, &reason) || !DecodeImageFile(bytes.data(), bytes.size(), &image, &reason))
    {
        Platform::ReportRefusedFile(path_, "image not loaded: " + reason);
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
    // Passing the existing id keeps the name, so copies of it, such as a sprite's textureId_,
    // still match; 0 asks for a new one.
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

#include "engine/world/render/Texture.h"

#include "engine/world/render/GlDevice.h"

#include <SOIL/SOIL.h>

#include <fstream>

namespace Tamrik
{

Texture::Texture(const std::string& path)
    : width_(0), height_(0), channels_(0), id_(0), pixels_(nullptr), path_(path)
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
    if (pixels_ != nullptr)
    {
        SOIL_free_image_data(pixels_);
        pixels_ = nullptr;
    }
}

bool Texture::Load()
{
    if (pixels_ != nullptr)
    {
        SOIL_free_image_data(pixels_);
        pixels_ = nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    pixels_ = SOIL_load_image(path_.c_str(), &width, &height, &channels, SOIL_LOAD_AUTO);
    if (pixels_ == nullptr)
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
    width_ = width;
    height_ = height;
    channels_ = channels;

    GlDevice& device = GlDevice::Current();
    if (id_ != 0)
    {
        device.UploadTexture(pixels_, width_, height_, channels_, id_);
    }
    else
    {
        id_ = device.UploadTexture(pixels_, width_, height_, channels_, 0);
    }
    if (id_ != 0)
    {
        device.SetTextureSampling(id_);
    }
    return true;
}

} // namespace Tamrik

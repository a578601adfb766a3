#pragma once

#include <string>
#include <vector>

namespace Tamrik
{

// One image file (PNG, BMP or plain TGA; see ImageFile.h) uploaded as a GL texture. The
// decoded pixels are kept so the texture can be uploaded again after the GL context was
// recreated.
class Texture
{
public:
    explicit Texture(const std::string& path);
    ~Texture();

    // Decodes the file again and uploads it, keeping the GL name once there is one. An image
    // that fails to decode is logged to the error log, named on stderr once with the reason,
    // and leaves no upload behind.
    bool Load();
    // Deletes the GL texture and frees the pixels (before a reload after a lost device).
    void Release();

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetChannels() const { return channels_; }
    unsigned GetId() const { return id_; }
    // Rows top first, channels bytes per pixel; null when nothing was decoded.
    const unsigned char* GetPixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    const std::string& GetPath() const { return path_; }

private:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width_;
    int height_;
    int channels_;
    unsigned id_;
    std::vector<unsigned char> pixels_;
    std::string path_;
};

} // namespace Tamrik

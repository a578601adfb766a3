#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools
{

// Appends little- or big-endian values to a byte buffer, for the file writers.
class ByteWriter
{
public:
    std::vector<uint8_t>& Bytes() { return bytes_; }
    size_t Size() const { return bytes_.size(); }

    void U8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    void U32Big(uint32_t v)
    {
        U8(v >> 24);
        U8(v >> 16);
        U8(v >> 8);
        U8(v);
    }
    // A text in a fixed-size field, cut or padded with the fill byte.
    void Fixed(const std::string& text, size_t size, uint8_t fill = 0)
    {
        for (size_t i = 0; i < size; ++i)
        {
            U8(i < text.size() ? static_cast<uint8_t>(text[i]) : fill);
        }
    }
    void Append(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    void Patch32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
        {
            bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace Tools

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tools
{

// Checksums of the PNG and zlib containers.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size);

// A zlib stream of one deflate block with the fixed Huffman codes and greedy
// LZ77 matching. Our own encoder, so the bytes never depend on a library version.
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data);

} // namespace Tools

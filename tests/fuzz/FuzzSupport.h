#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace FuzzSupport
{

// A fresh folder of this process (in /dev/shm, else /tmp), made the working directory
// with an empty "res" inside on the first call; removed at exit. Loaders that only read
// files get their input written below it. Paths handed to the harness (corpus, seeds,
// artifact prefix) must therefore be absolute.
const std::string& WorkFolder();

// Replaces the file (relative to the work folder) with the bytes; parent folders are made.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);
void WriteFile(const std::string& path, const std::string& text);

// Copies a shipped file (relative to the repository's res) to a path below the work folder.
void CopyFromRes(const std::string& resPath, const std::string& path);

// Fills every binding table and the UI and game builders once, as the program does.
void BuildBindingsOnce();

} // namespace FuzzSupport

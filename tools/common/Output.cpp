/*
 * Turns relative paths into files under one root, with Text passing its bytes to Binary so that
 * folder creation, messages and the failure count live in one place.
 */
#include "tools/common/Output.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#ifndef BRELLOMAR_SOURCE_DIR
#define BRELLOMAR_SOURCE_DIR "."
#endif

namespace Tools
{

Output::Output(int argc, char** argv)
{
    root_ = argc > 1 ? argv[1] : std::string(BRELLOMAR_SOURCE_DIR) + "/res";
}

std::string Output::SourceFolder(const std::string& name)
{
    return std::string(BRELLOMAR_SOURCE_DIR) + "/" + name;
}

std::string Output::Path(const std::string& relative) const
{
    return root_ + "/" + relative;
}

bool Output::Binary(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path path(Path(relative));
    std::error_code ec;
    // The error code keeps this from throwing; if the folder could not be made, opening the file
    // fails and the check below reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
    {
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (!file)
    {
        std::cerr << "cannot write " << path.string() << "\n";
        ++failures_;
        return false;
    }
    std::cout << relative << " (" << bytes.size() << " bytes)\n";
    return true;
}

bool Output::Text(const std::string& relative, const std::string& text)
{
    // Binary mode keeps each \n a single byte, on Windows too.
    return Binary(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace Tools

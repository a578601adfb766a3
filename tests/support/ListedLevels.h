#pragma once

// A check that walks every level runs as one test per level, so that no test grows with
// the campaign and ctest spreads the levels over the cores:
//
//   class EachLevel : public LevelData, public ::testing::WithParamInterface<std::string> {};
//   TEST_P(EachLevel, Something) { PlayLevel(GetParam()); ... }
//   INSTANTIATE_TEST_SUITE_P(LevelData, EachLevel, ::testing::ValuesIn(TestSupport::ListedLevels()),
//                            TestSupport::LevelTestName);
//
// gives LevelData/EachLevel.Something/level_1 and so on. The list is read when the tests
// are registered (ctest lists them from the repository root, or BRELLOMAR_SOURCE_DIR).
#include "game/flow/GameSystem.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace TestSupport
{

// What stands in for the list when it cannot be read: its one test fails, naming it,
// instead of every per-level test vanishing without a word.
inline const char* NoLevelList()
{
    return "no-level-list";
}

// The levels of the shipped level list, in their order.
inline std::vector<std::string> ListedLevels()
{
    const char* source = std::getenv("BRELLOMAR_SOURCE_DIR");
    const std::string root = source != nullptr && source[0] != '\0' ? std::string(source) + "/" : std::string();
    std::vector<std::string> levels = Morv::GameSystem::ReadLevelListFile(root + Morv::GameSystem::kLevelListPath);
    if (levels.empty())
    {
        levels.push_back(NoLevelList());
    }
    return levels;
}

// A test's name for a level: the file name without ".map", other characters than
// letters and digits made underscores ("level-1.map" is level_1).
inline std::string LevelTestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    const std::string::size_type dot = name.rfind(".map");
    if (dot != std::string::npos && dot + 4 == name.size())
    {
        name.resize(dot);
    }
    for (char& c : name)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)))
        {
            c = '_';
        }
    }
    return name.empty() ? "level" + std::to_string(info.index) : name;
}

} // namespace TestSupport

// make_levels: writes the level files (text tile maps) into scripts/levels/, and the
// level list that gives the game's levels their order.
#include "tools/common/Output.h"
#include "tools/make_levels/LevelKit.h"

#include <iostream>
#include <stdexcept>
#include <vector>

using namespace Tools;

namespace
{

// Writes one level; false when it cannot be made.
bool WriteLevel(Output& out, LevelSpec (*make)(), std::string* fileName)
{
    try
    {
        const LevelSpec level = make();
        out.Text("scripts/levels/" + level.fileName, LevelText(level.header, level.layers));
        if (fileName != nullptr)
        {
            *fileName = level.fileName;
        }
        return true;
    }
    catch (const std::exception& e)
    {
        std::cerr << "cannot make a level: " << e.what() << "\n";
        return false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    Output out(argc, argv);
    int failures = WriteLevel(out, &DemoLevel, nullptr) ? 0 : 1;

    // The demonstration level is not played; the game's levels are, in this order.
    std::string list = "<?xml version=\"1.0\" ?>\n"
                       "<!-- The levels in the order they are played; each child holds one level file name. -->\n"
                       "<LevelList>\n"
                       "    <Levels>\n";
    std::vector<RegisteredLevel> levels;
    try
    {
        levels = GameLevels();
    }
    catch (const std::exception& e)
    {
        std::cerr << "cannot list the levels: " << e.what() << "\n";
        ++failures;
    }
    for (const RegisteredLevel& level : levels)
    {
        std::string fileName;
        if (WriteLevel(out, level.make, &fileName))
        {
            list += "        <Level>" + fileName + "</Level>\n";
        }
        else
        {
            ++failures;
        }
    }
    list += "    </Levels>\n"
            "</LevelList>\n";
    out.Text("scripts/levels/level-list.lvls", list);
    return out.Failures() == 0 && failures == 0 ? 0 : 1;
}

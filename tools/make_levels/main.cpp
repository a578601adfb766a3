// make_levels: writes the level files (text tile maps) into scripts/levels/.
#include "tools/common/Output.h"
#include "tools/make_levels/Levels.h"

#include <iostream>
#include <stdexcept>

using namespace Tools;

int main(int argc, char** argv)
{
    Output out(argc, argv);
    int failures = 0;
    for (LevelSpec (*make)() : {&DemoLevel})
    {
        try
        {
            const LevelSpec level = make();
            out.Text("scripts/levels/" + level.fileName, LevelText(level.header, level.layers));
        }
        catch (const std::exception& e)
        {
            std::cerr << "cannot make a level: " << e.what() << "\n";
            ++failures;
        }
    }
    return out.Failures() == 0 && failures == 0 ? 0 : 1;
}

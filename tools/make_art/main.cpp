// make_art: writes the game's pixel art (tile sets, characters, level objects,
// interface pieces and the window icon) with their ".ts" and ".anim" files.
#include "tools/make_art/Art.h"

#include <cstring>

using namespace Tools;

int main(int argc, char** argv)
{
    Output out(argc, argv);
    WritePlayer(out);
    WriteGuard(out);
    WriteTiles(out);
    WriteProps(out);
    WriteUi(out);
    WriteIcon(out);
    return out.Failures() == 0 ? 0 : 1;
}

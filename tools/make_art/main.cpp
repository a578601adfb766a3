// make_art: writes the game's pixel art (tile sets, characters, level objects,
// interface pieces and the window icon) with their ".ts" and ".anim" files into res/
// (or the folder of the first argument), and the icon for desktop menus into dist/ (or
// the folder of the second).
#include "tools/make_art/Art.h"
#include "tools/make_art/IconSet.h"

#include <cstring>

using namespace Tools;

int main(int argc, char** argv)
{
    Output out(argc, argv);
    WritePlayer(out);
    WriteGuard(out);
    WriteTiles(out);
    WriteProps(out);
    WriteLevelObjects(out);
    WritePortraits(out);
    WriteUi(out);
    WriteIcon(out);
    WriteDog(out);
    WriteMummy(out);
    WriteBat(out);
    WriteEyeball(out);
    WriteRaptor(out);
    WriteSpider(out);
    WriteStatue(out);
    WriteLava(out);
    WriteAlarmBot(out);
    WriteWhip(out);
    Output dist(argc > 2 ? argv[2] : Output::SourceFolder("dist"));
    WriteIconSet(dist);
    return out.Failures() == 0 && dist.Failures() == 0 ? 0 : 1;
}

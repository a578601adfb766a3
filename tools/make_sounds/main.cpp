// make_sounds: writes the game's sound effects (WAV), its jingles and music
// (tracker modules) under res/sound/, and the sound list that names them.
#include "tools/common/DataFiles.h"
#include "tools/make_sounds/Sounds.h"

#include <cstdio>

using namespace Tools;

int main(int argc, char** argv)
{
    Output out(argc, argv);
    std::vector<SoundEntry> list;
    WriteModules(out, list);
    WriteEffects(out, list);

    std::string xml = "<?xml version=\"1.0\" ?>\n<Sounds>\n";
    for (const SoundEntry& e : list)
    {
        xml += "  <Sound>\n";
        xml += "    <Name>" + XmlEscape(e.name) + "</Name>\n";
        xml += "    <FileName>" + XmlEscape(e.file) + "</FileName>\n";
        xml += std::string("    <Repeating>") + (e.repeating ? "True" : "False") + "</Repeating>\n";
        if (e.directional)
        {
            // The listener stands 100 units in front of the level, so the
            // roll-off starts beyond that and fades out past a screen width.
            xml += "    <DirectionalSound>True</DirectionalSound>\n";
            xml += "    <MinFalloff>120</MinFalloff>\n";
            xml += "    <MaxFalloff>320</MaxFalloff>\n";
        }
        char volume[16];
        std::snprintf(volume, sizeof volume, "%.2f", e.volume);
        xml += std::string("    <DefaultVolume>") + volume + "</DefaultVolume>\n";
        xml += "  </Sound>\n";
    }
    xml += "</Sounds>\n";
    out.Text("sound/sounds.sndman", xml);
    return out.Failures() == 0 ? 0 : 1;
}

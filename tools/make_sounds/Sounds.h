#pragma once

#include "tools/common/Output.h"
#include "tools/common/XmWriter.h"

#include <string>
#include <vector>

namespace Tools
{

// One entry of the sound list: the name the game plays and the file under res/sound/.
struct SoundEntry
{
    std::string name;
    std::string file;
    bool repeating = false;
    bool directional = false;
    float volume = 1.0f;
};

// Each writes its files and appends their sound-list entries.
void WriteEffects(Output& out, std::vector<SoundEntry>& list);
void WriteModules(Output& out, std::vector<SoundEntry>& list);

// Fills one channel of a pattern from tracker-like text, one token per row:
// "C-4" a note (":v" after it sets volume v, 0 to 64), "..." nothing, "===" key-off.
// Returns false when the token count is not the pattern's row count.
bool FillChannel(XmPattern& pattern, int channel, int instrument, const std::string& text);

} // namespace Tools

#pragma once

// The only module format the game plays is FastTracker 2's XM (versions 1.02 to 1.04, as
// FastTracker, OpenMPT and the other trackers save them). Before a file reaches the module
// player its header is recognised and every size and index the player trusts is checked
// against the file: pattern and instrument sizes, sample lengths and loops, envelopes and
// the key map. What the format lets a tracker vary (song headers shorter than FastTracker's,
// instrument headers of other sizes, notes naming instruments the song lacks) is accepted.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tamrik::Snd
{

// Checks the module and fills playable with the copy the player is given, mended where the
// format allows it (envelope points past their end turned off, an instrument list the file
// cuts short ended there). Answers null, or why the module may not be played, in a few words.
const char* prepareXm(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* playable);

} // namespace Tamrik::Snd

#pragma once

#include "tools/common/Output.h"

namespace Tools
{

// Each writes one family of pictures with their tile sets and animations.
void WritePlayer(Output& out);
void WriteGuard(Output& out);
void WriteTiles(Output& out);
void WriteProps(Output& out);
void WriteUi(Output& out);
void WriteIcon(Output& out);
// Level objects and dialogue portraits.
void WriteLevelObjects(Output& out);
void WritePortraits(Output& out);

} // namespace Tools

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

// Enemies and hazards.
void WriteDog(Output& out);
void WriteMummy(Output& out);
void WriteBat(Output& out);
void WriteEyeball(Output& out);
void WriteRaptor(Output& out);
void WriteSpider(Output& out);
void WriteStatue(Output& out);
void WriteLava(Output& out);
void WriteAlarmBot(Output& out);
void WriteWhip(Output& out);

} // namespace Tools

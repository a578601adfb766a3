#pragma once

#include <string>

namespace Tamrik::Platform
{

// A data file the game will not use (damaged, cut short, of a kind it does not read) is
// named on stderr with the reason, as "brellomar: PATH: REASON", so that a player or a
// data author learns why something is missing. Each path is named once per run, however
// often it is loaded again (a texture reload after a lost device, a sound list read twice).
// Answers whether this call wrote the line.
bool ReportRefusedFile(const std::string& path, const std::string& reason);

} // namespace Tamrik::Platform

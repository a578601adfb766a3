#pragma once

// The only module format the game plays is FastTracker 2's XM (version 1.04). Before a file
// reaches the module player its header is recognised and every size and index in it is
// checked against the file, so that the player only ever sees well-formed modules.

#include <cstddef>
#include <cstdint>

namespace Tamrik::Snd
{

bool isWellFormedXm(const std::uint8_t* data, std::size_t size);

} // namespace Tamrik::Snd

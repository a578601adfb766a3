#pragma once

namespace Tamrik
{
namespace Platform
{

// Blocks the calling thread for at least ms milliseconds; 0 returns at once.
void Sleep(unsigned ms);

} // namespace Platform
} // namespace Tamrik

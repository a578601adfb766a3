#pragma once

#include "engine/core/ScopedProfiler.h"

namespace Tamrik
{

// Draws the profiler's overlay over the finished picture: white debug text and bars in
// content coordinates. Does nothing without Graphics.
void DrawProfilerOverlay(const ScopedProfiler::Overlay& overlay);

} // namespace Tamrik

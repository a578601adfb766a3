/*
 * Parses through long long first, so "3000000000" can be clamped to INT_MAX.
 */
#include "engine/core/Numbers.h"

#include <cstdlib>

namespace Tamrik
{

int ParseIntClamped(const std::string& text)
{
    return ClampToInt(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace Tamrik

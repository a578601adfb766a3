#pragma once

// Key names of replay and route files: the keyboard's SDL key symbols under short lower-case
// names ("right", "return", "z", "f10"); any other symbol is written "key" and its number.
#include "engine/core/KeyCode.h"

#include <string>

namespace Replay
{

// The key a name stands for; false for a name that is none.
bool KeyFromName(const std::string& name, Tamrik::KeyCode& key);
// The name a key is written with.
std::string KeyName(Tamrik::KeyCode key);

} // namespace Replay

#pragma once

#include <string>

namespace Tamrik
{
class ResourceManager;
}

namespace Morv
{

// Enters the ".mlg" file of that name in the program's dialogue-script registry.
void LoadMonologueFile(const std::string& fileName);

// Hands every ".mlg" file of the res tree to LoadMonologueFile when the manager loads
// the tree. Answers whether the manager took the loader.
bool RegisterMlgLoader(Tamrik::ResourceManager& resources);

} // namespace Morv

#include "game/flow/MonologueLoader.h"

#include "engine/core/ResourceManager.h"
#include "game/flow/MonologueRegistry.h"

namespace Morv
{

void LoadMonologueFile(const std::string& fileName)
{
    if (MonologueRegistry* registry = GetMonologueRegistry())
    {
        registry->Add(fileName);
    }
}

bool RegisterMlgLoader(Tamrik::ResourceManager& resources)
{
    // Scripts are entered by leaf name; the walk is sorted, so the first of a name is
    // the same file on every machine.
    return resources.RegisterLoader(".mlg", [](const std::string&, const std::string& leaf)
                                    { LoadMonologueFile(leaf); });
}

} // namespace Morv

#include "game/flow/MonologueRegistry.h"

#include "game/flow/Monologue.h"

#include <cstdlib>

namespace Morv
{

namespace
{

MonologueRegistry* gRegistry = nullptr;
bool gDeleted = false;

} // namespace

MonologueRegistry::MonologueRegistry() {}

MonologueRegistry::~MonologueRegistry() {}

bool MonologueRegistry::Add(const std::string& fileName)
{
    // The first script stays, so a later one of the same name need not be read at all.
    if (scripts_.count(fileName) != 0)
    {
        return false;
    }
    scripts_[fileName].reset(new Monologue(fileName));
    return true;
}

const Monologue* MonologueRegistry::Find(const std::string& fileName) const
{
    auto it = scripts_.find(fileName);
    return it == scripts_.end() ? nullptr : it->second.get();
}

MonologueRegistry* GetMonologueRegistry()
{
    if (!gRegistry && !gDeleted)
    {
        gRegistry = new MonologueRegistry();
        std::atexit(DeleteMonologueRegistry);
    }
    return gRegistry;
}

void DeleteMonologueRegistry()
{
    gDeleted = true;
    MonologueRegistry* registry = gRegistry;
    gRegistry = nullptr;
    delete registry;
}

} // namespace Morv

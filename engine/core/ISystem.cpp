/*
 * Supplies the system base's empty binding table and stores the core for derived systems.
 */
#include "engine/core/ISystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(ISystem)

void ISystem::RegisterBindings(ClassBindings&) {}

ISystem::~ISystem() = default;

void ISystem::Initialize(EngineCore* core)
{
    core_ = core;
}

} // namespace Tamrik

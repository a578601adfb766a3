/*
 * Keeps a core pointer that it never deletes, and clones itself into a new Brain whose action list
 * starts empty.
 */
#include "engine/core/Brain.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(Brain)

void Brain::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<Brain>(table);
}

Brain::~Brain() = default;

void Brain::Initialize(EngineCore* core)
{
    core_ = core;
}

IComponent* Brain::Clone() const
{
    Brain* brain = new Brain();
    brain->core_ = core_;
    brain->active_ = active_;
    brain->serialized_ = serialized_;
    return brain;
}

} // namespace Tamrik

/*
 * Gives the component base its binding table, filled with only the shared names.
 */
#include "engine/core/IComponent.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(IComponent)

void IComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<IComponent>(table);
}

IComponent::~IComponent() = default;

} // namespace Tamrik

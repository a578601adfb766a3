/*
 * Binds the recorder's collision handler by name, after the basic component bindings.
 */
#include "tests/engine/world/physics/CollisionTestSupport.h"

namespace CollisionTest
{

TAMRIK_DEFINE_BINDINGS(ContactRecorder)

void ContactRecorder::RegisterBindings(Tamrik::ClassBindings& table)
{
    IComponent::BindComponentBasics<ContactRecorder>(table);
    // A null manifold records nothing.
    table.Bind<ContactRecorder>("OnCollision", &ContactRecorder::OnCollision);
}

} // namespace CollisionTest

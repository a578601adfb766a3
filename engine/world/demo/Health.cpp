/*
 * Keeps two health numbers, serializes them under their own names and copies them into clones.
 */
#include "engine/world/demo/Health.h"

#include "engine/core/SerializerBase.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(Health)

void Health::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<Health>(table);
}

Health::~Health() = default;

void Health::Initialize(EngineCore* core)
{
    core_ = core;
    Current_Health = Max_Health;
}

void Health::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Max_Health", Max_Health);
    SerializeField(serializer, "Current_Health", Current_Health);
}

IComponent* Health::Clone() const
{
    // Fields are copied one by one, leaving core_ null until the clone is initialized; a new field
    // has to be added here too.
    Health* health = new Health();
    health->serialized_ = serialized_;
    health->owner_ = owner_;
    health->Max_Health = Max_Health;
    health->Current_Health = Current_Health;
    return health;
}

} // namespace Tamrik

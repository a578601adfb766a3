#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"

namespace Tamrik
{

// Destroys its object when told that the object's health is gone.
class Killable : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Killable)

public:
    static constexpr TypeId kTypeId = MakeTypeId("Klbl");

    Killable() = default;
    Killable(const Killable& other);
    ~Killable() override;

    // IComponent
    void Initialize(EngineCore* core) override;
    void Uninitialize() override;
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override;

    // Queues the object for destruction when the key is its own.
    void OnHealthDepleted(GSlotMapKey key);

private:
    Killable& operator=(const Killable&) = delete;

    void Unsubscribe();

    EngineCore* core_ = nullptr;
    bool subscribed_ = false;
};

} // namespace Tamrik

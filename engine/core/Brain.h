#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/IComponent.h"

namespace Tamrik
{

// The component that owns an object's actions; the logic system steps it once a frame.
class Brain : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Brain)

public:
    static constexpr TypeId kTypeId = MakeTypeId("BrnC");

    Brain() = default;
    ~Brain() override;

    void Initialize(EngineCore* core) override;
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    // A brain has no fields of its own in files.
    void Serialize(SerializerBase*) override {}
    // Copies the core and the flags, never the actions.
    IComponent* Clone() const override;

    ActionList& GetActions() { return actions_; }
    EngineCore* GetCore() const { return core_; }
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }

private:
    ActionList actions_;
    EngineCore* core_ = nullptr;
    bool active_ = true;
};

} // namespace Tamrik

#pragma once

#include "engine/core/ClassBindings.h"
#include "engine/core/TypeId.h"

#include <string>

namespace Tamrik
{

class EngineCore;

// Base of every system the engine core owns and updates once a frame. Its own binding
// table is empty; a system with handlers declares and defines its own table.
class ISystem : public IInvocable
{
    TAMRIK_DECLARE_BINDINGS(ISystem)

public:
    ~ISystem() override;

    // The default stores the core; overrides should do the same (or call this one).
    virtual void Initialize(EngineCore* core);
    virtual void LoadConfig() {}
    virtual void Shutdown() {}
    virtual void Update(float dt) = 0;
    virtual TypeId GetTypeId() const = 0;
    // Display name, also the profiler's section name.
    virtual std::string GetName() const = 0;

    EngineCore* GetCore() const { return core_; }

protected:
    EngineCore* core_ = nullptr;
};

} // namespace Tamrik

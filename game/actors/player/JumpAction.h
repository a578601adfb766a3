#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{
class EngineCore;
}

namespace Morv
{

// The rising part of a jump: gives the body its upward speed, ends at the top, or halves
// what is left of the rise once when JUMP is released early.
class JumpAction : public Tamrik::GameAction
{
    TAMRIK_DECLARE_BINDINGS(JumpAction)

public:
    JumpAction(float power, const Tamrik::GSlotMapKey& object);
    ~JumpAction() override;

    void OnStart() override;
    int Update(float dt) override;

    void OnJumpActionStop(Tamrik::GSlotMapKey key);

    bool IsStopping() const { return stop_; }

private:
    float power_;
    bool stop_ = false;
    Tamrik::EngineCore* core_ = nullptr;
};

} // namespace Morv

#include "engine/core/GameAction.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(GameAction)

void GameAction::RegisterBindings(ClassBindings&) {}

GameAction::GameAction(const GSlotMapKey& owner) : owner_(owner) {}

GameAction::~GameAction() = default;

void GameAction::SetFixedInterval(bool enabled, float interval)
{
    fixedInterval_ = enabled;
    interval_ = interval;
}

int GameAction::Step(float dt)
{
    if (finished_)
    {
        return kFinished;
    }
    if (!fixedInterval_)
    {
        return Update(dt);
    }
    accumulator_ += dt;
    // One step a frame at most: a long frame leaves its remainder for the next ones.
    if (interval_ < accumulator_)
    {
        accumulator_ -= interval_;
        return Update(interval_);
    }
    return kContinue;
}

} // namespace Tamrik

/*
 * Advances game time by rate times dt, unless the clock is paused.
 */
#include "engine/core/Clock.h"

namespace Tamrik
{

void Clock::Update(float dt)
{
    if (paused_)
    {
        return;
    }
    previousTime_ = time_;
    time_ = time_ + rate_ * dt;
    delta_ = time_ - previousTime_;
}

} // namespace Tamrik

#pragma once

namespace Tamrik
{

// Pausable game clock kept by the systems that animate; a paused clock stands still and
// keeps its last delta.
class Clock
{
public:
    void Update(float dt);

    float GetTime() const { return time_; }
    float GetPreviousTime() const { return previousTime_; }
    float GetDelta() const { return delta_; }
    float GetRate() const { return rate_; }
    void SetRate(float rate) { rate_ = rate; }
    bool IsPaused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

private:
    float time_ = 0.0f;
    float previousTime_ = 0.0f;
    float delta_ = 0.0f;
    float rate_ = 1.0f;
    bool paused_ = false;
};

} // namespace Tamrik

#pragma once

#include "engine/core/ClassBindings.h"
#include "engine/core/GSlotMapKey.h"
#include "engine/core/InvocableBase.h"

#include <cstddef>

namespace Tamrik
{

// Base of the behaviour a brain runs: stepped once a frame, ended by its own answer.
// Actions with handlers declare their own binding table.
class GameAction : public InvocableBase<GameAction>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // Answers of Update.
    static constexpr int kContinue = 0; // keep running
    static constexpr int kFinished = 1; // remove and delete the action
    static constexpr int kStopList = 2; // step nothing behind it this frame

    explicit GameAction(const GSlotMapKey& owner = GSlotMapKey());

    virtual int Update(float dt) = 0;
    // When the action enters its list's running sequence.
    virtual void OnStart() {}
    // When it leaves the list, just before it is deleted.
    virtual void OnEnd() {}
    ~GameAction() override;

    GSlotMapKey GetOwner() const { return owner_; }

    // A finished action is removed at its list's next update without another step.
    bool IsFinished() const { return finished_; }
    void SetFinished(bool finished = true) { finished_ = finished; }

    // In fixed interval mode the list steps the action with the interval, at most once a
    // frame, once more than an interval has gathered.
    void SetFixedInterval(bool enabled, float interval);
    bool IsFixedInterval() const { return fixedInterval_; }
    float GetInterval() const { return interval_; }
    float GetAccumulator() const { return accumulator_; }

    // One list update's worth: the status of this frame (used by ActionList).
    int Step(float dt);

    // Actions are made and deleted all through play (a jump, a lava ball's flight): their
    // memory is kept in free lists by size and used again, so that one made in play does
    // not allocate. The sanitizer build uses the plain heap, which checks every use.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

protected:
    GSlotMapKey owner_;
    bool finished_ = false;
    bool fixedInterval_ = false;
    float interval_ = 0.0f;
    float accumulator_ = 0.0f;

private:
    GameAction(const GameAction&) = delete;
    GameAction& operator=(const GameAction&) = delete;
};

} // namespace Tamrik

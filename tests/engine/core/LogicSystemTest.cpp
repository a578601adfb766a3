/*
 * Runs a real EngineCore on a hand-driven clock and checks which brains get stepped, in what order
 * and with what delta. Spawn puts an object with a one-action brain into the manager, Frame moves
 * the clock and runs one frame, and each stepped action adds a line to the shared log that the
 * test then compares. Scripts passed to Spawn run inside the step, so a test can create or destroy
 * objects while the brains are being walked. Pause and suspension are driven through the core's
 * event table.
 */
#include "engine/core/LogicSystem.h"
#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

typedef std::vector<std::string> Log;

// Logs each step as "name dt" and runs an optional script.
class StepAction : public GameAction
{
public:
    // Without a script the action returns kContinue; with one, the script's return value becomes
    // the action's result.
    StepAction(std::string name, Log* log, std::function<int()> script = {})
        : name_(std::move(name)), log_(log), script_(std::move(script))
    {
    }
    int Update(float dt) override
    {
        // Adding 0.5 before the cast rounds to the nearest millisecond, so a float that lands just
        // under 75 still logs as 75, not 74.
        log_->push_back(name_ + " " + std::to_string(static_cast<int>(dt * 1000.0f + 0.5f)));
        return script_ ? script_() : kContinue;
    }

private:
    std::string name_;
    // Not owned. It points at the fixture's log, which outlives the core because TearDown drops
    // the core first.
    Log* log_;
    std::function<int()> script_;
};

class LogicSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The timer reads now_ through the captured fixture at 1000 ticks a second, so adding 50
        // to now_ is a delta of exactly 50 ms.
        core_.reset(
            new EngineCore(std::unique_ptr<HiResTimer>(new HiResTimer([this] { return now_; }, 1000))));
        manager_ = new GameObjectManager();
        logic_ = new LogicSystem();
        // The manager goes in ahead of the logic system and so updates first in a frame; the
        // deletion tests depend on this order.
        core_->AddSystem(manager_);
        core_->AddSystem(logic_);
        core_->Initialize();
    }
    void TearDown() override
    {
        core_->Shutdown();
        core_.reset();
    }

    // A live object whose brain runs one action; frames step 50 ms.
    GameObject* Spawn(const std::string& name, std::function<int()> script = {}, bool fixed = false)
    {
        GameObject* object = new GameObject();
        object->SetName(name);
        Brain* brain = new Brain();
        object->AddComponent(brain);
        StepAction* action = new StepAction(name, &log_, std::move(script));
        if (fixed)
        {
            // One and a half frames, so a single frame never fills the interval and the gathered
            // remainder can be observed.
            action->SetFixedInterval(true, 0.075f);
        }
        // The action is in place before InitializeObject makes the object live, so the brain has
        // something to run from its first step.
        brain->GetActions().Add(action);
        manager_->InitializeObject(object);
        return object;
    }

    void Frame()
    {
        now_ += 50;
        core_->RunFrame();
    }

    uint64_t now_ = 0;
    std::unique_ptr<EngineCore> core_;
    GameObjectManager* manager_ = nullptr;
    LogicSystem* logic_ = nullptr;
    Log log_;
};

} // namespace

TEST_F(LogicSystemTest, BrainsRunInInitialisationOrderWithTheClocksDelta)
{
    Spawn("b");
    Spawn("a");
    manager_->InitializeObject(new GameObject()); // no brain: not listed
    EXPECT_EQ(2u, logic_->GetBrainCount());
    Frame();
    EXPECT_EQ((Log{"b 50", "a 50"}), log_);
}

TEST_F(LogicSystemTest, PauseStopsEverythingAndNoTimeGathers)
{
    GameObject* object = Spawn("f", {}, true);
    // The cast holds because Spawn puts nothing but a StepAction into the brain.
    StepAction* action =
        static_cast<StepAction*>(object->GetComponent<Brain>(Brain::kTypeId)->GetActions().GetFront());
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(log_.empty());
    // Had the three paused frames counted, 0.15 would be waiting here and the action would fire in
    // the first frame after the pause.
    EXPECT_FLOAT_EQ(0.0f, action->GetAccumulator());
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    Frame();
    EXPECT_TRUE(log_.empty()); // 0.05 gathered, less than 0.075
    // The second frame brings the sum to 0.1, enough for one step, which is given the fixed 0.075
    // and not the frame's 0.05.
    Frame();
    EXPECT_EQ((Log{"f 75"}), log_);
}

TEST_F(LogicSystemTest, SuspensionStopsExistingBrainsOnly)
{
    Spawn("old");
    // Suspension marks the brains present when the event arrives; one spawned afterwards starts
    // out running.
    core_->GetEvents().SendWithArgs("OnSuspendBrains", ArgList{Variant(true)});
    Spawn("new");
    Frame();
    EXPECT_EQ((Log{"new 50"}), log_);
    log_.clear();
    // A differently named event with false lifts what OnSuspendBrains set, and "old" is back in
    // its place ahead of "new".
    core_->GetEvents().SendWithArgs("OnSuspendGameplay", ArgList{Variant(false)});
    Frame();
    EXPECT_EQ((Log{"old 50", "new 50"}), log_);
}

TEST_F(LogicSystemTest, QueuedObjectIsNotSteppedAndLeavesAtDeletion)
{
    GameObject* doomed = Spawn("doomed");
    Spawn("other");
    manager_->DestroyObject(doomed);
    // The manager updates first, so the object goes at the start of the next frame;
    // between queuing and deletion its brain is not stepped.
    Frame();
    EXPECT_EQ((Log{"other 50"}), log_);
    EXPECT_EQ(1u, logic_->GetBrainCount());
}

TEST_F(LogicSystemTest, ActionThatDestroysItsObjectStopsNextFrame)
{
    // Captured by reference because the id is known only once Spawn has returned; the script first
    // runs in Frame, after the key is filled in.
    GSlotMapKey key;
    GameObject* self = Spawn("self",
                             [&]
                             {
                                 manager_->DestroyObject(key);
                                 return GameAction::kContinue;
                             });
    key = self->GetId();
    Spawn("behind");
    Frame();
    Frame();
    // In the first frame "self" queues its own deletion and "behind" still gets its turn; in the
    // second only "behind" is left. The script returns kContinue, so it is the destruction that
    // stops it.
    EXPECT_EQ((Log{"self 50", "behind 50", "behind 50"}), log_);
    EXPECT_EQ(nullptr, manager_->GetObject(key));
}

TEST_F(LogicSystemTest, BrainsSpawnedDuringTheWalkJoinAfterIt)
{
    bool spawned = false;
    Spawn("spawner",
          [&]
          {
              // Without the flag every frame would spawn another child.
              if (!spawned)
              {
                  spawned = true;
                  Spawn("child");
              }
              return GameAction::kContinue;
          });
    Frame();
    EXPECT_EQ((Log{"spawner 50"}), log_);
    log_.clear();
    Frame();
    EXPECT_EQ((Log{"spawner 50", "child 50"}), log_);
}

TEST_F(LogicSystemTest, BrainThatJoinsAndLeavesInOneWalkNeverJoins)
{
    Spawn("spawner",
          [&]
          {
              // Update logs before it runs the script, so the log holds one line only in the first
              // frame and the child is made once.
              if (logic_->GetBrainCount() == 1 && log_.size() == 1)
              {
                  GameObject* child = Spawn("child");
                  // Told it is going away before the walk ends.
                  logic_->OnGameObjectUninitializing(child->GetId());
              }
              return GameAction::kContinue;
          });
    Frame();
    Frame();
    EXPECT_EQ((Log{"spawner 50", "spawner 50"}), log_);
}

TEST_F(LogicSystemTest, BrainCloneCopiesFlagsButNoActions)
{
    GameObject* object = Spawn("x");
    Brain* brain = object->GetComponent<Brain>(Brain::kTypeId);
    brain->SetActive(false);
    brain->SetSerialized(false);
    std::unique_ptr<IComponent> copy(brain->Clone());
    Brain* cloned = static_cast<Brain*>(copy.get());
    EXPECT_FALSE(cloned->IsActive());
    EXPECT_FALSE(cloned->IsSerialized());
    EXPECT_EQ(core_.get(), cloned->GetCore());
    EXPECT_TRUE(cloned->GetActions().IsEmpty());
    // The clone belongs to no object until it is added to one, though it already knows the core.
    EXPECT_EQ(nullptr, cloned->GetParent());
}

TEST_F(LogicSystemTest, ShutdownStopsListening)
{
    logic_->Shutdown();
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    EXPECT_FALSE(logic_->GetClock().IsPaused());
}

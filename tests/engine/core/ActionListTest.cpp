/*
 * Checks the order in which an ActionList starts, steps, ends and deletes its actions, and that
 * actions never share memory. Scripted actions write each event into a log, which is compared
 * whole, so a missing, extra or misplaced event fails the test. The log is cleared just before the
 * part under test where the earlier events do not matter. It is declared ahead of the list because
 * the list deletes its actions when it is destroyed, and their destructors still write to it.
 */
#include "engine/core/ActionList.h"
#include "engine/core/GameAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

using namespace Tamrik;

namespace
{

typedef std::vector<std::string> Log;

// Logs its life and answers whatever the script returns (0 when there is none).
class ScriptAction : public GameAction
{
public:
    ScriptAction(std::string name, Log* log, std::function<int(float)> script = {})
        : name_(std::move(name)), log_(log), script_(std::move(script))
    {
    }
    // Makes ownership visible: the list's delete shows up in the log after the "end" entry.
    ~ScriptAction() override { log_->push_back("delete " + name_); }

    int Update(float dt) override
    {
        char text[32];
        // "%g" drops trailing zeros, so 0.5f is logged as "0.5" and 1.0f as "1"; the expected
        // texts rely on this.
        std::snprintf(text, sizeof text, "%g", dt);
        log_->push_back(name_ + " " + text);
        return script_ ? script_(dt) : kContinue;
    }
    void OnStart() override { log_->push_back("start " + name_); }
    void OnEnd() override { log_->push_back("end " + name_); }

private:
    std::string name_;
    Log* log_;
    std::function<int(float)> script_;
};

} // namespace

TEST(ActionListTest, StatusesContinueFinishAndStopTheList)
{
    Log log;
    ActionList list;
    int frame = 0;
    list.Add(new ScriptAction("a", &log));
    // The script reads frame by reference, so the same action stops the list in frame 0 and lets
    // it go on in frame 1.
    list.Add(new ScriptAction(
        "b", &log, [&](float) { return frame == 0 ? GameAction::kStopList : GameAction::kContinue; }));
    list.Add(new ScriptAction("c", &log, [&](float) { return GameAction::kFinished; }));
    EXPECT_EQ((Log{"start a", "start b", "start c"}), log);

    log.clear();
    list.Update(0.5f);
    // b stops the list: c is not stepped in this frame only.
    EXPECT_EQ((Log{"a 0.5", "b 0.5"}), log);
    // Stopping the list removes nothing: b, which stopped it, and c, which was not reached, both
    // stay.
    EXPECT_EQ(3u, list.GetCount());

    log.clear();
    frame = 1;
    list.Update(0.25f);
    EXPECT_EQ((Log{"a 0.25", "b 0.25", "c 0.25", "end c", "delete c"}), log);
    EXPECT_EQ(2u, list.GetCount());
}

TEST(ActionListTest, FinishedActionIsRemovedWithoutAStep)
{
    Log log;
    ActionList list;
    ScriptAction* a = new ScriptAction("a", &log);
    list.Add(a);
    // Finished from outside, before any update: the next one must end the action without an "a
    // 0.1" entry.
    a->SetFinished();
    log.clear();
    list.Update(0.1f);
    EXPECT_EQ((Log{"end a", "delete a"}), log);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ActionListTest, FixedIntervalStepsAtMostOncePerUpdate)
{
    Log log;
    ActionList list;
    ScriptAction* a = new ScriptAction("a", &log);
    a->SetFixedInterval(true, 0.125f);
    list.Add(a);
    log.clear();
    // 0.25 a frame against 0.125: one step each, the surplus keeps growing.
    const float expected[] = {0.125f, 0.25f, 0.375f};
    for (float acc : expected)
    {
        // Each update adds 0.25 and a step takes off 0.125: 0.25 leaves 0.125, then 0.375 leaves
        // 0.25, then 0.5 leaves 0.375.
        list.Update(0.25f);
        EXPECT_FLOAT_EQ(acc, a->GetAccumulator());
    }
    // The step is given the interval, not the frame time of 0.25.
    EXPECT_EQ((Log{"a 0.125", "a 0.125", "a 0.125"}), log);
}

TEST(ActionListTest, FixedIntervalNeedsMoreThanOneInterval)
{
    Log log;
    ActionList list;
    ScriptAction* a = new ScriptAction("a", &log);
    a->SetFixedInterval(true, 0.25f);
    list.Add(a);
    log.clear();
    list.Update(0.25f); // equal: no step yet
    EXPECT_TRUE(log.empty());
    // The accumulator goes from 0.25 to 0.375, now above the interval: one step of 0.25 leaves
    // 0.125. These fractions are exact in binary, so the equal case above really is equal.
    list.Update(0.125f);
    EXPECT_EQ((Log{"a 0.25"}), log);
    EXPECT_FLOAT_EQ(0.125f, a->GetAccumulator());
}

TEST(ActionListTest, AddsDuringTheWalkStartAfterItAndStepNextFrame)
{
    Log log;
    ActionList list;
    bool added = false;
    list.Add(new ScriptAction("a", &log,
                              [&](float)
                              {
                                  if (!added)
                                  {
                                      added = true;
                                      // Called from inside Update, so the list only queues n: it
                                      // starts once b has been stepped, and takes no step in this
                                      // frame.
                                      list.Add(new ScriptAction("n", &log));
                                  }
                                  return GameAction::kFinished;
                              }));
    list.Add(new ScriptAction("b", &log));
    log.clear();
    list.Update(1.0f);
    // The new action starts before the finished one ends.
    EXPECT_EQ((Log{"a 1", "b 1", "start n", "end a", "delete a"}), log);
    log.clear();
    list.Update(1.0f);
    EXPECT_EQ((Log{"b 1", "n 1"}), log);
}

TEST(ActionListTest, RemovesDuringTheWalkAreDeferredAndNotSteppedAgain)
{
    Log log;
    ActionList list;
    ScriptAction* c = new ScriptAction("c", &log);
    ScriptAction* pendingAdd = nullptr;
    bool answer = false, answerPending = true;
    list.Add(new ScriptAction("a", &log,
                              [&](float)
                              {
                                  // True because c is running, though it is ended only after the
                                  // walk. The log has no "c 1": a removed action that the walk has
                                  // not reached yet is passed over.
                                  answer = list.Remove(c);
                                  pendingAdd = new ScriptAction("p", &log);
                                  list.Add(pendingAdd);
                                  // The refused removal does not cancel the add: p still starts
                                  // after the walk, and before c is ended.
                                  answerPending = list.Remove(pendingAdd);
                                  return GameAction::kContinue;
                              }));
    list.Add(new ScriptAction("b", &log));
    list.Add(c);
    log.clear();
    list.Update(1.0f);
    EXPECT_TRUE(answer);
    EXPECT_FALSE(answerPending); // not running yet
    EXPECT_EQ((Log{"a 1", "b 1", "start p", "end c", "delete c"}), log);

    // Lives on the stack and is never added, so a list that took it for its own would delete
    // memory it must not.
    ScriptAction stranger("s", &log);
    EXPECT_FALSE(list.Remove(&stranger));
    EXPECT_FALSE(list.Remove(nullptr));
}

TEST(ActionListTest, ClearDuringTheWalkEndsEveryoneAfterIt)
{
    Log log;
    ActionList list;
    list.Add(new ScriptAction("a", &log,
                              [&](float)
                              {
                                  list.Clear();
                                  return GameAction::kFinished; // also removed by the clear: ended once
                              }));
    list.Add(new ScriptAction("b", &log));
    log.clear();
    list.Update(1.0f);
    // The clear does not cut the walk short: b is still stepped, and only then are both ended, in
    // list order.
    EXPECT_EQ((Log{"a 1", "end a", "delete a", "end b", "delete b"}), log);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ActionListTest, RemoveFrontAndClearOutsideTheWalk)
{
    Log log;
    ActionList list;
    list.RemoveFront(); // empty: nothing
    list.Add(new ScriptAction("a", &log));
    list.Add(new ScriptAction("b", &log));
    list.Add(new ScriptAction("c", &log));
    log.clear();
    // Outside an update nothing is deferred: the action is ended and deleted within the call
    // itself.
    list.RemoveFront();
    EXPECT_EQ((Log{"end a", "delete a"}), log);
    log.clear();
    list.Clear();
    EXPECT_EQ((Log{"end b", "delete b", "end c", "delete c"}), log);
}

TEST(ActionListTest, AnActionIsTakenOnce)
{
    Log log;
    {
        ActionList list;
        ScriptAction* a = new ScriptAction("a", &log);
        list.Add(a);
        list.Add(a);
        EXPECT_EQ(1u, list.GetCount());
    }
    // One "start" shows that the second Add did not start the action again, and one "delete" that
    // the list does not hold it twice.
    EXPECT_EQ((Log{"start a", "end a", "delete a"}), log);
}

TEST(ActionListTest, DestructionEndsEveryRunningAction)
{
    Log log;
    {
        ActionList list;
        list.Add(new ScriptAction("a", &log));
        list.Add(new ScriptAction("b", &log));
        log.clear();
    }
    // Each action is ended and deleted before the next one is ended, the same order as Clear
    // gives.
    EXPECT_EQ((Log{"end a", "delete a", "end b", "delete b"}), log);
}

namespace
{

// Actions of a few sizes, each filled with a pattern of its own, to see that the kept
// memory they are made in is never handed to two at once.
template <size_t Bytes> class FilledAction : public GameAction
{
public:
    explicit FilledAction(unsigned char mark) : mark_(mark) { std::fill(std::begin(data_), std::end(data_), mark); }
    int Update(float) override { return kContinue; }
    // False once anything else has written over the bytes, as a second action placed in the same
    // memory would.
    bool Intact() const
    {
        return std::all_of(std::begin(data_), std::end(data_), [this](unsigned char c) { return c == mark_; });
    }

private:
    unsigned char mark_;
    unsigned char data_[Bytes];
};

} // namespace

TEST(ActionListTest, ActionsMadeAndDeletedInTurnsKeepTheirMemoryToThemselves)
{
    // More than a chunk of each size alive at once, half deleted, then made again.
    std::vector<GameAction*> small, large, huge;
    for (int i = 0; i < 80; ++i)
    {
        small.push_back(new FilledAction<8>(static_cast<unsigned char>(i)));
        large.push_back(new FilledAction<150>(static_cast<unsigned char>(i + 100)));
        huge.push_back(new FilledAction<600>(static_cast<unsigned char>(i + 50))); // past the kept sizes
    }
    for (int i = 0; i < 80; i += 2)
    {
        delete small[i];
        delete large[i];
        delete huge[i];
        // Made right after the delete, so the freed memory may be taken up again at once. Within
        // each size the new marks differ from all the old ones: here 200 to 239 against 0 to 79,
        // which also stays within an unsigned char.
        small[i] = new FilledAction<8>(static_cast<unsigned char>(200 + i / 2));
        large[i] = new FilledAction<150>(static_cast<unsigned char>(i / 2));
        huge[i] = new FilledAction<600>(static_cast<unsigned char>(i / 2));
    }
    std::vector<const void*> addresses;
    for (size_t i = 0; i < small.size(); ++i)
    {
        // The vectors hold base pointers, so each cast must name the size its vector was filled
        // with. The check waits until all the actions are made, so that damage done by a later one
        // is seen.
        EXPECT_TRUE(static_cast<FilledAction<8>*>(small[i])->Intact()) << i;
        EXPECT_TRUE(static_cast<FilledAction<150>*>(large[i])->Intact()) << i;
        EXPECT_TRUE(static_cast<FilledAction<600>*>(huge[i])->Intact()) << i;
        for (const GameAction* action : {small[i], large[i], huge[i]})
        {
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(action) % alignof(std::max_align_t));
            addresses.push_back(action);
        }
    }
    std::sort(addresses.begin(), addresses.end());
    // All 240 actions are still alive, so no address may occur twice; sorting puts equal ones side
    // by side for adjacent_find.
    EXPECT_EQ(addresses.end(), std::adjacent_find(addresses.begin(), addresses.end()));
    // No list owns these actions, so the test deletes them itself.
    for (size_t i = 0; i < small.size(); ++i)
    {
        delete small[i];
        delete large[i];
        delete huge[i];
    }
}

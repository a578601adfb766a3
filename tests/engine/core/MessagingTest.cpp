/*
 * Checks three ways of delivering a named message to an IInvocable: at once to subscribers, after
 * a fixed number of dispatches to an object found by key, and after a delay. Probe is the target
 * in all of them: it writes each call to a shared log as "name:event:argument" and then runs an
 * optional callback. Most of the harder cases use that callback to change the table or queue in
 * the middle of a delivery, and the order of the log lines shows what the walk did about it.
 */
#include "engine/core/DeferredMessageQueue.h"
#include "engine/core/EventTable.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/Variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using namespace Tamrik;

namespace
{

// A listener that records calls into a shared log and can run an action when called.
class Probe : public IInvocable
{
public:
    Probe(std::string n, std::vector<std::string>* log) : name(std::move(n)), log_(log) {}

    // The result is left untouched. All four overloads end in the next one, so a call is logged
    // once whichever form the sender uses.
    bool Invoke(const char* event, const ArgList& args, Variant&) override { return Invoke(event, args); }
    bool Invoke(const char* event, const ArgList& args) override
    {
        // Only the first argument is logged, as an integer; a call without arguments leaves out
        // the last part.
        log_->push_back(name + ":" + event + (args.empty() ? "" : ":" + std::to_string(args[0].ToInt())));
        if (onCall)
        {
            // Runs a copy, since callbacks reassign onCall; otherwise the function would be
            // destroyed while it is still executing.
            auto f = onCall;
            f();
        }
        return true;
    }
    bool Invoke(const char* event, Variant& r) override { return Invoke(event, EmptyArgs(), r); }
    bool Invoke(const char* event) override { return Invoke(event, EmptyArgs()); }

    std::string name;
    std::function<void()> onCall;

private:
    std::vector<std::string>* log_;
};

} // namespace

TEST(EventTableTest, SubscriptionOrderAndNoDuplicates)
{
    std::vector<std::string> log;
    Probe a("a", &log), b("b", &log);
    EventTable t;
    t.Subscribe("E", &a);
    t.Subscribe("E", &b);
    // Subscribing again is ignored and does not move the listener: "a" stays ahead of "b" and is
    // called once.
    t.Subscribe("E", &a);
    t.Send("E");
    EXPECT_EQ((std::vector<std::string>{"a:E", "b:E"}), log);

    log.clear();
    t.SendWithArgs("E", ArgList{Variant(7)});
    EXPECT_EQ((std::vector<std::string>{"a:E:7", "b:E:7"}), log);

    // Sending to or leaving an unknown name, and leaving twice, do nothing.
    t.Send("Nobody");
    t.Unsubscribe("Nobody", &a);
    t.Unsubscribe("E", &a);
    t.Unsubscribe("E", &a);
    EXPECT_EQ(1u, t.FindListeners("E").size());
}

TEST(EventTableTest, ChangesDuringTheWalk)
{
    struct Case
    {
        const char* label;
        // Gets the table and four probes, of which only the first three are subscribed; the fourth
        // is there to be added. The callbacks capture reference parameters, which are bound to the
        // objects in the loop body below, so they stay valid after setup returns.
        std::function<void(EventTable&, Probe&, Probe&, Probe&, Probe&)> setup;
        std::vector<std::string> expected;
        // Zero also means that the name itself must be gone from the table.
        size_t listenersAfter;
    };
    const std::vector<Case> cases = {
        {"second removes itself",
         [](EventTable& t, Probe&, Probe& s, Probe&, Probe&) { s.onCall = [&] { t.Unsubscribe("E", &s); }; },
         {"1:E", "2:E", "3:E"}, 2},
        {"first removes third",
         [](EventTable& t, Probe& f, Probe&, Probe& th, Probe&) { f.onCall = [&] { t.Unsubscribe("E", &th); }; },
         {"1:E", "2:E"}, 2},
        {"first adds fourth",
         [](EventTable& t, Probe& f, Probe&, Probe&, Probe& fo) { f.onCall = [&] { t.Subscribe("E", &fo); }; },
         {"1:E", "2:E", "3:E", "4:E"}, 4},
        {"second empties the list",
         [](EventTable& t, Probe& f, Probe& s, Probe& th, Probe&) {
             // The first has already been called, the second finishes its own call, and the third
             // is removed before its turn, so two lines are logged.
             s.onCall = [&] {
                 t.Unsubscribe("E", &f);
                 t.Unsubscribe("E", &s);
                 t.Unsubscribe("E", &th);
             };
         },
         {"1:E", "2:E"}, 0},
        {"nested send from the first",
         [](EventTable& t, Probe& f, Probe&, Probe&, Probe&) {
             f.onCall = [&] {
                 // Cleared before sending, or the nested send would call this again without end.
                 // The nested send logs 1, 2, 3 in full, then the outer one goes on with 2 and 3.
                 f.onCall = nullptr;
                 t.Send("E");
             };
         },
         {"1:E", "1:E", "2:E", "3:E", "2:E", "3:E"}, 3},
        {"removal inside a nested send",
         [](EventTable& t, Probe& f, Probe&, Probe& th, Probe&) {
             f.onCall = [&] {
                 // Swaps the callback so that the nested call of the first probe does the removal.
                 // Both walks then have the third ahead of them, and both must skip it: outer 1,
                 // nested 1 and 2, outer 2.
                 f.onCall = [&] { t.Unsubscribe("E", &th); };
                 t.Send("E");
             };
         },
         {"1:E", "1:E", "2:E", "2:E"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<std::string> log;
        Probe p1("1", &log), p2("2", &log), p3("3", &log), p4("4", &log);
        EventTable t;
        t.Subscribe("E", &p1);
        t.Subscribe("E", &p2);
        t.Subscribe("E", &p3);
        c.setup(t, p1, p2, p3, p4);
        t.Send("E");
        EXPECT_EQ(c.expected, log);
        EXPECT_EQ(c.listenersAfter, t.FindListeners("E").size());
        EXPECT_EQ(c.listenersAfter != 0, t.HasListeners("E"));
    }
}

TEST(EventTableTest, OnlyListenerLeavingDropsTheName)
{
    std::vector<std::string> log;
    Probe a("a", &log);
    EventTable t;
    t.Subscribe("E", &a);
    // The list becomes empty while it is being walked, the narrowest case for dropping the name.
    a.onCall = [&] { t.Unsubscribe("E", &a); };
    t.Send("E");
    EXPECT_FALSE(t.HasListeners("E"));
    // Lets the later subscription last; with the callback still set the probe would leave again on
    // its next call.
    a.onCall = nullptr;
    t.Send("E");
    // Still one line, so the second send reached nobody.
    EXPECT_EQ(1u, log.size());
    t.Subscribe("E", &a);
    t.Send("E");
    EXPECT_EQ(2u, log.size());
}

TEST(EventTableTest, ANameGivenAsAPieceOfTextReachesItsListenersByItsWholeName)
{
    std::vector<std::string> log;
    Probe a("a", &log);
    EventTable t;
    // The length of 19 cuts off the "!", so the subscribed name is "OnLongEventNameHere".
    t.Subscribe(std::string_view("OnLongEventNameHere!", 19), &a);
    const std::string text = "OnLongEventNameHereAndMore";
    t.Send(std::string_view(text).substr(0, 19)); // not ended by a NUL where the name ends
    // The first 15 characters of the name are not enough; a prefix does not match.
    t.Send("OnLongEventName");
    EXPECT_EQ((std::vector<std::string>{"a:OnLongEventNameHere"}), log);
}

TEST(EventTableTest, SendsWithinSendsEachKeepTheirOwnReusedArguments)
{
    std::vector<std::string> log;
    Probe outer("outer", &log), inner("inner", &log);
    EventTable t;
    t.Subscribe("Outer", &outer);
    t.Subscribe("Outer", &inner); // hears the outer send after the nested ones are done
    t.Subscribe("Inner", &inner);
    int depth = 0;
    outer.onCall = [&] {
        // The first send makes depth 1 and sends 101, that one sends 102, and so on to 120, whose
        // call makes depth 21 and stops: 21 sends of "Outer" in all.
        if (++depth <= 20) // deeper than the lists made at the start
        {
            t.SendWithArgs("Outer", ReusedArgs{Variant(100 + depth)});
        }
        // Sent on the way back out, so these calls reuse argument lists while the outer sends
        // still need theirs.
        t.SendWithArgs("Inner", ReusedArgs{Variant(depth)});
    };
    t.SendWithArgs("Outer", ReusedArgs{Variant(1)});
    // Every "inner" hearing of "Outer" sees the number its own send was given.
    std::vector<std::string> outerHeard;
    for (const std::string& line : log)
    {
        if (line.rfind("inner:Outer:", 0) == 0)
        {
            // 12 is the length of "inner:Outer:", which leaves just the number.
            outerHeard.push_back(line.substr(12));
        }
    }
    ASSERT_EQ(21u, outerHeard.size());
    EXPECT_EQ("120", outerHeard.front()); // the deepest ends first
    // The order is 120 down to 101 at indexes 0 to 19, then the 1 of the very first send. A shared
    // argument list would show a wrong number here.
    EXPECT_EQ("101", outerHeard[19]);
    EXPECT_EQ("1", outerHeard.back());
}

TEST(DeferredMessageQueueTest, DeliveredAtTheThirdDispatch)
{
    std::vector<std::string> log;
    Probe obj("obj", &log);
    std::map<unsigned, IInvocable*> live{{1, &obj}};
    // Stands in for the object lookup: a null result means the object is gone.
    auto resolve = [&](const GSlotMapKey& k) -> IInvocable* {
        auto it = live.find(k.id);
        return it == live.end() ? nullptr : it->second;
    };

    DeferredMessageQueue q;
    q.Post(GSlotMapKey(1, 0), "OnLater");
    q.Dispatch(resolve);
    q.Dispatch(resolve);
    EXPECT_TRUE(log.empty());
    q.Dispatch(resolve);
    EXPECT_EQ((std::vector<std::string>{"obj:OnLater"}), log);
    q.Dispatch(resolve);
    EXPECT_EQ(1u, log.size());
    EXPECT_EQ(0u, q.GetCount());

    // A message for an object that dies before delivery is dropped.
    q.Post(GSlotMapKey(1, 0), "OnLost");
    q.Dispatch(resolve);
    // The object is missing only for the second dispatch and is back for the third, yet nothing
    // arrives. Being alive at the moment of delivery is not enough.
    live.clear();
    q.Dispatch(resolve);
    live[1] = &obj;
    q.Dispatch(resolve);
    EXPECT_EQ(1u, log.size());
    EXPECT_EQ(0u, q.GetCount());
}

TEST(DeferredMessageQueueTest, AMessageWithoutANameIsNotPosted)
{
    std::vector<std::string> log;
    Probe obj("obj", &log);
    DeferredMessageQueue q;
    q.Post(GSlotMapKey(1, 0), nullptr);
    EXPECT_EQ(0u, q.GetCount());
    for (int i = 0; i < 3; ++i)
        q.Dispatch([&](const GSlotMapKey&) -> IInvocable* { return &obj; });
    EXPECT_TRUE(log.empty());
}

TEST(DeferredMessageQueueTest, PostedDuringDeliveryWaitsItsOwnThreeDispatches)
{
    std::vector<std::string> log;
    Probe obj("obj", &log);
    DeferredMessageQueue q;
    auto resolve = [&](const GSlotMapKey&) -> IInvocable* { return &obj; };
    obj.onCall = [&] {
        // Makes "Second" the only follow-up; otherwise each delivery would post another.
        obj.onCall = nullptr;
        q.Post(GSlotMapKey(1, 0), "Second");
    };
    q.Post(GSlotMapKey(1, 0), "First");
    for (int i = 0; i < 3; ++i)
        q.Dispatch(resolve);
    EXPECT_EQ(1u, log.size());
    // "Second" was posted during the third dispatch, which does not count for it. The fourth and
    // fifth pass in silence and the sixth delivers.
    q.Dispatch(resolve);
    q.Dispatch(resolve);
    EXPECT_EQ(1u, log.size());
    q.Dispatch(resolve);
    EXPECT_EQ((std::vector<std::string>{"obj:First", "obj:Second"}), log);
}

TEST(TimerQueueTest, FiresInAddOrderOncePastTheirTime)
{
    std::vector<std::string> log;
    Probe target("t", &log);
    int counter = 0;
    // The queue asks this function for each new id, so the timers are numbered 1, 2, 3 in the
    // order they were added.
    TimerQueue q([&] { return ++counter; });

    const int late = q.Add(0.5f, &target);
    const int early = q.Add(0.1f, &target);
    const int zero = q.Add(0.0f, &target);
    EXPECT_EQ(1, late);
    EXPECT_EQ(3, zero);

    // A timer fires when the time is past its due moment, not equal to it, so a zero delay also
    // needs the clock to move.
    q.Update(); // time has not moved: nothing, not even the zero delay
    EXPECT_TRUE(log.empty());

    q.Advance(1.0f);
    q.Update();
    // All three are due at 1.0, and the order is that of adding, not of due time: the 0.5 timer
    // comes before the 0.1 one.
    EXPECT_EQ((std::vector<std::string>{"t:OnTimerExpired:1", "t:OnTimerExpired:2", "t:OnTimerExpired:3"}), log);
    (void)early;
    q.Update();
    EXPECT_EQ(3u, log.size());
    EXPECT_EQ(0u, q.GetCount());
}

TEST(TimerQueueTest, ChangesWhileFiring)
{
    std::vector<std::string> log;
    Probe a("a", &log), b("b", &log);
    int counter = 10;
    // The second argument replaces the default event name "OnTimerExpired".
    TimerQueue q([&] { return ++counter; }, "OnUiTimerExpired");

    int added = 0;
    a.onCall = [&] {
        a.onCall = nullptr;
        added = q.Add(0.0f, &a); // due already, but waits for the next update
    };
    q.Add(0.0f, &a);
    const int bId = q.Add(0.0f, &b);
    q.Advance(0.1f);
    q.Update();
    EXPECT_EQ((std::vector<std::string>{"a:OnUiTimerExpired:11", "b:OnUiTimerExpired:12"}), log);

    q.Advance(0.1f);
    q.Update();
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ("a:OnUiTimerExpired:" + std::to_string(added), log[2]);
    (void)bId;

    // Cancelling one timer from a callback stops it even though it was due in this update.
    log.clear();
    // Captured by reference, because the id exists only after the second Add. The timer of "a" was
    // added first, so it fires first and cancels the other before its turn.
    int victim = 0;
    a.onCall = [&] { q.Cancel(victim); };
    q.Add(0.0f, &a);
    victim = q.Add(0.0f, &b);
    q.Advance(0.1f);
    q.Update();
    EXPECT_EQ(1u, log.size());

    // CancelAll: nothing present fires; later timers work.
    log.clear();
    a.onCall = nullptr;
    q.Add(0.0f, &a);
    // Takes out only what is in the queue now; the timer added next fires as usual.
    q.CancelAll();
    q.Add(0.0f, &b);
    q.Advance(0.1f);
    q.Update();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ('b', log[0][0]);
}

/*
 * Tests how ListenerHolder runs a pass over its registered observers. Calls follow registration
 * order, a duplicate registration is called once per entry, and a removal takes away one entry.
 * Further cases let an observer remove or add observers, start a nested pass, or destroy the
 * holder while it is being called. They check what the pass under way and the next pass see.
 * ScopedListenerRegistration is checked to register for its lifetime, including when it ends
 * during a pass.
 */
#include <gtest/gtest.h>
#include "base/ListenerHolder.h"
#include "base/ScopedListenerRegistration.h"
#include <memory>
#include <functional>

namespace
{
// The shared order vector collects ids across observers, so a test sees the sequence of calls and
// not only how many each one got.
struct Observer { int calls = 0; std::vector<int>* order = nullptr; int id = 0; };

struct Holder : ListenerHolder<Observer>
{
    void pass() { callListeners ([] (Observer& o) { ++o.calls; if (o.order) o.order->push_back (o.id); }); }
};
}

TEST (ListenerHolder, CallsInRegistrationOrderAndKeepsDuplicates)
{
    std::vector<int> order;
    Observer a { 0, &order, 1 }, b { 0, &order, 2 };
    Holder h;
    // b is registered twice, around a, and each entry is called on its own.
    h.addListener (&b);
    h.addListener (&a);
    h.addListener (&b);
    h.pass();
    EXPECT_EQ (order, (std::vector<int> { 2, 1, 2 }));
    // One removal takes away only b's earlier entry, which leaves a and then the later b.
    h.removeListener (&b);
    order.clear();
    h.pass();
    EXPECT_EQ (order, (std::vector<int> { 1, 2 }));
    h.removeListener (&a);
    h.removeListener (&a); // absent: no change
    h.removeListener (&b);
    h.pass();
    // a was told in both passes; b was told twice in the first and once in the second; the last
    // pass told nobody.
    EXPECT_EQ (a.calls, 2);
    EXPECT_EQ (b.calls, 3);
}

namespace
{
// An observer that may change the list it is on while it is being told.
struct Acting
{
    int id = 0;
    std::vector<int>* order = nullptr;
    std::function<void()> onCall;
};

struct ActingHolder : ListenerHolder<Acting>
{
    // The id is recorded before onCall runs, so a change made by the action never hides the
    // caller's own entry in this pass.
    void pass() { callListeners ([] (Acting& a) { a.order->push_back (a.id); if (a.onCall) a.onCall(); }); }
};
}

TEST (ListenerHolder, PassSurvivesChangesMadeByTheListenersItCalls)
{
    struct Case
    {
        const char* name;
        // Builds the actions of observers 1..4 (registered in that order) on the holder.
        std::function<void (ActingHolder&, std::vector<Acting>&)> arrange;
        std::vector<int> firstPass, secondPass;
    };

    // Each case gives the orders of two passes: the first shows how a change affects the pass it
    // is made in, the second shows the list it leaves behind.
    const std::vector<Case> cases {
        { "removes itself",
          [] (ActingHolder& h, std::vector<Acting>& o) { o[1].onCall = [&h, &o] { h.removeListener (&o[1]); }; },
          { 1, 2, 3, 4 }, { 1, 3, 4 } },
        { "removes an earlier one",
          [] (ActingHolder& h, std::vector<Acting>& o) { o[2].onCall = [&h, &o] { h.removeListener (&o[0]); }; },
          { 1, 2, 3, 4 }, { 2, 3, 4 } },
        { "removes a later one, which is not called any more",
          [] (ActingHolder& h, std::vector<Acting>& o) { o[0].onCall = [&h, &o] { h.removeListener (&o[2]); }; },
          { 1, 2, 4 }, { 1, 2, 4 } },
        { "removes itself and the next one",
          [] (ActingHolder& h, std::vector<Acting>& o) {
              o[1].onCall = [&h, &o] { h.removeListener (&o[1]); h.removeListener (&o[2]); };
          },
          { 1, 2, 4 }, { 1, 4 } },
        { "removes everybody",
          [] (ActingHolder& h, std::vector<Acting>& o) {
              // This also removes observer 5, which was never added; observers 3 and 4 are then
              // skipped by the pass under way.
              o[1].onCall = [&h, &o] { for (auto& a : o) h.removeListener (&a); };
          },
          { 1, 2 }, {} },
        { "adds one, which waits for the next pass",
          [] (ActingHolder& h, std::vector<Acting>& o) {
              // Clearing its own action keeps the second pass from adding observer 5 again as a
              // duplicate.
              o[1].onCall = [&h, &o] { h.addListener (&o[4]); o[1].onCall = nullptr; };
          },
          { 1, 2, 3, 4 }, { 1, 2, 3, 4, 5 } },
        { "adds one and removes itself",
          [] (ActingHolder& h, std::vector<Acting>& o) {
              o[0].onCall = [&h, &o] { h.addListener (&o[4]); h.removeListener (&o[0]); };
          },
          { 1, 2, 3, 4 }, { 2, 3, 4, 5 } },
        { "starts a nested pass that removes the caller's next one",
          [] (ActingHolder& h, std::vector<Acting>& o) {
              o[0].onCall = [&h, &o] { o[0].onCall = nullptr; h.pass(); };
              // Observer 1 clears its action before nesting, so this removal happens from the
              // nested pass on. The nested pass tells 1, 2 and 4; the outer pass then tells 2 and
              // 4, skips 3, and its second removal finds nothing.
              o[1].onCall = [&h, &o] { if (o[0].onCall == nullptr) h.removeListener (&o[2]); };
          },
          { 1, 1, 2, 4, 2, 4 }, { 1, 2, 4 } },
    };

    for (const auto& c : cases)
    {
        std::vector<int> order;
        // All five observers exist before any address is taken, and the vector is never resized,
        // so the registered pointers and the captured reference stay valid.
        std::vector<Acting> observers (5);
        for (int i = 0; i < 5; ++i)
            observers[(size_t) i] = { i + 1, &order, nullptr };

        ActingHolder holder;
        for (int i = 0; i < 4; ++i)
            holder.addListener (&observers[(size_t) i]);
        // The actions are set after registration, so they act on observers that are already in the
        // list.
        c.arrange (holder, observers);

        holder.pass();
        EXPECT_EQ (order, c.firstPass) << c.name;
        order.clear();
        holder.pass();
        EXPECT_EQ (order, c.secondPass) << c.name;
    }
}

TEST (ListenerHolder, AListenerMayDestroyTheHolderDuringAPass)
{
    // Observers 1 to 3; the holder goes while observer 2 is told, directly or in a pass that
    // observer 1 started. No pass under way touches it again, and nobody after 2 is called.
    for (const bool nested : { false, true })
    {
        SCOPED_TRACE (nested ? "nested pass" : "one pass");
        std::vector<int> order;
        std::vector<Acting> observers (3);
        // The holder lives on the heap so that an observer's action can destroy it with reset
        // during a pass.
        auto holder = std::make_unique<ActingHolder>();
        for (int i = 0; i < 3; ++i)
        {
            observers[(size_t) i] = { i + 1, &order, nullptr };
            holder->addListener (&observers[(size_t) i]);
        }

        // Both passes go through this raw pointer because holder itself is emptied while the pass
        // runs.
        auto* h = holder.get();
        if (nested)
            observers[0].onCall = [&observers, h] { observers[0].onCall = nullptr; h->pass(); };
        observers[1].onCall = [&holder] { holder.reset(); };

        h->pass();
        EXPECT_EQ (holder, nullptr);
        // Nested case: the outer pass tells 1, whose nested pass tells 1 again and then 2, which
        // destroys the holder; neither pass reaches 3.
        EXPECT_EQ (order, nested ? (std::vector<int> { 1, 1, 2 }) : (std::vector<int> { 1, 2 }));
    }
}

TEST (ScopedListenerRegistration, RegistersForItsLifetimeEvenWhenItEndsDuringAPass)
{
    std::vector<int> order;
    ActingHolder holder;
    Acting first { 1, &order, nullptr }, second { 2, &order, nullptr }, third { 3, &order, nullptr };

    {
        ScopedListenerRegistration one (holder, first);
        EXPECT_EQ (holder.getNumListeners(), 1);
    }
    // Leaving the block destroyed the registration, which removed the only entry.
    EXPECT_EQ (holder.getNumListeners(), 0);

    // The typical observer: it goes (and its registration with it) while it is being told.
    auto registration = std::make_unique<ScopedListenerRegistration<ActingHolder, Acting>> (holder, first);
    ScopedListenerRegistration two (holder, second), three (holder, third);
    // first ends its own registration while it is being told, so the second pass calls only 2 and
    // 3.
    first.onCall = [&registration] { registration.reset(); };

    holder.pass();
    EXPECT_EQ (order, (std::vector<int> { 1, 2, 3 }));
    order.clear();
    holder.pass();
    EXPECT_EQ (order, (std::vector<int> { 2, 3 }));
}

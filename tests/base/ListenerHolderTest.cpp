#include <gtest/gtest.h>
#include "base/ListenerHolder.h"

namespace
{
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
    h.addListener (&b);
    h.addListener (&a);
    h.addListener (&b);
    h.pass();
    EXPECT_EQ (order, (std::vector<int> { 2, 1, 2 }));
    h.removeListener (&b);
    order.clear();
    h.pass();
    EXPECT_EQ (order, (std::vector<int> { 1, 2 }));
    h.removeListener (&a);
    h.removeListener (&a); // absent: no change
    h.removeListener (&b);
    h.pass();
    EXPECT_EQ (a.calls, 2);
    EXPECT_EQ (b.calls, 3);
}

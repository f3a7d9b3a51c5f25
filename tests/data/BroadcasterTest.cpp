/*
 * Tests the data-change broadcaster and the application undo manager as singletons. Each change
 * the tests make to the undo history (perform, undo, redo, clearing), and each direct trigger, is
 * collapsed into one asynchronous pass that calls observers in registration order once the message
 * loop runs. The fixture fetches both singletons and runs the loop once; after each test it
 * destroys all DeletedAtShutdown objects and checks that both are gone. Further tests cover
 * observers added or removed during a pass, destruction order, undo storage limits, and the preset
 * broadcaster, which ignores undo.
 */
#include <gtest/gtest.h>

#include "data/actions/ApplicationUndoManager.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"

namespace
{
// Runs the JUCE message loop for 40 ms so that asynchronous updates already triggered are
// delivered; every call-count check that follows a trigger must come after this.
void pumpMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
}

struct CountingObserver : data::DataChangeObserver
{
    // When order is non-null, each call appends ident, so observers sharing one vector record the
    // order in which a pass reached them; calls counts every call either way.
    explicit CountingObserver (std::vector<int>* log = nullptr, int id = 0) : order (log), ident (id) {}
    void dataChanged() override
    {
        ++calls;
        if (order != nullptr)
            order->push_back (ident);
    }
    int calls = 0;
    std::vector<int>* order;
    int ident;
};

struct CountingPresetObserver : data::PresetDataChangeBroadcasterObserver
{
    void presetDataChanged() override { ++calls; }
    int calls = 0;
};

// With succeeds false, perform returns false and leaves the int alone. units sets the size that
// the undo manager weighs against its storage limit.
struct FlagAction : juce::UndoableAction
{
    FlagAction (int& target, int newValue, bool succeeds = true, int units = 10)
        : value (target), to (newValue), ok (succeeds), size (units) {}

    bool perform() override
    {
        if (! ok)
            return false;
        // The old value is captured on every perform, so a redo, which performs again, records the
        // value that undo had restored.
        from = value;
        value = to;
        return true;
    }
    bool undo() override { value = from; return true; }
    int getSizeInUnits() override { return size; }

    int& value;
    int to, from = 0;
    bool ok;
    int size;
};

class BroadcasterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        broadcaster = data::DataChangeBroadcaster::getInstance();
        undoManager = application::ApplicationUndoManager::getInstance();
        // Delivers anything already pending, so that counts in a test start from zero.
        pumpMessages();
    }

    void TearDown() override
    {
        // The two checks confirm that both singletons were among the deleted objects, so the next
        // test gets fresh instances.
        juce::DeletedAtShutdown::deleteAll();
        EXPECT_FALSE (data::DataChangeBroadcaster::hasInstance());
        EXPECT_FALSE (application::ApplicationUndoManager::hasInstance());
    }

    data::DataChangeBroadcaster* broadcaster = nullptr;
    application::ApplicationUndoManager* undoManager = nullptr;
    int model = 0;
};
} // namespace

// Two transactions, an undo and a redo all happen before the loop runs, yet each observer gets
// exactly one call.
TEST_F (BroadcasterTest, UndoStepsInOneTurnGiveOneNotification)
{
    CountingObserver first, second;
    broadcaster->addListener (&first);
    broadcaster->addListener (&second);

    undoManager->beginNewTransaction ("Edit");
    undoManager->perform (new FlagAction (model, 1));
    undoManager->beginNewTransaction ("Edit");
    undoManager->perform (new FlagAction (model, 2));
    undoManager->undo();
    undoManager->redo();
    EXPECT_EQ (model, 2);
    EXPECT_EQ (first.calls, 0); // nothing before the message loop runs

    pumpMessages();
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 1);

    // Clearing the history on its own counts as a change and brings a second pass.
    undoManager->clearUndoHistory();
    pumpMessages();
    EXPECT_EQ (first.calls, 2);

    // The observers live on the stack and must leave the list before they go out of scope; the
    // broadcaster lives on until TearDown.
    broadcaster->removeListener (&first);
    broadcaster->removeListener (&second);
}

TEST_F (BroadcasterTest, FailedPerformDoesNotNotifyButDirectTriggerDoes)
{
    CountingObserver observer;
    broadcaster->addListener (&observer);

    undoManager->beginNewTransaction ("Refused");
    // Because the action refuses, no undo step is kept (as canUndo shows) and no notification
    // follows.
    EXPECT_FALSE (undoManager->perform (new FlagAction (model, 5, false)));
    pumpMessages();
    EXPECT_EQ (observer.calls, 0);
    EXPECT_FALSE (undoManager->canUndo());

    // A direct trigger notifies without any undo step, and two triggers before the loop runs still
    // give one call.
    broadcaster->triggerAsyncUpdate();
    broadcaster->triggerAsyncUpdate();
    pumpMessages();
    EXPECT_EQ (observer.calls, 1);

    broadcaster->removeListener (&observer);
}

TEST_F (BroadcasterTest, PassRunsInRegistrationOrderAndLateObserversWait)
{
    std::vector<int> order;
    CountingObserver a (&order, 1), b (&order, 2);
    CountingObserver late (&order, 3);

    struct Registrar : data::DataChangeObserver
    {
        // Adds late during its first call. done stops it adding late again on the next pass, so
        // late is registered only once.
        void dataChanged() override
        {
            if (! done)
                data::DataChangeBroadcaster::getInstance()->addListener (toAdd);
            done = true;
        }
        data::DataChangeObserver* toAdd = nullptr;
        bool done = false;
    } registrar;
    registrar.toAdd = &late;

    // The order is b, registrar, a. registrar logs nothing, so the first pass gives {2, 1}; late,
    // added during that pass, is first called on the next pass, after a.
    broadcaster->addListener (&b);
    broadcaster->addListener (&registrar);
    broadcaster->addListener (&a);

    broadcaster->triggerAsyncUpdate();
    pumpMessages();
    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
    EXPECT_EQ (late.calls, 0);

    order.clear();
    broadcaster->triggerAsyncUpdate();
    pumpMessages();
    EXPECT_EQ (order, (std::vector<int> { 2, 1, 3 }));

    for (auto* o : std::initializer_list<data::DataChangeObserver*> { &a, &b, &late, &registrar })
        broadcaster->removeListener (o);

    // No observers: a pass does nothing and does not fail.
    broadcaster->triggerAsyncUpdate();
    pumpMessages();
    EXPECT_EQ (broadcaster->getNumListeners(), 0);
}

TEST_F (BroadcasterTest, ObserverLeavingDuringThePassDoesNotMakeTheNextOneMissIt)
{
    std::vector<int> order;
    struct Leaving : CountingObserver
    {
        using CountingObserver::CountingObserver;
        void dataChanged() override
        {
            CountingObserver::dataChanged();
            // Removing itself while the pass runs must not make the pass skip next: all three are
            // still called in order.
            data::DataChangeBroadcaster::getInstance()->removeListener (this);
        }
    } leaving (&order, 1);
    CountingObserver next (&order, 2), last (&order, 3);

    broadcaster->addListener (&leaving);
    broadcaster->addListener (&next);
    broadcaster->addListener (&last);

    broadcaster->triggerAsyncUpdate();
    pumpMessages();
    EXPECT_EQ (order, (std::vector<int> { 1, 2, 3 }));

    order.clear();
    broadcaster->triggerAsyncUpdate();
    pumpMessages();
    // leaving has unregistered itself, so only next and last remain.
    EXPECT_EQ (order, (std::vector<int> { 2, 3 }));

    broadcaster->removeListener (&next);
    broadcaster->removeListener (&last);
}

TEST_F (BroadcasterTest, UndoManagerOutlivesTheBroadcasterThatCreatedIt)
{
    // Starts from no instances, so every singleton that exists afterwards was created by this
    // test.
    juce::DeletedAtShutdown::deleteAll();
    ASSERT_FALSE (application::ApplicationUndoManager::hasInstance());

    data::DataChangeBroadcaster::getInstance(); // builds the undo manager on its way

    // The undo manager deletes its history when it goes: the action notes who is still there.
    struct Witness : juce::UndoableAction
    {
        explicit Witness (bool& flag) : broadcasterAlive (flag) {}
        // Runs when the undo manager deletes its history, and records whether the broadcaster
        // still exists at that moment.
        ~Witness() override { broadcasterAlive = data::DataChangeBroadcaster::hasInstance(); }
        bool perform() override { return true; }
        bool undo() override { return true; }
        bool& broadcasterAlive;
    };
    // Starts true, so the final check also fails if the action is never destroyed.
    bool broadcasterAliveWhenUndoManagerWent = true;
    application::ApplicationUndoManager::getInstance()->perform (new Witness (broadcasterAliveWhenUndoManagerWent));

    juce::DeletedAtShutdown::deleteAll();
    EXPECT_FALSE (application::ApplicationUndoManager::hasInstance());
    // false shows that the broadcaster was already gone when the undo manager deleted its history.
    EXPECT_FALSE (broadcasterAliveWhenUndoManagerWent);
}

TEST_F (BroadcasterTest, ShutdownOrderEitherWayIsSafe)
{
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_FALSE (application::ApplicationUndoManager::hasInstance());

    // Undo manager first, broadcaster later: the broadcaster unregisters itself on the way out.
    auto* manager = application::ApplicationUndoManager::getInstance();
    auto* later = data::DataChangeBroadcaster::getInstance();
    CountingObserver observer;
    later->addListener (&observer);
    manager->beginNewTransaction ("Edit");
    manager->perform (new FlagAction (model, 3));
    pumpMessages();
    EXPECT_EQ (observer.calls, 1);
    later->removeListener (&observer);

    // Deleting the broadcaster directly leaves the undo manager running; the perform that follows
    // must only change model.
    delete later;
    manager->beginNewTransaction ("Edit");
    manager->perform (new FlagAction (model, 4)); // must not reach the deleted broadcaster
    pumpMessages();
    EXPECT_EQ (model, 4);
}

TEST_F (BroadcasterTest, UndoLimitsKeepHistoryAsConfigured)
{
    // Framework defaults: 30000 units, so 40 steps of 1000 units keep only the last 30.
    for (int i = 1; i <= 40; ++i)
    {
        undoManager->beginNewTransaction ("Step");
        undoManager->perform (new FlagAction (model, i, true, 1000));
    }
    int undos = 0;
    // undo returns false once no step is left, so the loop counts the transactions that were kept.
    while (undoManager->undo())
        ++undos;
    EXPECT_EQ (undos, 30);

    // Start-up's limits keep every one of them.
    undoManager->clearUndoHistory();
    undoManager->setMaxNumberOfStoredUnits (application::ApplicationUndoManager::applicationMaxUnits,
                                           application::ApplicationUndoManager::applicationMinTransactions);
    for (int i = 1; i <= 40; ++i)
    {
        undoManager->beginNewTransaction ("Step");
        undoManager->perform (new FlagAction (model, i, true, 1000));
    }
    undos = 0;
    while (undoManager->undo())
        ++undos;
    EXPECT_EQ (undos, 40);
}

TEST (PresetDataChangeBroadcaster, CollapsesTriggersAndIgnoresUndo)
{
    // This test has no fixture, so it fetches its own singletons and clears them with deleteAll at
    // the end.
    auto* broadcaster = data::PresetDataChangeBroadcaster::getInstance();
    CountingPresetObserver observer;
    broadcaster->addListener (&observer);
    broadcaster->addListener (&observer);

    broadcaster->triggerAsyncUpdate();
    broadcaster->triggerAsyncUpdate();
    // Two triggers collapse into one pass, and that pass calls the twice-registered observer once
    // per registration: 2 calls, not 4.
    pumpMessages();
    EXPECT_EQ (observer.calls, 2); // registered twice: called twice in one pass

    int model = 0;
    auto* undoManager = application::ApplicationUndoManager::getInstance();
    // An undo step reaches only the data broadcaster, so this count stays at 2.
    undoManager->perform (new FlagAction (model, 1));
    pumpMessages();
    EXPECT_EQ (observer.calls, 2);

    broadcaster->removeListener (&observer);
    // One removal drops only one of the two registrations, so this pass still calls the observer
    // once, bringing the count to 3.
    broadcaster->triggerAsyncUpdate();
    pumpMessages();
    EXPECT_EQ (observer.calls, 3);
    broadcaster->removeListener (&observer);

    juce::DeletedAtShutdown::deleteAll();
}

/*
 * Checks that the singleton broadcaster turns pending triggers into one preferencesDataChanged
 * call per listener, in the order the listeners were added. It also checks that a removed listener
 * gets no call and that deleting the instance leaves none behind.
 */
#include "base/PreferencesDataChangeBroadcaster.h"

#include <gtest/gtest.h>

#include <vector>

using application::PreferencesDataChangeBroadcaster;

namespace
{
struct Observer : public application::PreferencesDataChangeBroadcasterObserver
{
    Observer (std::vector<int>& log, int id) : log (log), id (id) {}
    void preferencesDataChanged() override { log.push_back (id); }
    std::vector<int>& log;
    int id;
};
} // namespace

TEST (PreferencesDataChangeBroadcaster, TriggersCollapseIntoOneCallPerObserverInRegistrationOrder)
{
    auto* broadcaster = PreferencesDataChangeBroadcaster::getInstance();
    std::vector<int> log;
    Observer first (log, 1), second (log, 2);
    broadcaster->addListener (&first);
    broadcaster->addListener (&second);

    broadcaster->triggerAsyncUpdate();
    // A second trigger comes through the change-listener entry with no source before the flush;
    // the log of 1, 2 shows both triggers were delivered once.
    broadcaster->changeListenerCallback (nullptr);
    broadcaster->handleUpdateNowIfNeeded();
    EXPECT_EQ (log, std::vector<int> ({ 1, 2 }));

    broadcaster->removeListener (&first);
    broadcaster->triggerAsyncUpdate();
    broadcaster->handleUpdateNowIfNeeded();
    EXPECT_EQ (log, std::vector<int> ({ 1, 2, 2 }));

    delete broadcaster;
    EXPECT_FALSE (PreferencesDataChangeBroadcaster::hasInstance());
}

/*
 * Checks the selection-status singletons. Each one starts on index 0, and the tab status starts
 * with an empty name. Several writes made before handleUpdateNowIfNeeded reach an observer as one
 * call that sees only the last selection. Passing a status its own vector keeps the selection and
 * still notifies. An observer that removes itself during a notification pass does not stop the
 * later observers from being called. After each test, TearDown deletes whichever status instances
 * exist.
 */
#include "data/SelectedProgramStatus.h"
#include "ui/SelectedTabStatus.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/SelectedUserRevFXStatus.h"

#include <gtest/gtest.h>

using namespace ui;

namespace
{
// Records the selection as it stands at the moment of each call; with removeSelf set it
// unregisters inside its own callback, so removal is tested while the notification pass is still
// running.
struct ProgramObserver : public SelectedProgramStatusObserver
{
    void selectedProgramStatusChanged() override
    {
        seen.push_back (SelectedProgramStatus::getInstance()->getSelectedPrograms());
        if (removeSelf)
            SelectedProgramStatus::getInstance()->removeListener (this);
    }

    std::vector<std::vector<int>> seen;
    bool removeSelf = false;
};

// hasInstance is checked first so that teardown does not create a status only to delete it.
template <typename Status>
void deleteStatus()
{
    if (Status::hasInstance()) delete Status::getInstance();
}

class SelectionStatusTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        deleteStatus<SelectedProgramStatus>();
        deleteStatus<SelectedTabStatus>();
        deleteStatus<SelectedUserOscStatus>();
        deleteStatus<SelectedUserModFXStatus>();
        deleteStatus<SelectedUserDelFXStatus>();
        deleteStatus<SelectedUserRevFXStatus>();
    }
};
} // namespace

TEST_F (SelectionStatusTest, EverySelectionStartsAtIndexZero)
{
    const std::vector<int> first { 0 };
    EXPECT_EQ (SelectedProgramStatus::getInstance()->getSelectedPrograms(), first);
    EXPECT_EQ (SelectedUserOscStatus::getInstance()->getSelectedSlots(), first);
    EXPECT_EQ (SelectedUserModFXStatus::getInstance()->getSelectedSlots(), first);
    EXPECT_EQ (SelectedUserDelFXStatus::getInstance()->getSelectedSlots(), first);
    EXPECT_EQ (SelectedUserRevFXStatus::getInstance()->getSelectedSlots(), first);
    EXPECT_EQ (SelectedTabStatus::getInstance()->tabIndex, 0);
    EXPECT_TRUE (SelectedTabStatus::getInstance()->tabName.isEmpty());
}

TEST_F (SelectionStatusTest, WritesBeforeTheUpdateGiveOneCallWithTheLastSelection)
{
    auto* status = SelectedProgramStatus::getInstance();
    ProgramObserver observer;
    status->addListener (&observer);

    // Two writes before the update is handled: the single call reads the current value, so it sees
    // { 7 } and never { 3, 5, 9 }.
    status->setSelectedPrograms ({ 3, 5, 9 });
    status->setSelectedPrograms ({ 7 });
    status->handleUpdateNowIfNeeded();

    ASSERT_EQ (observer.seen.size(), 1u);
    EXPECT_EQ (observer.seen[0], std::vector<int> ({ 7 }));

    // An empty selection still notifies, and the observer receives it as an empty vector.
    status->setSelectedPrograms ({});
    status->handleUpdateNowIfNeeded();
    ASSERT_EQ (observer.seen.size(), 2u);
    EXPECT_TRUE (observer.seen[1].empty());

    status->removeListener (&observer);
}

TEST_F (SelectionStatusTest, SettingTheOwnVectorKeepsItAndStillNotifies)
{
    auto* status = SelectedProgramStatus::getInstance();
    ProgramObserver observer;
    status->addListener (&observer);

    // Writes the field directly, then hands the setter that same vector: the self-assignment must
    // leave { 4, 2 } in place and still count as one change.
    status->selectedPrograms = { 4, 2 };
    status->setSelectedPrograms (status->selectedPrograms);
    status->handleUpdateNowIfNeeded();

    EXPECT_EQ (status->getSelectedPrograms(), std::vector<int> ({ 4, 2 }));
    EXPECT_EQ (observer.seen.size(), 1u);
    status->removeListener (&observer);
}

TEST_F (SelectionStatusTest, AnObserverRemovingItselfDuringTheCallsDoesNotDisturbTheOthers)
{
    auto* status = SelectedProgramStatus::getInstance();
    ProgramObserver leaving, staying;
    // The leaving observer is registered first, so it removes itself while the staying one is
    // still waiting for its turn in the same pass.
    leaving.removeSelf = true;
    status->addListener (&leaving);
    status->addListener (&staying);

    status->setSelectedPrograms ({ 1 });
    status->handleUpdateNowIfNeeded();
    status->setSelectedPrograms ({ 2 });
    status->handleUpdateNowIfNeeded();

    EXPECT_EQ (leaving.seen.size(), 1u);
    // The observer after the leaving one hears both changes, the first in the same pass.
    ASSERT_EQ (staying.seen.size(), 2u);
    EXPECT_EQ (staying.seen.front(), std::vector<int> ({ 1 }));
    EXPECT_EQ (staying.seen.back(), std::vector<int> ({ 2 }));
    status->removeListener (&staying);
}

TEST_F (SelectionStatusTest, TabAndUserUnitStatusesStoreWhatTheyAreGiven)
{
    // The setter stores the index and the name exactly as given.
    SelectedTabStatus::getInstance()->setSelectedTab (3, "USER DELAY FX");
    EXPECT_EQ (SelectedTabStatus::getInstance()->tabIndex, 3);
    EXPECT_EQ (SelectedTabStatus::getInstance()->tabName, "USER DELAY FX");

    SelectedUserDelFXStatus::getInstance()->setSelectedSlots ({ 2, 6 });
    EXPECT_EQ (SelectedUserDelFXStatus::getInstance()->getSelectedSlots(), std::vector<int> ({ 2, 6 }));
    // Setting the delay FX slots leaves the reverb status at its starting { 0 }, since each status
    // holds its own selection.
    EXPECT_EQ (SelectedUserRevFXStatus::getInstance()->getSelectedSlots(), std::vector<int> ({ 0 }));
}

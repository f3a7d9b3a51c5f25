/*
 * Checks the two status singletons that tell listeners whether the library is edited and which
 * file it was last saved to. Each test takes the singleton, registers recording listeners, changes
 * the value, then calls handleUpdateNowIfNeeded so that the notification arrives at once instead
 * of on the message loop. After that it compares what the listeners recorded. TearDown deletes
 * both singletons, so each test starts from a new instance that is unedited and has no saved file.
 * The listeners live on the stack, so every test removes them before it ends.
 */
#include "base/DataEditStatus.h"
#include "base/LastSavedFileStatus.h"

#include <gtest/gtest.h>

#include <vector>

using application::DataEditStatus;
using application::LastSavedFileStatus;

namespace
{
// Keeps every value it hears and also writes its id into a log shared with other listeners, so a
// test can check both what was delivered and in which order.
struct RecordingEditListener : public application::DataEditStatusListener
{
    explicit RecordingEditListener (std::vector<int>& log, int id) : log (log), id (id) {}
    void dataEditStatusChanged (const bool& edited) override
    {
        values.push_back (edited);
        log.push_back (id);
    }

    std::vector<int>& log;
    int id;
    std::vector<bool> values;
};

struct RecordingFileListener : public application::LastSavedFileStatusListener
{
    void lastSavedFileStatusChanged (const juce::String& path) override { paths.add (path); }
    juce::StringArray paths;
};

class EditStatusTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Deleting the instance makes the next getInstance build a new one, so no value or
        // listener carries over into the next test.
        if (DataEditStatus::hasInstance()) delete DataEditStatus::getInstance();
        if (LastSavedFileStatus::hasInstance()) delete LastSavedFileStatus::getInstance();
    }
};
} // namespace

TEST_F (EditStatusTest, StartsUneditedAndCollapsesChangesIntoOneCallInRegistrationOrder)
{
    auto* status = DataEditStatus::getInstance();
    EXPECT_FALSE (status->isEdited());

    std::vector<int> order;
    RecordingEditListener first (order, 1), second (order, 2);
    status->addListener (&first);
    status->addListener (&second);

    // Setting true twice before the update must still reach each listener only once, in the order
    // they were added.
    status->setEdited (true);
    status->setEdited (true);
    EXPECT_TRUE (status->isEdited());
    status->handleUpdateNowIfNeeded();

    EXPECT_EQ (first.values, std::vector<bool> ({ true }));
    EXPECT_EQ (second.values, std::vector<bool> ({ true }));
    EXPECT_EQ (order, std::vector<int> ({ 1, 2 }));

    status->removeListener (&first);
    status->removeListener (&second);
}

TEST_F (EditStatusTest, EqualValueNotifiesNobodyButAChangeBackBeforeTheUpdateStillNotifies)
{
    auto* status = DataEditStatus::getInstance();
    std::vector<int> order;
    RecordingEditListener listener (order, 1);
    status->addListener (&listener);

    // The status is already false, so setting false queues nothing and the listener hears nothing.
    status->setEdited (false);
    status->handleUpdateNowIfNeeded();
    EXPECT_TRUE (listener.values.empty());

    // A change to true and back to false before the update still gives one call, with the final
    // value false.
    status->setEdited (true);
    status->setEdited (false);
    status->handleUpdateNowIfNeeded();
    EXPECT_EQ (listener.values, std::vector<bool> ({ false }));

    status->removeListener (&listener);
}

TEST_F (EditStatusTest, LastSavedFileTellsNamesApartByCase)
{
    // Two names that differ only in case are two files here; the title must follow the second.
    auto* status = LastSavedFileStatus::getInstance();
    RecordingFileListener listener;
    status->addListener (&listener);

    status->setLastSavedFile ("/tmp/Lib.pvlnqzlib");
    status->handleUpdateNowIfNeeded();
    EXPECT_EQ (listener.paths, juce::StringArray ({ "/tmp/Lib.pvlnqzlib" }));

    // The same path again adds no notification, so the listener still holds one entry.
    status->setLastSavedFile ("/tmp/Lib.pvlnqzlib");
    status->handleUpdateNowIfNeeded();
    EXPECT_EQ (listener.paths.size(), 1);

    // The comparison is case-sensitive, so this path counts as a change and replaces the last
    // saved file.
    status->setLastSavedFile ("/tmp/LIB.pvlnqzlib");
    status->handleUpdateNowIfNeeded();
    EXPECT_EQ (listener.paths, juce::StringArray ({ "/tmp/Lib.pvlnqzlib", "/tmp/LIB.pvlnqzlib" }));
    EXPECT_EQ (status->getLastSavedFile(), "/tmp/LIB.pvlnqzlib");

    // An empty file is passed on to the listeners as an empty string.
    status->setLastSavedFile ({});
    status->handleUpdateNowIfNeeded();
    EXPECT_EQ (listener.paths, juce::StringArray ({ "/tmp/Lib.pvlnqzlib", "/tmp/LIB.pvlnqzlib", "" }));

    status->removeListener (&listener);
}

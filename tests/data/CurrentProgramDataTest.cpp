/*
 * Tests the current-program model: which program it points at for a library, preset, missing or
 * out-of-range selection, when it notifies its observers, and what it sends through the connected
 * transmitter, as captured by recorder. The fixture fills the model from a fixed seed and appends
 * one preset. model() fetches the singleton, and deliverNotifications runs the pending
 * asynchronous notifications at once. Undo steps that edit the current library program notify
 * without sending. Nothing is sent while the MIDI manager is busy, and the model still notifies
 * when the manager is gone.
 */
#include "ActionTestSupport.h"

#include "data/CurrentProgramData.h"
#include "data/actions/SetProgramDataAction.h"
#include "data/SelectedProgramStatus.h"

using namespace actiontest;
using x40893_data::CurrentProgramData;

namespace
{
struct CountingObserver : x40893_data::CurrentProgramDataObserver
{
    // Registers in the constructor and unregisters in the destructor, so the registration lasts
    // exactly as long as the object; each call also records the name of the program current at
    // that moment.
    explicit CountingObserver (CurrentProgramData& m) : model (m) { model.addListener (this); }
    ~CountingObserver() override { model.removeListener (this); }
    void currentProgramDataChanged() override
    {
        ++calls;
        lastName = model.getProgramData().getProgramName();
    }

    CurrentProgramData& model;
    int calls = 0;
    juce::String lastName;
};

class CurrentProgram : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // A fixed seed makes the filled library the same on every run.
        juce::Random random (31);
        fillModel (random);

        x40893_data::PresetData preset;
        preset.programs[3] = makeProgram (random, "Preset three");
        // The cases expect this preset at index 0 and treat index 1 as beyond the list.
        dataCenter().presetLibrary.append (preset);
    }

    static CurrentProgramData& model() { return *Singleton<CurrentProgramData>::getInstance(); }

    // The observers run on a later turn of the message loop; run that turn now.
    static void deliverNotifications()
    {
        // Delivers the undo manager's messages first, since they can queue the model's update,
        // then runs that update without waiting for the loop.
        deliverUndoManagerMessages();
        model().handleUpdateNowIfNeeded();
    }
};

struct SelectionCase
{
    const char* name;
    std::function<void (CurrentProgramData&)> select;
    // A function rather than a pointer, so the address is taken during the test, after SetUp has
    // filled the model.
    std::function<const x40893_data::ProgramData*()> expectedSent; // nullptr: nothing is sent
    juce::String expectedName;
};

// Lets gtest print a case by its name.
std::ostream& operator<< (std::ostream& os, const SelectionCase& c) { return os << c.name; }

const SelectionCase selectionCases[] = {
    { "LibraryProgram", [] (CurrentProgramData& m) { m.selectLibraryProgram (7); },
      [] { return &library().programs[7]; }, "Prog 7" },
    { "PresetProgram", [] (CurrentProgramData& m) { m.selectPresetProgram (0, 3); },
      [] { return &dataCenter().presetLibrary.getPresetData (0).programs[3]; }, "Preset three" },
    { "NoProgram", [] (CurrentProgramData& m) { m.clearProgram(); },
      [] { return (const x40893_data::ProgramData*) nullptr; }, "Init Program" },
    { "PresetBeyondTheList", [] (CurrentProgramData& m) { m.selectPresetProgram (1, 3); },
      [] { return &x40893_data::fallbackProgramData(); }, "Init Program" },
    { "LibraryNumberAbove499", [] (CurrentProgramData& m) { m.selectLibraryProgram (500); },
      [] { return &x40893_data::fallbackProgramData(); }, "Init Program" },
};

class CurrentProgramSelection : public CurrentProgram, public ::testing::WithParamInterface<SelectionCase>
{
};
} // namespace

TEST_F (CurrentProgram, StartsWithTheSingleSelectedProgramWithoutSending)
{
    // Set before the first use of model() in this test, so the model starts from this selection.
    Singleton<ui::SelectedProgramStatus>::getInstance()->selectedPrograms = { 0 };
    CountingObserver observer (model());
    deliverNotifications();

    EXPECT_EQ (CurrentProgramData::LibraryProgram, model().source);
    EXPECT_EQ (&library().programs[0], &model().getProgramData());
    EXPECT_EQ (0, observer.calls);
    EXPECT_EQ (0, recorder->getNumTransmitted());
}

TEST_F (CurrentProgram, StartsWithoutProgramWhenSeveralAreSelected)
{
    Singleton<ui::SelectedProgramStatus>::getInstance()->selectedPrograms = { 4, 5 };
    EXPECT_EQ (CurrentProgramData::NoProgram, model().source);
    // With no program, the index is -1 and getProgramData returns the shared fallback.
    EXPECT_EQ (-1, model().programIndex);
    EXPECT_EQ (&x40893_data::fallbackProgramData(), &model().getProgramData());
}

// Every selection notifies once; only an existing program is sent, and exactly as it is.
TEST_P (CurrentProgramSelection, NotifiesOnceAndSendsTheCurrentProgram)
{
    const auto& c = GetParam();
    CountingObserver observer (model());

    c.select (model());
    model().transmitAndNotify();
    deliverNotifications();

    EXPECT_EQ (1, observer.calls);
    // Trailing spaces are trimmed from the stored name before comparing.
    EXPECT_EQ (c.expectedName, observer.lastName.trimEnd());

    const auto* expected = c.expectedSent();
    // An ASSERT, so front() is never read from an empty list; for example, NoProgram expects 0
    // programs sent and PresetBeyondTheList expects 1 (the fallback).
    ASSERT_EQ (expected != nullptr ? 1u : 0u, recorder->programs.size());
    EXPECT_TRUE (recorder->tuneScales.empty() && recorder->tuneOcts.empty());
    if (expected != nullptr)
    {
        EXPECT_TRUE (*expected == recorder->programs.front());
        // The hash is compared separately, so the sent copy must carry the same hash as well as
        // equal data.
        EXPECT_EQ (expected->hash, recorder->programs.front().hash);
    }
}

INSTANTIATE_TEST_SUITE_P (Sources, CurrentProgramSelection, ::testing::ValuesIn (selectionCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (CurrentProgram, UndoOfTheCurrentLibraryProgramNotifiesWithoutSending)
{
    CountingObserver observer (model());
    model().selectLibraryProgram (7);
    model().transmitAndNotify();
    deliverNotifications();
    ASSERT_EQ (1u, recorder->programs.size());

    juce::Random random (5);
    ASSERT_TRUE (performInTransaction (new x40893_action::SetProgramDataAction (7, makeProgram (random, "Edited"))));
    deliverNotifications();
    EXPECT_EQ (2, observer.calls);
    EXPECT_EQ (juce::String ("Edited"), observer.lastName.trimEnd());

    undoManager().undo();
    deliverNotifications();
    EXPECT_EQ (3, observer.calls);
    EXPECT_EQ (juce::String ("Prog 7"), observer.lastName.trimEnd());

    undoManager().redo();
    deliverNotifications();
    EXPECT_EQ (4, observer.calls);
    EXPECT_EQ (juce::String ("Edited"), observer.lastName.trimEnd());

    EXPECT_EQ (1u, recorder->programs.size());
}

TEST_F (CurrentProgram, UndoWhileAPresetProgramIsCurrentDoesNotNotify)
{
    CountingObserver observer (model());
    model().selectPresetProgram (0, 3);
    model().transmitAndNotify();
    deliverNotifications();

    juce::Random random (6);
    ASSERT_TRUE (performInTransaction (new x40893_action::SetProgramDataAction (3, makeProgram (random, "Library"))));
    undoManager().undo();
    deliverNotifications();

    // The preset program is current, so editing and undoing library slot 3 leaves the count at the
    // one call from the selection.
    EXPECT_EQ (1, observer.calls);
    EXPECT_EQ (1u, recorder->programs.size());
}

TEST_F (CurrentProgram, UndoReachesALibraryProgramChosenAfterAStartWithoutProgram)
{
    // An empty selection starts the model with no program, yet a later library choice still makes
    // edits to slot 2 notify.
    Singleton<ui::SelectedProgramStatus>::getInstance()->selectedPrograms = {};
    CountingObserver observer (model());
    model().selectLibraryProgram (2);
    model().transmitAndNotify();
    deliverNotifications();

    juce::Random random (7);
    ASSERT_TRUE (performInTransaction (new x40893_action::SetProgramDataAction (2, makeProgram (random, "Changed"))));
    deliverNotifications();
    EXPECT_EQ (2, observer.calls);
}

TEST_F (CurrentProgram, NothingIsSentWhileTransmissionIsDisabledNorAfterwards)
{
    auto* manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();
    CountingObserver observer (model());

    manager->busy = true;
    model().selectLibraryProgram (9);
    model().transmitAndNotify();
    deliverNotifications();
    // Clearing busy afterwards must not send the earlier selection late; only the next
    // transmitAndNotify sends.
    manager->busy = false;
    deliverNotifications();

    EXPECT_EQ (1, observer.calls);
    EXPECT_EQ (0, recorder->getNumTransmitted());

    model().selectLibraryProgram (10);
    model().transmitAndNotify();
    ASSERT_EQ (1u, recorder->programs.size());
    EXPECT_TRUE (library().programs[10] == recorder->programs.front());
}

TEST_F (CurrentProgram, NegativeIndicesReachTheSparePrograms)
{
    model().selectLibraryProgram (-2);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ (&library().spareProgram, &model().getProgramData());
    EXPECT_EQ ("Program Number Error: -2\n", ::testing::internal::GetCapturedStdout());

    model().selectPresetProgram (0, -4);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ (&dataCenter().presetLibrary.getPresetData (0).spareProgram, &model().getProgramData());
    EXPECT_EQ ("Preset Program Number Error: -4\n", ::testing::internal::GetCapturedStdout());
}

TEST_F (CurrentProgram, ClearedProgramShowsTheFallback)
{
    model().clearProgram();
    const auto& program = model().getProgramData();
    EXPECT_EQ (juce::String ("Init Program"), program.getProgramName());
    // The fallback carries the name Init Program and empty programmer and comment texts.
    EXPECT_TRUE (program.information.programmer.isEmpty());
    EXPECT_TRUE (program.information.comment.isEmpty());
}

// The model reaches the instrument only through the transmitter the MIDI layer connects: the
// manager connects itself while it lives, and without it the model still notifies.
TEST_F (CurrentProgram, TheManagerIsTheConnectedTransmitterOnlyWhileItLives)
{
    using x40893_data::CurrentValueTransmitter;
    EXPECT_EQ (CurrentValueTransmitter::getConnected(), Singleton<x40893_midi::MidiCommunicationManager>::getInstance());

    delete Singleton<x40893_midi::MidiCommunicationManager>::getInstance();
    // The recorder belonged to the deleted manager, so the fixture's pointer is cleared before
    // anything could use it.
    recorder = nullptr;
    EXPECT_EQ (CurrentValueTransmitter::getConnected(), nullptr);

    CountingObserver observer (model());
    model().selectLibraryProgram (7);
    model().transmitAndNotify();
    deliverNotifications();
    EXPECT_EQ (1, observer.calls);

    // A new manager connects itself as it is created; useTransmitter returns the installed
    // recorder, and program 7, still current, is sent to it.
    auto* manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();
    EXPECT_EQ (CurrentValueTransmitter::getConnected(), manager);
    auto& newRecorder = manager->useTransmitter (std::make_unique<Recorder>());
    model().transmitAndNotify();
    ASSERT_EQ (1u, newRecorder.programs.size());
    EXPECT_TRUE (library().programs[7] == newRecorder.programs.front());
}

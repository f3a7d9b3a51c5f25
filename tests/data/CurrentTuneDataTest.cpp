/*
 * Tests the tuning edit buffers, the global scale and octave arrays that loads fill from a user
 * slot of the library and that commits write back. Loads and commits mask each byte to seven bits,
 * and a commit refreshes the slot's hash. Data is sent only while tuningPageActive is set and the
 * MIDI manager is not busy. Out-of-range indices are refused with a printed line and change
 * nothing. Pasting the octave default or a scale template is one undoable step, and changes to the
 * undo history reach scale observers in one collapsed pass.
 */
#include "ActionTestSupport.h"

using namespace actiontest;
using x40893_data::CurrentTuneOctData;
using x40893_data::CurrentTuneScaleData;

namespace
{
struct ScaleObserver : x40893_data::CurrentTuneScaleDataObserver
{
    // Registers with the scale singleton for its whole lifetime, like the program observer in the
    // other tests.
    ScaleObserver() { Singleton<CurrentTuneScaleData>::getInstance()->addListener (this); }
    ~ScaleObserver() override { Singleton<CurrentTuneScaleData>::getInstance()->removeListener (this); }
    void currentTuneScaleDataChanged() override { ++calls; }
    int calls = 0;
};

class TuningEditBuffer : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        juce::Random random (77);
        fillModel (random);
    }

    static CurrentTuneScaleData& scales() { return *Singleton<CurrentTuneScaleData>::getInstance(); }
    static CurrentTuneOctData& octaves() { return *Singleton<CurrentTuneOctData>::getInstance(); }
};
} // namespace

TEST_F (TuningEditBuffer, CommitMasksToSevenBitsAndRefreshesTheHash)
{
    for (size_t i = 0; i < sizeof (x40893_data::tuneScaleEditBuffer); ++i)
        x40893_data::tuneScaleEditBuffer[i] = (juce::uint8) (0x80 | (i * 7));
    for (size_t i = 0; i < sizeof (x40893_data::tuneOctEditBuffer); ++i)
        x40893_data::tuneOctEditBuffer[i] = (juce::uint8) (0xff - i);
    // The texts are saved to show that a commit changes only the binary and the hash.
    const auto scaleTexts = library().tuneScales[4].information;

    CurrentTuneScaleData::setTuneScaleToTuningList (4);
    CurrentTuneOctData::setTuneOctToTuningList (0);

    const auto& scale = library().tuneScales[4];
    for (size_t i = 0; i < sizeof (scale.binary); ++i)
        ASSERT_EQ ((x40893_data::tuneScaleEditBuffer[i] & 0x7f), scale.binary[i]) << i;
    EXPECT_EQ (md5Of (scale.binary, sizeof (scale.binary)), scale.hash);
    EXPECT_EQ (scaleTexts, scale.information);

    const auto& octave = library().tuneOcts[0];
    for (size_t i = 0; i < sizeof (octave.binary); ++i)
        ASSERT_EQ ((x40893_data::tuneOctEditBuffer[i] & 0x7f), octave.binary[i]) << i;
    EXPECT_EQ (md5Of (octave.binary, sizeof (octave.binary)), octave.hash);

    // A commit is no undo step and leaves the edited flag to the actions.
    EXPECT_FALSE (undoManager().canUndo());
    EXPECT_FALSE (editStatus().isEdited());
}

TEST_F (TuningEditBuffer, LoadThenCommitLeavesTheSlotAsItWas)
{
    // The octave slot is copied before the load, so the commit of the same slot can be checked to
    // leave it equal.
    const auto before = library().tuneOcts[3];
    octaves().loadUserOctave (3);
    EXPECT_EQ (0, std::memcmp (x40893_data::tuneOctEditBuffer, before.binary, sizeof (before.binary)));
    CurrentTuneOctData::setTuneOctToTuningList (3);
    EXPECT_TRUE (before == library().tuneOcts[3]);
}

TEST_F (TuningEditBuffer, LoadMasksTheBufferButLeavesTheSlot)
{
    // A byte with its high bit set; updating the hash keeps the saved copy consistent, and the
    // load should give 0xc5 & 0x7f = 0x45 in the buffer.
    library().tuneScales[2].binary[10] = 0xc5;
    library().tuneScales[2].updateHash();
    const auto before = library().tuneScales[2];

    scales().loadUserScale (2);
    EXPECT_EQ (0x45, x40893_data::tuneScaleEditBuffer[10]);
    EXPECT_TRUE (before == library().tuneScales[2]);
}

TEST_F (TuningEditBuffer, NothingIsSentWhileTheTuningPageIsHidden)
{
    // With the page hidden, every load, commit, paste and direct send below must reach no
    // transmitter.
    tuningPageActive = 0;
    currentTuningSlot = 8;

    scales().loadUserScale (2);
    octaves().loadUserOctave (1);
    CurrentTuneScaleData::setTuneScaleToTuningList (2);
    CurrentTuneOctData::setTuneOctToTuningList (1);
    scales().transmitAndNotify();
    octaves().transmitAndNotify();
    CurrentTuneScaleData::pasteTuneScaleTemplate (3);
    CurrentTuneOctData::pasteTuneOctDefault();
    CurrentTuneScaleData::transmitEditBuffer();
    CurrentTuneOctData::transmitEditBuffer();

    EXPECT_EQ (0, recorder->getNumTransmitted());
}

TEST_F (TuningEditBuffer, TheEditBufferIsSentWithoutTouchingTheLibrary)
{
    tuningPageActive = 1;
    currentTuningSlot = 9; // user scale 4
    const auto model = snapshotModel();
    // 0x93 masked to seven bits is 0x13, the value every sent byte must hold.
    std::memset (x40893_data::tuneScaleEditBuffer, 0x93, sizeof (x40893_data::tuneScaleEditBuffer));

    CurrentTuneScaleData::transmitEditBuffer();
    ASSERT_EQ (1u, recorder->tuneScales.size());
    for (auto byte : recorder->tuneScales[0].binary)
        ASSERT_EQ (0x13, byte);
    EXPECT_EQ (md5Of (recorder->tuneScales[0].binary, sizeof (recorder->tuneScales[0].binary)), recorder->tuneScales[0].hash);

    currentTuningSlot = 4;
    std::memset (x40893_data::tuneOctEditBuffer, 0x05, sizeof (x40893_data::tuneOctEditBuffer));
    CurrentTuneOctData::transmitEditBuffer();
    ASSERT_EQ (1u, recorder->tuneOcts.size());
    EXPECT_EQ (0x05, recorder->tuneOcts[0].binary[35]);

    // Sending the buffer changes no library slot, marks nothing edited and adds no undo step.
    EXPECT_TRUE (sameModel (model, snapshotModel()));
    EXPECT_FALSE (editStatus().isEdited());
    EXPECT_FALSE (undoManager().canUndo());
}

TEST_F (TuningEditBuffer, WhileTheTuningPageIsShownCommitsAndLoadsAreSent)
{
    tuningPageActive = 1;
    currentTuningSlot = 10; // user scale 5

    // A commit sends what it committed.
    std::memset (x40893_data::tuneScaleEditBuffer, 0x85, sizeof (x40893_data::tuneScaleEditBuffer));
    CurrentTuneScaleData::setTuneScaleToTuningList (1);
    ASSERT_EQ (1u, recorder->tuneScales.size());
    EXPECT_EQ (0, std::memcmp (recorder->tuneScales[0].binary, library().tuneScales[1].binary, sizeof (library().tuneScales[1].binary)));

    // A load sends the library slot the editor works on, not the loaded one.
    scales().loadUserScale (0);
    ASSERT_EQ (2u, recorder->tuneScales.size());
    EXPECT_TRUE (library().tuneScales[4] == recorder->tuneScales[1]);

    currentTuningSlot = 2;
    octaves().loadUserOctave (5);
    ASSERT_EQ (1u, recorder->tuneOcts.size());
    EXPECT_TRUE (library().tuneOcts[2] == recorder->tuneOcts[0]);
    // Only tuning data is sent, never a program.
    EXPECT_TRUE (recorder->programs.empty());
}

TEST_F (TuningEditBuffer, SendsNothingWhileTransmissionIsDisabledButStillCommits)
{
    tuningPageActive = 1;
    Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->busy = true;
    std::memset (x40893_data::tuneOctEditBuffer, 0x01, sizeof (x40893_data::tuneOctEditBuffer));

    // The commit still writes the slot while busy suppresses the send.
    CurrentTuneOctData::setTuneOctToTuningList (2);
    EXPECT_EQ (0x01, library().tuneOcts[2].binary[0]);
    EXPECT_EQ (0, recorder->getNumTransmitted());
}

struct RefusedCase
{
    const char* name;
    // call is expected to print format filled with index; with %03d, 6 prints as 006 and -1 as
    // -01.
    std::function<void()> call;
    int index;
    const char* format;
};

std::ostream& operator<< (std::ostream& os, const RefusedCase& c) { return os << c.name; }

class TuningEditBufferRefusal : public TuningEditBuffer, public ::testing::WithParamInterface<RefusedCase>
{
};

// Load and commit take user slots 0 to 5 only: another index prints its line and changes nothing,
// neither the library nor the buffer, and sends nothing.
TEST_P (TuningEditBufferRefusal, RefusesIndexOutsideTheSlots)
{
    const auto& c = GetParam();
    tuningPageActive = 1;
    std::memset (x40893_data::tuneScaleEditBuffer, 0x11, sizeof (x40893_data::tuneScaleEditBuffer));
    std::memset (x40893_data::tuneOctEditBuffer, 0x22, sizeof (x40893_data::tuneOctEditBuffer));
    const auto before = snapshotModel();
    ScaleObserver observer;

    ::testing::internal::CaptureStdout();
    c.call();
    EXPECT_EQ (juce::String::formatted (c.format, c.index).toStdString(), ::testing::internal::GetCapturedStdout());

    // Runs any pending notification now, so that a zero count means none was queued.
    scales().handleUpdateNowIfNeeded();
    EXPECT_EQ (0, observer.calls);
    EXPECT_TRUE (sameModel (before, snapshotModel()));
    // One byte of each buffer must still hold its fill value, showing that the refusal left the
    // buffers alone.
    EXPECT_EQ (0x11, x40893_data::tuneScaleEditBuffer[383]);
    EXPECT_EQ (0x22, x40893_data::tuneOctEditBuffer[35]);
    EXPECT_EQ (0, recorder->getNumTransmitted());
}

INSTANTIATE_TEST_SUITE_P (
    LoadAndCommit, TuningEditBufferRefusal,
    ::testing::Values (
        RefusedCase { "LoadScale6", [] { Singleton<CurrentTuneScaleData>::getInstance()->loadUserScale (6); }, 6, "TuneScale Change invalid:%03d\n" },
        RefusedCase { "LoadScaleMinus1", [] { Singleton<CurrentTuneScaleData>::getInstance()->loadUserScale (-1); }, -1, "TuneScale Change invalid:%03d\n" },
        RefusedCase { "LoadOctave6", [] { Singleton<CurrentTuneOctData>::getInstance()->loadUserOctave (6); }, 6, "TuneOct Change invalid:%03d\n" },
        RefusedCase { "LoadOctave255", [] { Singleton<CurrentTuneOctData>::getInstance()->loadUserOctave (255); }, 255, "TuneOct Change invalid:%03d\n" },
        RefusedCase { "CommitScale6", [] { CurrentTuneScaleData::setTuneScaleToTuningList (6); }, 6, "setTuneScaleToTuningList:%03d\n" },
        RefusedCase { "CommitScaleMinus1", [] { CurrentTuneScaleData::setTuneScaleToTuningList (-1); }, -1, "setTuneScaleToTuningList:%03d\n" },
        RefusedCase { "CommitOctave6", [] { CurrentTuneOctData::setTuneOctToTuningList (6); }, 6, "setTuneOctToTuningList:%03d\n" },
        RefusedCase { "CommitOctave100", [] { CurrentTuneOctData::setTuneOctToTuningList (100); }, 100, "setTuneOctToTuningList:%03d\n" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (TuningEditBuffer, OctaveDefaultIsOneUndoableStepAndIsSent)
{
    tuningPageActive = 1;
    currentTuningSlot = 4;
    const auto before = library().tuneOcts[4];

    CurrentTuneOctData::pasteTuneOctDefault();

    const auto& slot = library().tuneOcts[4];
    // The default holds k in the first byte of each of the 12 three-byte entries and zero in the
    // other two, in both the buffer and the slot.
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_EQ (k, x40893_data::tuneOctEditBuffer[k * 3]);
        EXPECT_EQ (k, slot.binary[k * 3]);
        EXPECT_EQ (0, slot.binary[k * 3 + 1] | slot.binary[k * 3 + 2]);
    }
    // A fixed expected hash of that default content.
    EXPECT_EQ (juce::String ("2f3333527d6f302605fb8e45868a84b2"), slot.hash);
    EXPECT_EQ (juce::String ("PasteTuneOct"), undoManager().getUndoDescription());
    EXPECT_TRUE (editStatus().isEdited());

    // Sent by the commit and again by the notify that follows it.
    ASSERT_EQ (2u, recorder->tuneOcts.size());
    EXPECT_EQ (slot.hash, recorder->tuneOcts.back().hash);

    // Undo sends nothing itself: the editor reloads (and so sends) the slot when it hears of it.
    undoManager().undo();
    EXPECT_TRUE (before == library().tuneOcts[4]);
    EXPECT_FALSE (editStatus().isEdited());
    EXPECT_FALSE (undoManager().canUndo());
    // Undo restores the slot and clears the edited flag, but sends nothing itself, so the count
    // stays at 2.
    EXPECT_EQ (2u, recorder->tuneOcts.size());

    // A redo commits again, and so sends again while the page is shown.
    undoManager().redo();
    EXPECT_EQ (3u, recorder->tuneOcts.size());
    // The redo's send carries exactly the bytes the slot holds again.
    EXPECT_EQ (0, std::memcmp (slot.binary, recorder->tuneOcts.back().binary, sizeof (slot.binary)));
}

TEST_F (TuningEditBuffer, ScaleTemplateGoesToTheScaleSlotEvenWhileAnOctaveIsEdited)
{
    currentTuningSlot = 3; // an octave: the scale side works on user scale 1
    const auto before = snapshotModel();
    // The template lands in scale slot 0 although the current tuning slot is an octave.
    CurrentTuneScaleData::pasteTuneScaleTemplate (13);
    EXPECT_EQ (120, library().tuneScales[0].binary[0]);

    undoManager().undo();
    // One undo restores the whole model, so the paste was a single step.
    EXPECT_TRUE (sameModel (before, snapshotModel()));
}

TEST_F (TuningEditBuffer, EveryChangeOfTheUndoHistoryNotifiesTheObservers)
{
    ScaleObserver observer;
    CurrentTuneScaleData::pasteTuneScaleTemplate (1);
    deliverUndoManagerMessages();
    scales().handleUpdateNowIfNeeded();
    EXPECT_EQ (1, observer.calls);

    // An undo and a redo before the notifications are delivered give just one more call, not two.
    undoManager().undo();
    undoManager().redo();
    deliverUndoManagerMessages();
    scales().handleUpdateNowIfNeeded();
    EXPECT_EQ (2, observer.calls); // collapsed into one pass
}

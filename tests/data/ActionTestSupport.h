#pragma once

// Shared by the tests of the undoable edits, the current program and the tuning edit buffers:
// a fresh model per test, a byte-exact picture of it, and a recorder in place of the senders.

#include "base/DataEditStatus.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/tuning/CurrentTuneOctData.h"
#include "data/tuning/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "data/tuning/TuningGlobals.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstring>

namespace actiontest
{
using Recorder = x40893_midi::MidiCommunicationManager::RecordingTransmitter;

inline x40893_data::DataCenter& dataCenter() { return *Singleton<x40893_data::DataCenter>::getInstance(); }
inline x40893_data::LibraryData& library() { return dataCenter().library; }
inline x40893_data::UserData& userData() { return dataCenter().userData; }
inline application::DataEditStatus& editStatus() { return *Singleton<application::DataEditStatus>::getInstance(); }
inline application::ApplicationUndoManager& undoManager() { return *Singleton<application::ApplicationUndoManager>::getInstance(); }

inline void writeText (juce::MemoryOutputStream& out, const juce::String& text)
{
    out.writeString (text); // UTF-8 plus a terminator, so texts cannot run into each other
}

inline void writeProgram (juce::MemoryOutputStream& out, const x40893_data::ProgramData& program)
{
    out.write (program.binary, sizeof (program.binary));
    writeText (out, program.information.programmer);
    writeText (out, program.information.comment);
    writeText (out, program.hash);
}

template <typename Tuning>
void writeTuning (juce::MemoryOutputStream& out, const Tuning& tuning)
{
    out.write (tuning.binary, sizeof (tuning.binary));
    writeText (out, tuning.information.programmer);
    writeText (out, tuning.information.comment);
    writeText (out, tuning.hash);
}

template <typename Slots>
void writeSlots (juce::MemoryOutputStream& out, const Slots& slots)
{
    for (const auto& slot : slots)
    {
        out.writeInt ((int) slot.record.getSize());
        out.write (slot.record.getData(), slot.record.getSize());
        out.write (slot.header.bytes.data(), slot.header.bytes.size());
        out.writeInt (slot.slotIndex);
        out.writeInt ((int) slot.state);
    }
}

// Every byte and text of the data centre's library and user units, spare elements included.
inline juce::MemoryBlock snapshotModel()
{
    juce::MemoryOutputStream out;
    const auto& lib = library();

    for (const auto& program : lib.programs)
        writeProgram (out, program);
    writeProgram (out, lib.spareProgram);

    for (const auto& bank : lib.favorites.programNumbers)
        for (auto number : bank)
            out.writeInt (number);

    for (const auto& scale : lib.tuneScales)
        writeTuning (out, scale);
    writeTuning (out, lib.spareTuneScale);
    for (const auto& octave : lib.tuneOcts)
        writeTuning (out, octave);
    writeTuning (out, lib.spareTuneOct);

    const auto& units = userData();
    writeSlots (out, units.userOscData);
    writeSlots (out, units.userModFXData);
    writeSlots (out, units.userDelFXData);
    writeSlots (out, units.userRevFXData);

    return out.getMemoryBlock();
}

// A unit record as a package would give it: header bytes first, then a payload.
inline juce::MemoryBlock makeUnitRecord (juce::Random& random, int size = 1200)
{
    juce::MemoryBlock record ((size_t) size);
    for (size_t i = 0; i < record.getSize(); ++i)
        record[i] = (char) random.nextInt (256);
    record[0] = (char) (1 + random.nextInt (4)); // a non-zero target
    return record;
}

inline void fillNotes (juce::uint8* bytes, int numBytes, juce::Random& random)
{
    for (int i = 0; i < numBytes; ++i)
        bytes[i] = (juce::uint8) random.nextInt (128);
}

inline x40893_data::ProgramData makeProgram (juce::Random& random, const juce::String& name)
{
    x40893_data::ProgramData program;
    for (int i = 16; i < x40893_data::ProgramData::binarySize; ++i)
        program.binary[i] = (juce::uint8) random.nextInt (256);
    program.information.programmer = "Programmer " + juce::String (random.nextInt (1000));
    program.information.comment = juce::String::fromUTF8 ("Comment \xc3\xa9 ") + juce::String (random.nextInt (1000));
    program.setProgramName (name); // refreshes the MD5 text over the whole program
    return program;
}

// Gives every element of the model (spares too) contents of its own, so that a restore to the
// wrong element or a lost text shows in the snapshot.
inline void fillModel (juce::Random& random)
{
    auto& lib = library();
    for (int n = 0; n < x40893_data::LibraryData::numPrograms; ++n)
        lib.programs[(size_t) n] = makeProgram (random, "Prog " + juce::String (n));
    lib.spareProgram = makeProgram (random, "Spare");

    for (auto& bank : lib.favorites.programNumbers)
        for (auto& number : bank)
            number = random.nextInt (500);

    auto fillTuning = [&random] (auto& tuning, const juce::String& name)
    {
        fillNotes (tuning.binary, (int) sizeof (tuning.binary), random);
        tuning.updateHash();
        tuning.information.programmer = name;
        tuning.information.comment = "about " + name;
    };
    for (size_t i = 0; i < lib.tuneScales.size(); ++i)
        fillTuning (lib.tuneScales[i], "Scale " + juce::String ((int) i));
    fillTuning (lib.spareTuneScale, "Spare scale");
    for (size_t i = 0; i < lib.tuneOcts.size(); ++i)
        fillTuning (lib.tuneOcts[i], "Octave " + juce::String ((int) i));
    fillTuning (lib.spareTuneOct, "Spare octave");

    auto fillSlots = [&random] (auto& slots)
    {
        int position = 0;
        for (auto& slot : slots)
        {
            using Slot = std::decay_t<decltype (slot)>;
            if (position % 3 != 2)
                slot = Slot (makeUnitRecord (random));
            slot.slotIndex = position % 4 == 0 ? position : -1;
            ++position;
        }
    };
    fillSlots (userData().userOscData);
    fillSlots (userData().userModFXData);
    fillSlots (userData().userDelFXData);
    fillSlots (userData().userRevFXData);
}

// Every test starts from fresh singletons and the tuning page's start-up values, with a recorder
// in place of the background senders and undo limits that keep everything a test does.
class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetEverything();
        undoManager().setMaxNumberOfStoredUnits (100000000, 10000);
        recorder = &Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->useTransmitter (std::make_unique<Recorder>());
    }

    void TearDown() override { resetEverything(); }

    static void resetEverything()
    {
        juce::DeletedAtShutdown::deleteAll();
        currentTuningSlot = 6;
        tuningPageActive = 0;
        std::memset (x40893_data::tuneScaleEditBuffer, 0, sizeof (x40893_data::tuneScaleEditBuffer));
        std::memset (x40893_data::tuneOctEditBuffer, 0, sizeof (x40893_data::tuneOctEditBuffer));
    }

    // Runs the undo manager's pending change message now instead of on a later loop turn.
    static void deliverUndoManagerMessages() { undoManager().dispatchPendingMessages(); }

    bool performInTransaction (juce::UndoableAction* action, const juce::String& name = "Test")
    {
        undoManager().beginNewTransaction (name);
        return undoManager().perform (action);
    }

    Recorder* recorder = nullptr;
};

// Where two snapshots first differ, for readable failures.
inline ::testing::AssertionResult sameModel (const juce::MemoryBlock& expected, const juce::MemoryBlock& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();

    size_t i = 0;
    const auto common = juce::jmin (expected.getSize(), actual.getSize());
    while (i < common && expected[i] == actual[i])
        ++i;
    return ::testing::AssertionFailure() << "model differs from byte " << i << " (sizes " << expected.getSize()
                                         << " and " << actual.getSize() << ")";
}

inline juce::String md5Of (const void* data, size_t size)
{
    return juce::MD5 (data, size).toHexString();
}
} // namespace actiontest

/*
 * Tests the processes that receive or send tuning scales, tuning octaves and the current program,
 * each run against a simulated instrument on virtual MIDI ports. The fixture opens the bench,
 * `run` drives a process to its end through a `ProcessRunner` and returns its error code, and
 * `lastRequest` gives the last message the instrument got. Each test then compares the
 * instrument's stored bytes with the data and reads the function and number from bytes 6 and 7 of
 * the message.
 */
#include "TransferTestSupport.h"

#include "data/ProgramData.h"
#include "midi/processes/ReceiveTuneOctProcess.h"
#include "midi/processes/ReceiveTuneScaleProcess.h"
#include "midi/processes/TransmitCurrentProgramProcess.h"
#include "midi/processes/TransmitCurrentTuneOctProcess.h"
#include "midi/processes/TransmitCurrentTuneScaleProcess.h"
#include "midi/processes/TransmitTuneOctProcess.h"
#include "midi/processes/TransmitTuneScaleProcess.h"

#include <cstring>

using namespace qztransfertest;

namespace
{
class TransferTuning : public ::testing::Test
{
protected:
    // Stops the test at once when the virtual ports did not open, since no exchange could succeed.
    void SetUp() override { ASSERT_TRUE (bench.portsOpen); }

    int run (midi::MidiCommunicationProcess& process)
    {
        ProcessRunner runner (process);
        return runner.runToEnd();
    }

    Bytes lastRequest() const { return bench.getRequests().back(); }

    InstrumentOnVirtualPorts bench;
};

// Fills the tuning bytes with a repeatable pattern and recomputes the hash so the data is
// consistent; with seed 1, byte 14 is (31 + 98) & 0xFF = 0x81, so some bytes carry the top bit.
template <typename Data>
Data makeTuning (int seed)
{
    Data d;
    for (size_t i = 0; i < sizeof (d.binary); ++i)
        d.binary[i] = (juce::uint8) ((seed * 31 + (int) i * 7) & 0xFF);   // top bits set now and then
    d.updateHash();
    return d;
}
} // namespace

TEST_F (TransferTuning, ReceivingAScaleReplacesOnlyItsNotesAndHash)
{
    x40893_data::TuneScaleData target;
    target.information.programmer = "Someone";
    x40893_midi::ReceiveTuneScaleProcess process (3, &target);
    ASSERT_EQ (NoError, run (process));

    // 384 bytes is the full scale data held by the simulated instrument.
    EXPECT_EQ (0, std::memcmp (target.binary, bench.sim.scales[3].data(), 384));
    EXPECT_EQ (juce::String ("Someone"), target.information.programmer);
    // Rehashing a copy shows the stored hash was recomputed from the received bytes, not kept from
    // before.
    auto check = target;
    check.updateHash();
    EXPECT_EQ (check.hash, target.hash);
    const auto request = lastRequest();
    // The request names the function at byte 6 and the scale number at byte 7.
    EXPECT_EQ ((Bytes { 0x14, 0x03 }), Bytes (request.begin() + 6, request.begin() + 8));
    EXPECT_FALSE (process.isCancellable());
}

TEST_F (TransferTuning, ReceivingAnOctaveReplacesOnlyItsNotesAndHash)
{
    x40893_data::TuneOctData target;
    target.information.comment = "Mine";
    x40893_midi::ReceiveTuneOctProcess process (0, &target);
    ASSERT_EQ (NoError, run (process));

    // An octave holds 36 bytes.
    EXPECT_EQ (0, std::memcmp (target.binary, bench.sim.octaves[0].data(), 36));
    EXPECT_EQ (juce::String ("Mine"), target.information.comment);
    auto check = target;
    check.updateHash();
    EXPECT_EQ (check.hash, target.hash);
    const auto request = lastRequest();
    EXPECT_EQ ((Bytes { 0x15, 0x00 }), Bytes (request.begin() + 6, request.begin() + 8));
}

TEST_F (TransferTuning, WritingAndSendingAsCurrentUseTheSameDumpWithTheirNumber)
{
    const auto scale = makeTuning<x40893_data::TuneScaleData> (1);
    const auto octave = makeTuning<x40893_data::TuneOctData> (2);

    // One row per process: how to build it, the expected dump length, function and number, where
    // the instrument keeps the result, and the source bytes with their count.
    struct Case
    {
        std::function<std::unique_ptr<midi::MidiCommunicationProcess>()> make;
        size_t length;
        int function, number;
        // A function, so the instrument's storage is read after the run.
        std::function<const uint8_t*()> stored;
        const juce::uint8* sent;
        size_t size;
    };

    // The two "current" processes send number 0x7F in place of a slot number.
    const std::vector<Case> cases {
        { [&] { return std::make_unique<x40893_midi::TransmitTuneScaleProcess> (5, &scale); }, 393, 0x44, 5,
          [&] { return bench.sim.scales[5].data(); }, scale.binary, 384 },
        { [&] { return std::make_unique<x40893_midi::TransmitCurrentTuneScaleProcess> (&scale); }, 393, 0x44, 0x7F,
          [&] { return bench.sim.currentScale.data(); }, scale.binary, 384 },
        { [&] { return std::make_unique<x40893_midi::TransmitTuneOctProcess> (2, &octave); }, 45, 0x45, 2,
          [&] { return bench.sim.octaves[2].data(); }, octave.binary, 36 },
        { [&] { return std::make_unique<x40893_midi::TransmitCurrentTuneOctProcess> (&octave); }, 45, 0x45, 0x7F,
          [&] { return bench.sim.currentOctave.data(); }, octave.binary, 36 },
    };

    for (auto& c : cases)
    {
        auto process = c.make();
        ASSERT_EQ (NoError, run (*process));
        const auto dump = lastRequest();
        // Each dump is nine bytes longer than its note data: 393 = 384 + 9 and 45 = 36 + 9.
        ASSERT_EQ (c.length, dump.size());
        EXPECT_EQ (c.function, dump[6]);
        EXPECT_EQ (c.number, dump[7]);

        // Note bytes go out with the top bit cleared.
        for (size_t i = 0; i < c.size; ++i)
            ASSERT_EQ (c.sent[i] & 0x7F, c.stored()[i]) << "byte " << i;
    }
}

TEST_F (TransferTuning, TheCurrentProgramBecomesTheInstrumentsCurrentSound)
{
    x40893_data::ProgramData program;
    program.setProgramName ("Background");
    // A marked byte far into the 1024-byte data shows the whole program arrives intact.
    program.binary[1000] = 0xEE;
    program.updateHash();

    x40893_midi::TransmitCurrentProgramProcess process (&program);
    ASSERT_EQ (NoError, run (process));
    EXPECT_EQ (0, std::memcmp (program.binary, bench.sim.currentProgram.data(), 1024));
    EXPECT_EQ (1179u, lastRequest().size());
    EXPECT_EQ (0x40, lastRequest()[6]);
    EXPECT_FALSE (process.isCancellable());
}

TEST_F (TransferTuning, ABackgroundSendReportsItsFailureInItsTexts)
{
    const auto scale = makeTuning<x40893_data::TuneScaleData> (3);
    x40893_midi::TransmitCurrentTuneScaleProcess process (&scale);
    // The instrument refuses exchange 1, so the run fails, and the process's status and detail
    // texts match those of that error.
    bench.setFault (1, Fault::nak);
    EXPECT_EQ (ErrorReceiveNakOnWrite, run (process));
    EXPECT_EQ (getErrorStatusMessage (ErrorReceiveNakOnWrite), process.getStatusMessage());
    EXPECT_EQ (getErrorDetailMessage (ErrorReceiveNakOnWrite), process.getDetailMessage());
}

TEST (TransferWithoutPorts, NothingCanAnswerAMessageThatNeverLeft)
{
    // A device manager whose ports are closed: the run fails at once instead of waiting.
    qzmiditest::ScopedVirtualMidi virt;
    // Opens no bench, so the manager has no open ports to send through.
    Singleton<midi::MidiDeviceManager>::getInstance()->setDeviceFamilyCode (0x151);

    SilenceSkippingClock clock;
    x40893_midi::MidiCommunicationTask::setDefaultClock (&clock);

    x40893_data::TuneOctData octave;
    x40893_midi::TransmitCurrentTuneOctProcess process (&octave);
    EXPECT_EQ (ErrorTimeout, process.run());
    // A clock that skipped no time shows the run never waited for a reply.
    EXPECT_EQ (0, clock.skipped.load()) << "the run waited for a reply";

    // Restores the default clock and deletes the singletons so later tests start fresh.
    x40893_midi::MidiCommunicationTask::setDefaultClock (nullptr);
    juce::DeletedAtShutdown::deleteAll();
}

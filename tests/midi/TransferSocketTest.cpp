// The library receive against an instrument simulated in another process, reached through
// the socket back end that QZ_MIDI_SOCKET selects.

#include "TransferTestSupport.h"

#include "data/LibraryData.h"
#include "midi/processes/ReceiveLibraryProcess.h"
#include "midi/processes/WriteLibraryProcess.h"
#include "platform/MidiSocketBackend.h"
#include "ui/MidiCommunicationDialog.h"

#include "support/ScopedEnvironment.h"
#include "support/SocketInstrument.h"

#include <cstring>

using namespace qztransfertest;

namespace
{
// The simulator in a process of its own, reached through the socket back end that the
// environment selects, with the device manager opening its ports by name. Ends the
// simulator (by closing the connection) and cleans up when it goes.
class SocketInstrument : public qztest::SocketInstrument
{
public:
    explicit SocketInstrument (const juce::StringArray& options) : qztest::SocketInstrument (options)
    {
        if (! started)
            return;

        {
            ScopedEnvironment env (platform::MidiSystem::socketEnvironmentVariable, socketPath.getFullPathName().toRawUTF8());
            platform::MidiSystem::setBackend (nullptr);   // the next use makes the default choice
            if (platform::MidiSystem::getBackend()->getBackendName() != "socket")
                return;
        }

        Singleton<CQRVResource>::getInstance();
        manager = Singleton<midi::MidiDeviceManager>::getInstance();
        manager->setDeviceFamilyCode (0x151);
        manager->setAutoScan (false);
        manager->setPortNames (CQRVMidi::getInputName (0), CQRVMidi::getOutputName (0));
        ready = manager->openPorts();
    }

    ~SocketInstrument()
    {
        juce::DeletedAtShutdown::deleteAll();
        platform::MidiSystem::setBackend (nullptr);   // closes the connection; the simulator ends
    }

    const uint8_t* bytes() const { return held(); }

    midi::MidiDeviceManager* manager = nullptr;
    bool ready = false;
};
} // namespace

TEST (TransferSocket, ReceiveLibraryFromAnInstrumentInAnotherProcess)
{
    SocketInstrument instrument ({ "--channel", "9" });
    ASSERT_TRUE (instrument.ready) << "the simulator did not start";
    const auto* bytes = instrument.bytes();

    x40893_data::LibraryData target;
    {
        x40893_midi::ReceiveLibraryProcess process (&target);
        ProcessRunner runner (process);
        ASSERT_EQ (NoError, runner.runToEnd());
    }

    for (int n = 0; n < 500; ++n)
        ASSERT_EQ (0, std::memcmp (target.programs[(size_t) n].binary, bytes + n * 1024, 1024)) << "program " << n;
    const auto* global = bytes + 500 * 1024;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (global[28 + 2 * k] | (global[29 + 2 * k] << 8), target.favorites.programNumbers[k / 8][k % 8]);
    const auto* scales = global + 80;
    const auto* octaves = scales + 6 * 384;
    for (int n = 0; n < 6; ++n)
    {
        EXPECT_EQ (0, std::memcmp (target.tuneScales[(size_t) n].binary, scales + n * 384, 384)) << "scale " << n;
        EXPECT_EQ (0, std::memcmp (target.tuneOcts[(size_t) n].binary, octaves + n * 36, 36)) << "octave " << n;
    }

    // And back: what is written is what the other side then sends.
    target.programs[17].setProgramName ("Round Trip");
    target.favorites.programNumbers[1][2] = 321;
    {
        x40893_midi::WriteLibraryProcess process (&target);
        ProcessRunner runner (process);
        ASSERT_EQ (NoError, runner.runToEnd());
    }
    x40893_data::LibraryData again;
    {
        x40893_midi::ReceiveLibraryProcess process (&again);
        ProcessRunner runner (process);
        ASSERT_EQ (NoError, runner.runToEnd());
    }
    EXPECT_EQ (juce::String ("Round Trip"), again.programs[17].getProgramName().trimEnd());
    EXPECT_EQ (321, again.favorites.programNumbers[1][2]);
}

TEST (TransferSocket, AnInstrumentThatWentAwayIsReachedAgainByTheNextTransfer)
{
    // It hangs up when the third request (program 1) arrives, then listens again.
    SocketInstrument instrument ({ "--drop-after", "3" });
    ASSERT_TRUE (instrument.ready) << "the simulator did not start";
    auto* manager = instrument.manager;

    // The request left unanswered costs a moment, not its whole timeout.
    SilenceSkippingClock clock;
    x40893_midi::MidiCommunicationTask::setDefaultClock (&clock);

    x40893_data::LibraryData target;
    {
        x40893_midi::ReceiveLibraryProcess process (&target);
        ProcessRunner runner (process);
        EXPECT_EQ (ErrorTimeout, runner.runToEnd());
    }

    // The port layer notices the dead connection on its own thread.
    for (int i = 0; i < 1000 && ! manager->getMidi().hasLostPort(); ++i)
        juce::Thread::sleep (10);
    EXPECT_TRUE (manager->getMidi().hasLostPort());

    // The instrument is back; the next transfer goes through the progress window as the user starts it.
    ASSERT_TRUE (instrument.waitForSocket()) << "the simulator did not come back";
    int result = -1;
    {
        x40893_midi::ReceiveLibraryProcess process (&target);
        qztest::ModalLoopDriver driver (pressOkWhenShown);
        result = midi::MidiCommunicationDialog::runModally (process);
    }
    EXPECT_EQ (0, result);
    EXPECT_FALSE (manager->getMidi().hasLostPort());
    for (int n = 0; n < 500 && result == 0; ++n)
        ASSERT_EQ (0, std::memcmp (target.programs[(size_t) n].binary, instrument.bytes() + n * 1024, 1024)) << "program " << n;

    x40893_midi::MidiCommunicationTask::setDefaultClock (nullptr);
}

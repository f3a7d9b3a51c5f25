// The library receive against an instrument simulated in another process, reached through
// the socket back end that QZ_MIDI_SOCKET selects.

#include "TransferTestSupport.h"

#include "data/LibraryData.h"
#include "midi/DialogWithNoCloseButton.h"
#include "midi/MidiCommunicationDialog.h"
#include "midi/ReceiveLibraryProcess.h"
#include "midi/WriteLibraryProcess.h"
#include "platform/MidiSocketBackend.h"
#include "ui/ModalLoopDriver.h"

#include <cstdlib>
#include <cstring>

using namespace qztransfertest;

namespace
{
struct ScopedEnvironmentVariable
{
    ScopedEnvironmentVariable (const char* n, const juce::String& value) : name (n)
    {
        if (auto* old = std::getenv (n))
            previous = juce::String::fromUTF8 (old);
        ::setenv (n, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironmentVariable()
    {
        if (previous.isNotEmpty())
            ::setenv (name, previous.toRawUTF8(), 1);
        else
            ::unsetenv (name);
    }

    const char* name;
    juce::String previous;
};
} // namespace

TEST (TransferSocket, ReceiveLibraryFromAnInstrumentInAnotherProcess)
{
    const auto folder = juce::File::createTempFile ("qzinstrument");
    ASSERT_TRUE (folder.createDirectory());
    const auto socketPath = folder.getChildFile ("midi");
    const auto dumpFile = folder.getChildFile ("held.bin");

    juce::ChildProcess instrument;
    ASSERT_TRUE (instrument.start (juce::StringArray { "python3", QZ_SOURCE_DIR "/tests/midi/socket_instrument.py",
                                                       socketPath.getFullPathName(), "--dump", dumpFile.getFullPathName(),
                                                       "--channel", "9" }, 0));
    for (int i = 0; i < 1000 && ! socketPath.exists(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (socketPath.exists()) << "the simulator did not start";

    {
        ScopedEnvironmentVariable env (platform::MidiSystem::socketEnvironmentVariable, socketPath.getFullPathName());
        platform::MidiSystem::setBackend (nullptr);   // the next use makes the default choice
        ASSERT_EQ (juce::String ("socket"), platform::MidiSystem::getBackend()->getBackendName());
    }

    Singleton<CQRVResource>::getInstance();
    auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
    manager->setDeviceFamilyCode (0x151);
    manager->setAutoScan (false);
    manager->setPortNames (CQRVMidi::getInputName (0), CQRVMidi::getOutputName (0));
    ASSERT_TRUE (manager->openPorts());

    juce::MemoryBlock held;
    ASSERT_TRUE (dumpFile.loadFileAsData (held));
    ASSERT_EQ ((size_t) (500 * 1024 + 80 + 6 * 384 + 6 * 36), held.getSize());
    const auto* bytes = static_cast<const uint8_t*> (held.getData());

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

    juce::DeletedAtShutdown::deleteAll();
    platform::MidiSystem::setBackend (nullptr);   // closes the connection; the simulator ends
    EXPECT_TRUE (instrument.waitForProcessToFinish (10000));
    folder.deleteRecursively();
}

TEST (TransferSocket, AnInstrumentThatWentAwayIsReachedAgainByTheNextTransfer)
{
    const auto folder = juce::File::createTempFile ("qzinstrument");
    ASSERT_TRUE (folder.createDirectory());
    const auto socketPath = folder.getChildFile ("midi");
    const auto dumpFile = folder.getChildFile ("held.bin");

    // It hangs up when the third request (program 1) arrives, then listens again.
    juce::ChildProcess instrument;
    ASSERT_TRUE (instrument.start (juce::StringArray { "python3", QZ_SOURCE_DIR "/tests/midi/socket_instrument.py",
                                                       socketPath.getFullPathName(), "--dump", dumpFile.getFullPathName(),
                                                       "--drop-after", "3" }, 0));
    auto waitForSocket = [&]
    {
        for (int i = 0; i < 1000 && ! socketPath.exists(); ++i)
            juce::Thread::sleep (10);
        return socketPath.exists();
    };
    ASSERT_TRUE (waitForSocket()) << "the simulator did not start";

    {
        ScopedEnvironmentVariable env (platform::MidiSystem::socketEnvironmentVariable, socketPath.getFullPathName());
        platform::MidiSystem::setBackend (nullptr);
        ASSERT_EQ (juce::String ("socket"), platform::MidiSystem::getBackend()->getBackendName());
    }

    // The request left unanswered costs a moment, not its whole timeout.
    SilenceSkippingClock clock;
    x40893_midi::MidiCommunicationTask::setDefaultClock (&clock);

    Singleton<CQRVResource>::getInstance();
    auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();
    manager->setDeviceFamilyCode (0x151);
    manager->setAutoScan (false);
    manager->setPortNames (CQRVMidi::getInputName (0), CQRVMidi::getOutputName (0));
    ASSERT_TRUE (manager->openPorts());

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
    ASSERT_TRUE (waitForSocket()) << "the simulator did not come back";
    int result = -1;
    {
        x40893_midi::ReceiveLibraryProcess process (&target);
        qztest::ModalLoopDriver driver ([] (juce::Component& modal)
        {
            // A failure waits for OK: press it, so the test sees the result at once.
            auto* window = dynamic_cast<midi::DialogWithNoCloseButton*> (&modal);
            auto* dialog = window != nullptr ? window->getContentComponent() : nullptr;
            auto* ok = dialog != nullptr ? qztest::findDescendantAs<juce::TextButton> (*dialog, "Button") : nullptr;
            if (ok == nullptr || ! ok->isVisible())
                return false;
            ok->triggerClick();
            return true;
        });
        result = midi::MidiCommunicationDialog::runModally (process);
    }
    EXPECT_EQ (0, result);
    EXPECT_FALSE (manager->getMidi().hasLostPort());

    juce::MemoryBlock held;
    ASSERT_TRUE (dumpFile.loadFileAsData (held));
    const auto* bytes = static_cast<const uint8_t*> (held.getData());
    for (int n = 0; n < 500 && result == 0; ++n)
        ASSERT_EQ (0, std::memcmp (target.programs[(size_t) n].binary, bytes + n * 1024, 1024)) << "program " << n;

    x40893_midi::MidiCommunicationTask::setDefaultClock (nullptr);
    juce::DeletedAtShutdown::deleteAll();
    platform::MidiSystem::setBackend (nullptr);   // closes the connection; the simulator ends
    EXPECT_TRUE (instrument.waitForProcessToFinish (10000));
    folder.deleteRecursively();
}

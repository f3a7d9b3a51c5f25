#include "midi/CQRVMidiTestSupport.h"

#include "midi/MidiDeviceManager.h"
#include "platform/MidiAlsaBackend.h"
#include "platform/MidiOutput.h"
#include "platform/MidiPacketSplitter.h"
#include "platform/MidiSocketBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace qzmiditest;

namespace
{

// Sets an environment variable for one scope.
struct ScopedEnvironment
{
    ScopedEnvironment (const char* n, const char* value) : name (n)
    {
        if (auto* old = std::getenv (n))
            previous = old, hadPrevious = true;
        ::setenv (n, value, 1);
    }

    ~ScopedEnvironment()
    {
        if (hadPrevious)
            ::setenv (name, previous.c_str(), 1);
        else
            ::unsetenv (name);
    }

    const char* name;
    std::string previous;
    bool hadPrevious = false;
};

// Holds the first message until the output is closed; writes the others at once.
struct BlockingWriter : public platform::MidiDestinationWriter
{
    bool write (const uint8_t* data, size_t size, const std::atomic<bool>& cancel) override
    {
        if (first)
        {
            first = false;
            started = true;
            while (! cancel)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            return false;
        }
        written->push_back (Bytes (data, data + size));
        return true;
    }

    bool first = true;
    std::atomic<bool>& started;
    std::shared_ptr<std::vector<Bytes>> written;

    BlockingWriter (std::atomic<bool>& s, std::shared_ptr<std::vector<Bytes>> w) : started (s), written (std::move (w)) {}
};

} // namespace

TEST (MidiPacketSplitterTest, PiecesRejoinToTheStream)
{
    Bytes stream;
    for (int i = 0; i < 1000; ++i)
        stream.push_back ((uint8_t) i);

    struct Case { const char* name; platform::MidiPacketSplitter splitter; size_t minPiece, maxPiece; };
    std::vector<Case> cases = {
        { "whole", platform::MidiPacketSplitter::whole(), 1000, 1000 },
        { "fixed 7", platform::MidiPacketSplitter::fixed (7), 6, 7 },   // the last piece is 1000 % 7
        { "random", platform::MidiPacketSplitter::random (3, 9), 1, 9 },
    };

    for (auto& c : cases)
    {
        const auto pieces = c.splitter.split (stream);
        Bytes joined;
        for (auto& p : pieces)
        {
            EXPECT_GE (p.size(), c.name == std::string ("fixed 7") && &p == &pieces.back() ? 1 : c.minPiece) << c.name;
            EXPECT_LE (p.size(), c.maxPiece) << c.name;
            joined.insert (joined.end(), p.begin(), p.end());
        }
        EXPECT_EQ (joined, stream) << c.name;
    }

    // A seed gives the same cut again; the cut is not trivial.
    auto a = platform::MidiPacketSplitter::random (11, 9).split (stream);
    auto b = platform::MidiPacketSplitter::random (11, 9).split (stream);
    EXPECT_EQ (a, b);
    EXPECT_GT (a.size(), 1000u / 9);
}

TEST (MidiOutputTest, ClosingDropsQueuedMessagesAndReportsThem)
{
    std::atomic<bool> started { false };
    auto written = std::make_shared<std::vector<Bytes>>();
    std::vector<std::pair<int, bool>> done;
    std::mutex doneLock;

    {
        platform::MidiOutput output (std::make_unique<BlockingWriter> (started, written), 3);
        EXPECT_EQ (output.getDestinationIndex(), 3);

        for (int i = 0; i < 3; ++i)
            output.send ({ 0xF0, (uint8_t) i, 0xF7 }, [&, i] (bool sent)
            {
                std::lock_guard<std::mutex> g (doneLock);
                done.push_back ({ i, sent });
            });

        while (! started)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // Every message heard its end exactly once, none as sent, and nothing went out after close.
    std::sort (done.begin(), done.end());
    EXPECT_EQ (done, (std::vector<std::pair<int, bool>> { { 0, false }, { 1, false }, { 2, false } }));
    EXPECT_TRUE (written->empty());
}

TEST (MidiAlsaBackendTest, WithoutSoundDevicesItOpensNothingCleanly)
{
    if (::access ("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has a sequencer";

    auto alsa = std::make_shared<platform::MidiAlsaBackend>();
    EXPECT_FALSE (alsa->isAvailable());
    EXPECT_EQ (alsa->getBackendName(), "alsa");
    EXPECT_TRUE (alsa->getSources().empty());
    EXPECT_TRUE (alsa->getDestinations().empty());
    alsa->setClientName ("MidiDevice");
    EXPECT_FALSE (alsa->connectSource (0, "QRVMidiInPort", std::make_shared<platform::MidiInputConnection> (nullptr)));
    EXPECT_EQ (alsa->openDestination (0, "QRVMidiOutPort"), nullptr);

    // The port layer over it: a client, but no port to open and nothing to send to.
    platform::MidiSystem::setBackend (alsa);
    {
        CQRVMidi midi;
        EXPECT_TRUE (midi.createClient ("MidiDevice"));
        EXPECT_EQ (CQRVMidi::getNumInputs(), 0);
        EXPECT_EQ (CQRVMidi::getNumOutputs(), 0);
        EXPECT_FALSE (midi.openInput (0));
        EXPECT_FALSE (midi.openOutput (0));
        const Bytes request = midi::MidiDeviceScanner::makeSearchRequest (0);
        midi.send (request.data(), (int) request.size());
        EXPECT_EQ (CQRVMidi::getInputName (0), juce::String());
    }
    platform::MidiSystem::setBackend (nullptr);
}

TEST (MidiAlsaBackendTest, PacingComesFromTheEnvironment)
{
    struct Case { const char* pace; const char* chunk; int expectedPace, expectedChunk; };
    const std::vector<Case> cases = {
        { "0", "64", 0, 64 },
        { "31250", "1024", 31250, 1024 },
        { "fast", "4", platform::MidiAlsaBackend::defaultBytesPerSecond, platform::MidiAlsaBackend::defaultChunkSize },
        { "-5", "12x", platform::MidiAlsaBackend::defaultBytesPerSecond, platform::MidiAlsaBackend::defaultChunkSize },
    };

    for (auto& c : cases)
    {
        ScopedEnvironment pace (platform::MidiAlsaBackend::paceEnvironmentVariable, c.pace);
        ScopedEnvironment chunk (platform::MidiAlsaBackend::chunkEnvironmentVariable, c.chunk);
        platform::MidiAlsaBackend alsa;
        EXPECT_EQ (alsa.getBytesPerSecond(), c.expectedPace) << c.pace;
        EXPECT_EQ (alsa.getChunkSize(), c.expectedChunk) << c.chunk;
    }
}

TEST (MidiSocketBackendTest, NoPeerMeansNoPorts)
{
    const auto missing = juce::File::createTempFile ("sock");
    auto backend = std::make_shared<platform::MidiSocketBackend> (missing.getFullPathName(), 200);
    EXPECT_FALSE (backend->isAvailable());
    EXPECT_TRUE (backend->getSources().empty());
    EXPECT_EQ (backend->openDestination (0, "QRVMidiOutPort"), nullptr);

    const juce::String tooLong = juce::String::repeatedString ("x", 200);
    EXPECT_FALSE (platform::MidiSocketBackend (tooLong, 200).isAvailable());
}

TEST (MidiSocketBackendTest, SearchAndExchangeWithAPeerProcess)
{
    const auto folder = juce::File::createTempFile ("qzsock");
    ASSERT_TRUE (folder.createDirectory());
    const auto socketPath = folder.getChildFile ("midi");

    juce::ChildProcess peer;
    ASSERT_TRUE (peer.start (juce::StringArray { "python3", QZ_SOURCE_DIR "/tests/platform/MidiSocketPeer.py",
                                                 socketPath.getFullPathName() }, 0));
    for (int i = 0; i < 1000 && ! socketPath.exists(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (socketPath.exists()) << "the peer did not start";

    {
        ScopedEnvironment env (platform::MidiSystem::socketEnvironmentVariable, socketPath.getFullPathName().toRawUTF8());
        platform::MidiSystem::setBackend (nullptr);   // the next use makes the default choice
        ASSERT_EQ (platform::MidiSystem::getBackend()->getBackendName(), "socket");
    }

    EXPECT_EQ (CQRVMidi::getNumInputs(), 2);
    EXPECT_EQ (CQRVMidi::getNumOutputs(), 3);
    EXPECT_EQ (CQRVMidi::getInputName (1), "Keyboard - Out");
    EXPECT_EQ (CQRVMidi::getOutputName (1), "parvoline qz - SOUND");

    auto* manager = midi::MidiDeviceManager::getInstance();
    manager->setDeviceFamilyCode (0x151);
    EXPECT_FALSE (manager->openPorts());
    ASSERT_TRUE (pumpUntil ([&] { return manager->isScanDone(); }));
    EXPECT_EQ (manager->getScanner().getFoundInputNumber(), 0);
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), 1);
    ASSERT_TRUE (manager->openPorts());

    // A dump goes out whole and comes back cut into small frames, reassembled.
    RecordingListener listener;
    manager->getMidi().addListener (&listener);
    Bytes dump { 0xF0, 0x7D, 0x30, 0x01, 0x51, 0x01, 0x40 };
    for (int i = 0; i < 500; ++i)
        dump.push_back ((uint8_t) (i & 0x7F));
    dump.push_back (0xF7);
    manager->getMidi().send (dump.data(), (int) dump.size());
    ASSERT_TRUE (listener.waitFor ([&] { return listener.count ('X') == 1; }));
    EXPECT_EQ (listener.messages(), std::vector<std::string> { "X:" + hex (dump) });

    // The peer announces another port, then hangs up: both are setup changes.
    const Bytes announce { 0xF0, 0x7D, 0x7F, 0x00, 0xF7 };
    manager->getMidi().send (announce.data(), (int) announce.size());
    ASSERT_TRUE (listener.waitFor ([&] { return listener.count ('C') >= 1; }));
    EXPECT_EQ (CQRVMidi::getInputName (2), "Late Device - Out");

    const Bytes hangUp { 0xF0, 0x7D, 0x7F, 0x01, 0xF7 };
    manager->getMidi().send (hangUp.data(), (int) hangUp.size());
    ASSERT_TRUE (listener.waitFor ([&] { return listener.count ('C') >= 2; }));
    EXPECT_EQ (CQRVMidi::getNumInputs(), 0);
    EXPECT_FALSE (platform::MidiSystem::getBackend()->isAvailable());

    manager->getMidi().removeListener (&listener);
    delete manager;
    platform::MidiSystem::setBackend (nullptr);
    peer.waitForProcessToFinish (10000);
    folder.deleteRecursively();
}

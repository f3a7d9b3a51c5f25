#include "midi/CQRVMidiTestSupport.h"

#include "midi/communication/ExchangeClock.h"
#include "midi/communication/MidiCommunicationError.h"
#include "midi/communication/MidiMessageQueue.h"
#include "midi/device/MidiDeviceManager.h"
#include "midi/exchanges/UserOscDataTransmitter.h"
#include "platform/MidiAlsaBackend.h"
#include "platform/MidiOutput.h"
#include "platform/MidiPacketSplitter.h"
#include "platform/MidiSocketBackend.h"
#include "support/ListeningSocket.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace qzmiditest;

namespace
{

// Holds the first message until the output is closed; writes the others at once.
struct BlockingWriter : public platform::MidiDestinationWriter
{
    bool write (const uint8_t* data, size_t size, std::atomic<platform::WriteStop>& stop) override
    {
        if (first)
        {
            first = false;
            started = true;
            while (stop == platform::WriteStop::none)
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
            output.send ({ 0xF0, (uint8_t) i, 0xF7 }, [&, i] (platform::MidiOutput::Ticket, bool sent)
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

// A message given up is dropped while queued, and stopped while written, with the output going
// on with the next message at once; one already written is not touched, nor one whose last piece
// the writer has committed to. The give-up says which.
TEST (MidiOutputTest, AMessageGivenUpIsDroppedOrStoppedAndTheNextFollows)
{
    // Holds a message whose second byte is 0 until its write is stopped, and records why; commits
    // to one whose second byte is 4, then holds it until released.
    struct StoppableWriter : platform::MidiDestinationWriter
    {
        bool write (const uint8_t* data, size_t size, std::atomic<platform::WriteStop>& stop) override
        {
            if (data[1] == 0)
            {
                held = true;
                while (stop == platform::WriteStop::none)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                stoppedBy = stop.load();
                return false;
            }
            if (data[1] == 4)
            {
                if (! platform::commitLastPiece (stop))
                    return false;
                committed = true;
                while (! release)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
            std::lock_guard<std::mutex> g (lock);
            written->push_back (Bytes (data, data + size));
            return true;
        }

        std::atomic<bool> held { false }, committed { false }, release { false };
        std::atomic<platform::WriteStop> stoppedBy { platform::WriteStop::none };
        std::mutex lock;
        std::shared_ptr<std::vector<Bytes>> written = std::make_shared<std::vector<Bytes>>();
    };

    auto writer = std::make_unique<StoppableWriter>();
    auto* w = writer.get();
    auto written = w->written;
    std::map<int, bool> done;
    std::map<int, platform::MidiOutput::Ticket> endedTickets;
    std::mutex doneLock;
    auto completion = [&] (int i)
    {
        return [&, i] (platform::MidiOutput::Ticket ticket, bool sent)
        {
            std::lock_guard<std::mutex> g (doneLock);
            done[i] = sent;
            endedTickets[i] = ticket;
        };
    };
    auto doneSoFar = [&] { std::lock_guard<std::mutex> g (doneLock); return done; };

    platform::MidiOutput output (std::move (writer), 0);
    const auto held = output.send ({ 0xF0, 0x00, 0xF7 }, completion (0));
    const auto next = output.send ({ 0xF0, 0x01, 0xF7 }, completion (1));
    const auto queued = output.send ({ 0xF0, 0x02, 0xF7 }, completion (2));
    EXPECT_NE (held, next);
    while (! w->held)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    EXPECT_TRUE (output.giveUp (queued));
    EXPECT_EQ (doneSoFar(), (std::map<int, bool> { { 2, false } }));

    EXPECT_TRUE (output.giveUp (held));
    for (int i = 0; i < 10000 && doneSoFar().size() < 3; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_EQ (doneSoFar(), (std::map<int, bool> { { 0, false }, { 1, true }, { 2, false } }));
    EXPECT_EQ (w->stoppedBy.load(), platform::WriteStop::message);
    {
        // Each completion names its own message.
        std::lock_guard<std::mutex> g (doneLock);
        EXPECT_EQ (endedTickets, (std::map<int, platform::MidiOutput::Ticket> { { 0, held }, { 1, next }, { 2, queued } }));
    }

    // Written already: nothing happens; the output goes on.
    EXPECT_FALSE (output.giveUp (next));
    EXPECT_FALSE (output.giveUp (0));
    output.send ({ 0xF0, 0x03, 0xF7 }, completion (3));
    for (int i = 0; i < 10000 && doneSoFar().size() < 4; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_TRUE (doneSoFar()[3]);

    // Its last piece committed: the give-up comes too late, and the message goes out whole.
    const auto committed = output.send ({ 0xF0, 0x04, 0xF7 }, completion (4));
    while (! w->committed)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_FALSE (output.giveUp (committed));
    w->release = true;
    for (int i = 0; i < 10000 && doneSoFar().size() < 5; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_TRUE (doneSoFar()[4]);

    std::lock_guard<std::mutex> g (w->lock);
    EXPECT_EQ (*written, (std::vector<Bytes> { { 0xF0, 0x01, 0xF7 }, { 0xF0, 0x03, 0xF7 }, { 0xF0, 0x04, 0xF7 } }));
}

TEST (MidiAlsaBackendTest, DefaultBackendWithoutSoundDevicesListsNothingAndStartsCleanly)
{
    if (::access ("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has a sequencer";

    ScopedEnvironment noSocket (platform::MidiSystem::socketEnvironmentVariable, nullptr);

    auto backend = platform::MidiSystem::createDefaultBackend();
    ASSERT_EQ (backend->getBackendName(), "alsa");
    EXPECT_FALSE (backend->isAvailable());
    EXPECT_TRUE (backend->getSources().empty());
    EXPECT_TRUE (backend->getDestinations().empty());
    backend->setClientName ("MidiDevice");
    EXPECT_FALSE (backend->connectSource (0, "QRVMidiInPort", std::make_shared<platform::MidiInputConnection> (nullptr)));
    EXPECT_EQ (backend->openDestination (0, "QRVMidiOutPort"), nullptr);

    // Start-up on the default choice: a client, no port, a search that ends at once.
    platform::MidiSystem::setBackend (nullptr);
    midiDeviceScanning = false;
    auto* manager = midi::MidiDeviceManager::getInstance();
    EXPECT_EQ (platform::MidiSystem::getBackend()->getBackendName(), "alsa");
    EXPECT_TRUE (manager->getMidi().hasClient());
    EXPECT_EQ (CQRVMidi::getNumInputs(), 0);
    EXPECT_EQ (CQRVMidi::getNumOutputs(), 0);
    EXPECT_EQ (CQRVMidi::getInputName (0), juce::String());
    EXPECT_FALSE (manager->getMidi().openInput (0));
    EXPECT_FALSE (manager->getMidi().openOutput (0));
    const Bytes request = midi::MidiDeviceScanner::makeSearchRequest (0);
    manager->getMidi().send (request.data(), (int) request.size());

    manager->setDeviceFamilyCode (0x151);
    EXPECT_FALSE (manager->openPorts());
    ASSERT_TRUE (pumpUntil ([&] { return manager->isScanDone(); }));
    EXPECT_FALSE (manager->wasDeviceFound());
    EXPECT_FALSE (manager->openPorts());
    EXPECT_FALSE (midiDeviceScanning);

    delete manager;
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

namespace
{

// The far side of the MIDI socket inside the test: listens, accepts, reads and writes raw bytes.
class SocketPeer
{
public:
    explicit SocketPeer (const juce::File& path)
    {
        server = qztest::listenAt (path.getFullPathName().toStdString(), 4);
        listening = server >= 0;
    }

    ~SocketPeer()
    {
        hangUp();
        if (server >= 0)
            ::close (server);
    }

    bool accept()
    {
        pollfd p { server, POLLIN, 0 };
        if (::poll (&p, 1, 5000) <= 0)
            return false;
        hangUp();
        connection = ::accept4 (server, nullptr, nullptr, SOCK_CLOEXEC);
        return connection >= 0;
    }

    void hangUp()
    {
        if (connection >= 0)
            ::close (connection);
        connection = -1;
    }

    // n bytes, or fewer when the connection ends or nothing comes for a while.
    Bytes read (size_t n, int timeoutMs = 5000)
    {
        Bytes result;
        while (result.size() < n)
        {
            pollfd p { connection, POLLIN, 0 };
            if (::poll (&p, 1, timeoutMs) <= 0)
                break;
            uint8_t chunk[4096];
            const auto got = ::recv (connection, chunk, std::min (sizeof (chunk), n - result.size()), 0);
            if (got <= 0)
                break;
            result.insert (result.end(), chunk, chunk + got);
        }
        return result;
    }

    // One frame's message; empty when none came whole.
    Bytes readFrame (int timeoutMs = 5000)
    {
        const Bytes length = read (4, timeoutMs);
        if (length.size() != 4)
            return {};
        return read ((size_t) length[0] | (size_t) length[1] << 8 | (size_t) length[2] << 16 | (size_t) length[3] << 24, timeoutMs);
    }

    bool nothingMoreArrives (int ms)
    {
        pollfd p { connection, POLLIN, 0 };
        return ::poll (&p, 1, ms) == 0;
    }

    // Written in pieces of at most maxPiece bytes, a moment apart, so frames arrive cut.
    void write (const Bytes& data, size_t maxPiece = 0)
    {
        const size_t piece = maxPiece == 0 ? data.size() : maxPiece;
        for (size_t pos = 0; pos < data.size();)
        {
            const size_t n = std::min (piece, data.size() - pos);
            const auto sent = ::send (connection, data.data() + pos, n, MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            pos += (size_t) sent;
            if (maxPiece != 0)
                std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    }

    bool listening = false;

private:
    int server = -1;
    int connection = -1;
};

Bytes frame (const Bytes& message)
{
    return platform::MidiSocketBackend::makeFrame (message.data(), message.size());
}

Bytes operator+ (Bytes a, const Bytes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

Bytes makeDump (int dataBytes)
{
    Bytes dump { 0xF0, 0x7D, 0x30, 0x01, 0x51, 0x01, 0x40 };
    for (int i = 0; i < dataBytes; ++i)
        dump.push_back ((uint8_t) ((i * 5) & 0x7F));
    dump.push_back (0xF7);
    return dump;
}

struct TempFolder
{
    TempFolder() : folder (juce::File::createTempFile ("qzsock")) { folder.createDirectory(); }
    // The framework does not remove a socket, and a folder with one in it stays.
    ~TempFolder()
    {
        ::unlink (folder.getChildFile ("midi").getFullPathName().toRawUTF8());
        folder.deleteRecursively();
    }
    juce::File folder;
};

} // namespace

TEST (MidiSocketBackendTest, OnePortPairNamedFromTheEnvironment)
{
    TempFolder temp;
    const auto path = temp.folder.getChildFile ("midi").getFullPathName();

    auto backend = std::make_shared<platform::MidiSocketBackend> (path);
    ASSERT_EQ (backend->getSources().size(), 1u);
    ASSERT_EQ (backend->getDestinations().size(), 1u);
    EXPECT_EQ (backend->getSources()[0].getDisplayName(), "Socket MIDI - Socket MIDI");
    EXPECT_EQ (backend->getDestinations()[0].getDisplayName(), "Socket MIDI - Socket MIDI");

    // Nobody listens: listed, but nothing opens.
    EXPECT_FALSE (backend->connect());
    EXPECT_FALSE (backend->isAvailable());
    EXPECT_EQ (backend->openDestination (0, "QRVMidiOutPort"), nullptr);
    EXPECT_FALSE (backend->connectSource (0, "QRVMidiInPort", std::make_shared<platform::MidiInputConnection> (nullptr)));
    EXPECT_FALSE (platform::MidiSocketBackend (juce::String::repeatedString ("x", 200)).connect());

    {
        ScopedEnvironment socket (platform::MidiSystem::socketEnvironmentVariable, path.toRawUTF8());
        ScopedEnvironment name (platform::MidiSocketBackend::nameEnvironmentVariable, "Bench Synth");
        auto chosen = platform::MidiSystem::createDefaultBackend();
        EXPECT_EQ (chosen->getBackendName(), "socket");
        EXPECT_EQ (chosen->getSources()[0].getDisplayName(), "Bench Synth - Bench Synth");
        EXPECT_EQ (chosen->getDestinations()[0].getDisplayName(), "Bench Synth - Bench Synth");
    }
}

TEST (MidiSocketBackendTest, MessagesCrossAsLengthPrefixedFrames)
{
    TempFolder temp;
    const auto path = temp.folder.getChildFile ("midi");
    SocketPeer peer (path);
    ASSERT_TRUE (peer.listening);

    auto backend = std::make_shared<platform::MidiSocketBackend> (path.getFullPathName());
    platform::MidiSystem::setBackend (backend);
    RecordingListener listener;

    {
        CQRVMidi midi;
        EXPECT_FALSE (backend->isAvailable());
        ASSERT_TRUE (midi.createClient ("MidiDevice"));
        EXPECT_TRUE (backend->isAvailable());   // connected as the client was created
        ASSERT_TRUE (peer.accept());
        midi.addListener (&listener);
        ASSERT_TRUE (midi.openInput (0));
        ASSERT_TRUE (midi.openOutput (0));

        // Out: a 4-byte little-endian length, then the message; nothing else.
        const Bytes dump = makeDump (292);   // 300 bytes
        const Bytes note { 0x90, 0x3C, 0x40 };
        midi.send (dump.data(), (int) dump.size());
        midi.send (note.data(), (int) note.size());

        const Bytes got = peer.read (4 + 300 + 4 + 3);
        ASSERT_EQ (got.size(), 311u);
        EXPECT_EQ (Bytes (got.begin(), got.begin() + 4), (Bytes { 0x2C, 0x01, 0x00, 0x00 }));
        EXPECT_EQ (Bytes (got.begin() + 4, got.begin() + 304), dump);
        EXPECT_EQ (Bytes (got.begin() + 304, got.end()), (Bytes { 0x03, 0x00, 0x00, 0x00, 0x90, 0x3C, 0x40 }));
        EXPECT_TRUE (peer.nothingMoreArrives (50));
        EXPECT_TRUE (listener.waitFor ([&] { return listener.count ('T') == 1; }));

        // In: frames cut anywhere or sharing a write, an empty frame, and a frame too long to
        // keep (full of note messages that must not arrive).
        Bytes oversize ((size_t) platform::MidiSocketBackend::maxFrameSize + 2);
        for (size_t i = 0; i < oversize.size(); ++i)
            oversize[i] = (Bytes { 0x90, 0x3C, 0x40 })[i % 3];

        peer.write (Bytes { 0x04, 0x00, 0x00, 0x00, 0xF0, 0x01, 0x02, 0xF7, 0x00, 0x00, 0x00, 0x00 }, 3);
        peer.write (Bytes { 0x02, 0x00, 0x10, 0x00 } + oversize + Bytes { 0x02, 0x00, 0x00, 0x00, 0xC0, 0x05 });
        peer.write (Bytes { 0x03, 0x00, 0x00, 0x00, 0xF0, 0x03, 0xF7 }, 1);
        ASSERT_TRUE (listener.waitFor ([&] { return listener.messages().size() >= 3; }));
        EXPECT_EQ (listener.messages(), (std::vector<std::string> { "X:F0 01 02 F7", "S:C0 05", "X:F0 03 F7" }));

        // The peer hangs up: like an unplugged device, sends fail and nothing more arrives.
        auto probe = backend->openDestination (0, "probe");
        ASSERT_NE (probe, nullptr);
        listener.clear();
        peer.hangUp();
        ASSERT_TRUE (listener.waitFor ([&] { return listener.count ('C') == 1; }));
        EXPECT_FALSE (backend->isAvailable());
        EXPECT_TRUE (midi.hasLostPort());   // still open, and known to be dead
        EXPECT_TRUE (probe->isLost());
        midi.send (dump.data(), (int) dump.size());
        std::atomic<platform::WriteStop> noCancel { platform::WriteStop::none };
        EXPECT_FALSE (probe->write (note.data(), note.size(), noCancel));
        EXPECT_EQ (listener.count ('T'), 0);

        // Opening a port connects again; a port of the lost connection stays dead.
        midi.closeOutput();
        midi.closeInput();
        ASSERT_TRUE (midi.openOutput (0));
        EXPECT_TRUE (backend->isAvailable());
        ASSERT_TRUE (peer.accept());
        EXPECT_FALSE (probe->write (note.data(), note.size(), noCancel));
        midi.send (note.data(), (int) note.size());
        EXPECT_EQ (peer.read (7), (Bytes { 0x03, 0x00, 0x00, 0x00, 0x90, 0x3C, 0x40 }));

        ASSERT_TRUE (midi.openInput (0));
        EXPECT_FALSE (midi.hasLostPort());
        peer.write ({ 0x02, 0x00, 0x00, 0x00, 0xC0, 0x07 });
        ASSERT_TRUE (listener.waitFor ([&] { return listener.messages().size() == 1; }));
        EXPECT_EQ (listener.messages(), std::vector<std::string> { "S:C0 07" });
    }

    platform::MidiSystem::setBackend (nullptr);
}

TEST (MidiSocketBackendTest, SearchFindsTheSimulatorInAnotherProcess)
{
    TempFolder temp;
    const auto socketPath = temp.folder.getChildFile ("midi");
    const auto logFile = temp.folder.getChildFile ("received.bin");

    juce::ChildProcess simulator;
    ASSERT_TRUE (simulator.start (juce::StringArray { "python3", QZ_SOURCE_DIR "/tests/platform/MidiSocketPeer.py",
                                                      socketPath.getFullPathName(), logFile.getFullPathName() }, 0));
    // As long as the simulator runs: a busy machine can take many seconds to start the interpreter.
    const auto startedAt = juce::Time::getMillisecondCounter();
    while (! socketPath.exists() && simulator.isRunning() && juce::Time::getMillisecondCounter() - startedAt < 120000)
        juce::Thread::sleep (10);
    ASSERT_TRUE (socketPath.exists()) << "the simulator did not start" << (simulator.isRunning() ? "" : ": it ended");

    ScopedEnvironment socket (platform::MidiSystem::socketEnvironmentVariable, socketPath.getFullPathName().toRawUTF8());
    ScopedEnvironment name (platform::MidiSocketBackend::nameEnvironmentVariable, nullptr);
    platform::MidiSystem::setBackend (nullptr);   // the next use makes the default choice
    midiDeviceScanning = false;

    auto* manager = midi::MidiDeviceManager::getInstance();
    ASSERT_EQ (platform::MidiSystem::getBackend()->getBackendName(), "socket");
    EXPECT_TRUE (platform::MidiSystem::getBackend()->isAvailable());
    EXPECT_EQ (CQRVMidi::getNumInputs(), 1);
    EXPECT_EQ (CQRVMidi::getNumOutputs(), 1);
    EXPECT_EQ (CQRVMidi::getInputName (0), "Socket MIDI - Socket MIDI");
    EXPECT_EQ (CQRVMidi::getOutputName (0), "Socket MIDI - Socket MIDI");

    manager->setDeviceFamilyCode (0x151);
    EXPECT_FALSE (manager->openPorts());
    ASSERT_TRUE (pumpUntil ([&] { return manager->isScanDone(); }));
    EXPECT_TRUE (manager->wasDeviceFound());
    EXPECT_EQ (manager->getScanner().getFoundInputNumber(), 0);
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), 0);
    ASSERT_TRUE (manager->openPorts());

    // A dump goes out whole and comes back, cut anywhere on the way, as one message.
    RecordingListener listener;
    manager->getMidi().addListener (&listener);
    const Bytes dump = makeDump (500);
    manager->getMidi().send (dump.data(), (int) dump.size());
    ASSERT_TRUE (listener.waitFor ([&] { return listener.messages().size() >= 2; }));
    EXPECT_EQ (listener.messages(), (std::vector<std::string> { "X:" + hex (dump), "S:90 3C 40" }));

    // The simulator hangs up: a setup change, and the connection is gone.
    const Bytes hangUp { 0xF0, 0x7D, 0x7F, 0x01, 0xF7 };
    manager->getMidi().send (hangUp.data(), (int) hangUp.size());
    ASSERT_TRUE (listener.waitFor ([&] { return listener.count ('C') >= 1; }));
    EXPECT_FALSE (platform::MidiSystem::getBackend()->isAvailable());

    manager->getMidi().removeListener (&listener);
    delete manager;
    platform::MidiSystem::setBackend (nullptr);
    EXPECT_TRUE (simulator.waitForProcessToFinish (10000));

    // Everything that crossed to the simulator: three frames and nothing else.
    juce::MemoryBlock log;
    ASSERT_TRUE (logFile.loadFileAsData (log));
    const Bytes received ((const uint8_t*) log.getData(), (const uint8_t*) log.getData() + log.getSize());
    EXPECT_EQ (received, frame (midi::MidiDeviceScanner::makeSearchRequest (0)) + frame (dump) + frame (hangUp));
}

// A paced request that cannot get out whole (the peer reads nothing more and the socket is full)
// does not hold its exchange for ever, although its reply time starts only once it is out: the
// wait ends with the timeout once its time on the cable and its reply time have passed.
TEST (MidiSocketBackendTest, AWaitForAPacedRequestStuckOnItsWayOutEndsWithATimeout)
{
    // Real time, every reply time 0.5 s.
    struct ShortReplyClock final : x40893_midi::ExchangeClock
    {
        juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter(); }
        void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override { queue.waitForMessage (milliseconds); }
        int getReplyTimeout (int) override { return 500; }
    } clock;

    TempFolder temp;
    const auto path = temp.folder.getChildFile ("midi");
    SocketPeer peer (path);   // accepts, and reads nothing
    ASSERT_TRUE (peer.listening);

    std::shared_ptr<platform::MidiSocketBackend> backend;
    {
        ScopedEnvironment pace (platform::MidiSocketBackend::paceEnvironmentVariable, "1000000");
        backend = std::make_shared<platform::MidiSocketBackend> (path.getFullPathName());
    }
    platform::MidiSystem::setBackend (backend);
    {
        CQRVMidi midi;
        ASSERT_TRUE (midi.createClient ("MidiDevice"));
        ASSERT_TRUE (peer.accept());
        ASSERT_TRUE (midi.openOutput (0));

        x40893_midi::UserOscDataTransmitter task (&midi, 0);
        task.setFamilyCode (0x151);
        task.setClock (clock);
        const juce::MemoryBlock record (512 * 1024, true);   // 0.6 s on the cable, far more than the socket holds unread
        auto result = std::async (std::launch::async, [&] { return task.write (0, record); });

        const bool ended = result.wait_for (std::chrono::seconds (30)) == std::future_status::ready;
        EXPECT_TRUE (ended) << "the wait went on while the request stayed stuck";
        if (! ended)
            midi.closeOutput();   // ends the write, and with it the wait
        EXPECT_EQ (ErrorTimeout, result.get());
    }
    platform::MidiSystem::setBackend (nullptr);
}

// A paced dump still on its way when its port closes (a quit, other ports chosen) is ended with
// F7 all the same, so that the instrument never takes what follows on the cable for part of it.
TEST (MidiSocketBackendTest, ADumpCutShortByClosingItsPortEndsWithItsEndOfExclusiveByte)
{
    TempFolder temp;
    const auto path = temp.folder.getChildFile ("midi");
    SocketPeer peer (path);
    ASSERT_TRUE (peer.listening);

    std::shared_ptr<platform::MidiSocketBackend> backend;
    {
        ScopedEnvironment pace (platform::MidiSocketBackend::paceEnvironmentVariable, "1280");   // 0.2 s a piece
        backend = std::make_shared<platform::MidiSocketBackend> (path.getFullPathName());
    }
    platform::MidiSystem::setBackend (backend);
    {
        CQRVMidi midi;
        ASSERT_TRUE (midi.createClient ("MidiDevice"));
        ASSERT_TRUE (peer.accept());
        ASSERT_TRUE (midi.openOutput (0));

        const Bytes dump = makeDump (1992);   // 2000 bytes: 1.6 s on the cable
        midi.send (dump.data(), (int) dump.size());   // returns after 0.5 s, the dump on its way
        midi.closeOutput();

        std::vector<Bytes> frames;
        for (Bytes length; (length = peer.read (4, 1000)).size() == 4;)
            frames.push_back (peer.read ((size_t) length[0] | (size_t) length[1] << 8 | (size_t) length[2] << 16));

        ASSERT_GE (frames.size(), 2u);
        EXPECT_EQ (frames.back(), Bytes { 0xF7 });
        Bytes sent;
        for (size_t i = 0; i + 1 < frames.size(); ++i)
            sent = sent + frames[i];
        EXPECT_GT (sent.size(), 0u);
        EXPECT_LT (sent.size(), dump.size());
        EXPECT_EQ (sent, Bytes (dump.begin(), dump.begin() + (long) std::min (sent.size(), dump.size())));
    }
    platform::MidiSystem::setBackend (nullptr);
}

namespace
{
// What the output reported for one message: -1 until it did, then 1 written, 0 not.
struct Outcome
{
    platform::MidiOutput::Completion callback()
    {
        return [this] (platform::MidiOutput::Ticket, bool sent) { result = sent ? 1 : 0; };
    }

    bool waitEnded (int ms)
    {
        for (int i = 0; i < ms && result < 0; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return result >= 0;
    }

    std::atomic<int> result { -1 };
};

// The bytes a new Unix stream socket holds unread before its writer must wait: the sender's
// buffer. The socket shows room for more only while no more than a quarter of it is taken.
int socketBufferSize()
{
    const int probe = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int size = 0;
    socklen_t length = sizeof (size);
    if (probe >= 0)
    {
        ::getsockopt (probe, SOL_SOCKET, SO_SNDBUF, &size, &length);
        ::close (probe);
    }
    return size;
}

Bytes makeSysEx (size_t size, uint8_t fill)
{
    Bytes m (size, fill);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

// An output on the socket back end, paced at `pace` bytes per second (not when null), and a
// peer that reads only when the test says so.
struct SocketOutput
{
    explicit SocketOutput (const char* pace) : peer (temp.folder.getChildFile ("midi"))
    {
        {
            ScopedEnvironment paced (platform::MidiSocketBackend::paceEnvironmentVariable, pace);
            backend = std::make_shared<platform::MidiSocketBackend> (temp.folder.getChildFile ("midi").getFullPathName());
        }
        auto writer = backend->openDestination (0, "QRVMidiOutPort");
        if (writer != nullptr && peer.accept())
            output = std::make_unique<platform::MidiOutput> (std::move (writer), 0);
    }

    TempFolder temp;
    SocketPeer peer;
    std::shared_ptr<platform::MidiSocketBackend> backend;
    std::unique_ptr<platform::MidiOutput> output;
};
} // namespace

// A peer that reads nothing more: a message given up while it waits for room never begins, and
// does not go out later once the peer reads again, whether it is one frame, the first piece of a
// paced dump or a paced message of one piece (its last). The give-up says it was stopped in
// time, and the connection carries the next message as usual.
TEST (MidiSocketBackendTest, AMessageGivenUpWhileItWaitsForRoomNeverReachesThePeer)
{
    struct Case { const char* what; const char* pace; size_t size; };
    const Case cases[] = {
        { "one frame, not paced", nullptr, 300 },
        { "the first piece of a paced dump", "3125", 600 },
        { "a paced message of one piece", "3125", 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SocketOutput socket (c.pace);
        ASSERT_NE (socket.output, nullptr);

        // One frame the peer does not read fills the socket (not System Exclusive: never paced).
        Bytes filler ((size_t) socketBufferSize() / 2, 0x40);
        filler[0] = 0x90;
        Outcome filled, given;
        socket.output->send (filler, filled.callback());
        const auto ticket = socket.output->send (makeSysEx (c.size, 0x22), given.callback());
        ASSERT_TRUE (filled.waitEnded (10000));
        ASSERT_EQ (1, filled.result.load()) << "the filler did not go into the socket";

        // The output's thread goes on to the message at once and waits for room. (A give-up
        // before that would end the write at its start: the test would show less, never fail.)
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        EXPECT_TRUE (socket.output->giveUp (ticket)) << "reported as gone out";
        EXPECT_TRUE (given.waitEnded (10000)) << "the give-up did not end the wait for room";

        // The peer reads again: the filler, then the next message; nothing of the one given up.
        EXPECT_EQ (frame (filler), socket.peer.read (4 + filler.size()));
        const Bytes next { 0xF0, 0x01, 0xF7 };
        Outcome written;
        socket.output->send (next, written.callback());
        EXPECT_EQ (next, socket.peer.readFrame());
        EXPECT_TRUE (written.waitEnded (10000));
        EXPECT_EQ (1, written.result.load());
        EXPECT_EQ (0, given.result.load());
    }
}

// A give-up once the first byte of the message's last piece has reached the peer comes too
// late: the message reaches the peer whole, not ended early, and the give-up says so. One frame
// larger than the socket holds stays begun for a peer that reads nothing more; a paced dump's last
// piece is on the cable for a second.
TEST (MidiSocketBackendTest, AMessageGivenUpOnceItsLastPieceBeganReachesThePeerWhole)
{
    struct Case { const char* what; const char* pace; size_t size; };
    const Case cases[] = {
        { "one frame, not paced, stuck half-way", nullptr, (size_t) socketBufferSize() * 2 },
        { "a paced dump at its last piece", "256", 512 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SocketOutput socket (c.pace);
        ASSERT_NE (socket.output, nullptr);
        const Bytes message = makeSysEx (c.size, 0x33);

        Outcome given;
        const auto ticket = socket.output->send (message, given.callback());

        // Frame by frame; the give-up once the length of the last one has arrived. (Paced, the
        // write may have ended by then on a busy machine: the give-up then finds it written,
        // which it reports the same way.)
        Bytes arrived;
        bool givenUp = true;
        while (arrived.size() < message.size())
        {
            const Bytes length = socket.peer.read (4);
            ASSERT_EQ (4u, length.size()) << "cut short after " << arrived.size() << " bytes";
            const size_t size = (size_t) length[0] | (size_t) length[1] << 8 | (size_t) length[2] << 16;
            if (arrived.size() + size == message.size())
                givenUp = socket.output->giveUp (ticket);
            const auto part = socket.peer.read (size);
            arrived.insert (arrived.end(), part.begin(), part.end());
        }
        EXPECT_FALSE (givenUp) << "reported as stopped in time";
        EXPECT_EQ (message, arrived);
        EXPECT_TRUE (given.waitEnded (10000));
        EXPECT_EQ (1, given.result.load());

        // Nothing after it (no end-of-exclusive byte of a cut): the next message comes next.
        const Bytes next { 0xF0, 0x02, 0xF7 };
        socket.output->send (next);
        EXPECT_EQ (next, socket.peer.readFrame());
    }
}

// A paced message one byte longer than a whole number of pieces, given up once all but its last
// two bytes reached the peer (a second before its last piece is due): the give-up wins, and the
// peer gets the message cut short and ended with F7, never the whole of it, which it would act on
// (a last piece of its F7 alone, which the cut's own F7 stood in for). The next message follows.
TEST (MidiSocketBackendTest, AMessageGivenUpBeforeItsLastPieceNeverReachesThePeerWhole)
{
    SocketOutput socket ("256");
    ASSERT_NE (socket.output, nullptr);
    const Bytes message = makeSysEx (257, 0x44);

    Outcome given;
    const auto ticket = socket.output->send (message, given.callback());
    Bytes arrived;
    std::optional<bool> givenUp;
    for (;;)
    {
        const Bytes part = socket.peer.readFrame();
        ASSERT_FALSE (part.empty()) << "nothing ended the message after " << arrived.size() << " bytes";
        arrived.insert (arrived.end(), part.begin(), part.end());
        if (part.back() == 0xF7)
            break;
        if (! givenUp && arrived.size() + 2 >= message.size())
            givenUp = socket.output->giveUp (ticket);
    }

    ASSERT_TRUE (givenUp.has_value()) << "the message ended before the give-up";
    EXPECT_TRUE (*givenUp) << "the give-up came too late, a second before the last piece";
    EXPECT_NE (arrived.size(), message.size()) << "it reached the peer whole";
    EXPECT_EQ (message.size() - 1, arrived.size()) << "not its first part and F7";
    EXPECT_TRUE (given.waitEnded (10000));
    EXPECT_EQ (0, given.result.load());

    const Bytes next { 0xF0, 0x02, 0xF7 };
    socket.output->send (next);
    EXPECT_EQ (next, socket.peer.readFrame());
}

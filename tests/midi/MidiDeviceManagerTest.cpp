#include "CQRVMidiTestSupport.h"

#include "midi/device/MidiDeviceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace qzmiditest;

namespace
{

struct ScanListener : public midi::MidiDeviceManagerListener
{
    void midiDeviceScanFinished() override { ++finished; }
    int finished = 0;
};

// Answers the device search the way the instrument does; the reply leaves on its own source,
// cut into random packets.
struct SearchResponder
{
    SearchResponder (platform::MidiVirtualBackend& b) : backend (b) {}

    platform::MidiVirtualBackend::MessageHandler handler()
    {
        return [this] (const Bytes& m)
        {
            if (! isSearchRequest (m))
                return;
            ++requests;
            if (silent)
                return;
            Bytes reply = makeReply != nullptr ? makeReply (m[4]) : makeSearchReply (m[4]);
            backend.deliver (replySource, reply, platform::MidiPacketSplitter::random ((uint32_t) requests, 4));
        };
    }

    platform::MidiVirtualBackend& backend;
    int replySource = 0;
    std::function<Bytes (int echoed)> makeReply;
    std::atomic<int> requests { 0 };
    std::atomic<bool> silent { false };
};

class MidiDeviceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        midiDeviceScanning = false;
        manager = midi::MidiDeviceManager::getInstance();
        manager->setDeviceFamilyCode (0x151);
        manager->addListener (&scanListener);
    }

    void TearDown() override
    {
        delete manager;
        EXPECT_FALSE (midi::MidiDeviceManager::hasInstance());
        EXPECT_FALSE (midiDeviceScanning);
    }

    // Starts a search through openPorts and waits for its end.
    void searchViaOpenPorts()
    {
        const int before = scanListener.finished;
        EXPECT_FALSE (manager->openPorts());
        EXPECT_TRUE (midiDeviceScanning);
        EXPECT_FALSE (manager->isScanDone());
        ASSERT_TRUE (pumpUntil ([&] { return scanListener.finished > before; }));
        EXPECT_TRUE (manager->isScanDone());
        EXPECT_FALSE (midiDeviceScanning);
    }

    ScopedVirtualMidi virt;
    SearchResponder responder { *virt.backend };
    ScanListener scanListener;
    midi::MidiDeviceManager* manager = nullptr;
};

} // namespace

TEST_F (MidiDeviceManagerTest, FindsTheInstrumentAndOpensWhereItAnswered)
{
    // The instrument: first of two sources, second of three destinations.
    virt.backend->addSource ("parvoline qz", "MIDI OUT");
    virt.backend->addSource ("Keyboard", "Out");
    virt.backend->addDestination ("Keyboard", "In");
    virt.backend->addDestination ("parvoline qz", "MIDI IN", responder.handler());
    virt.backend->addDestination ("Mixer", "In");

    EXPECT_EQ (manager->getDeviceMemberCode(), -1);
    EXPECT_TRUE (manager->isAutoScan());
    searchViaOpenPorts();

    EXPECT_EQ (responder.requests, 1);
    EXPECT_TRUE (manager->wasDeviceFound());
    EXPECT_EQ (manager->getScanner().getFoundInputNumber(), 0);
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), 1);

    // Every output got exactly one request naming its own number; the search closed its ports.
    for (int j = 0; j < 3; ++j)
    {
        const auto got = virt.backend->getReceivedMessages (j);
        ASSERT_EQ (got.size(), 1u);
        EXPECT_EQ (got[0], midi::MidiDeviceScanner::makeSearchRequest (j));
        EXPECT_TRUE (virt.backend->getOutputPortNames (j).isEmpty());
    }
    EXPECT_EQ (virt.backend->getNumConnections (0) + virt.backend->getNumConnections (1), 0);

    ASSERT_TRUE (manager->openPorts());
    EXPECT_TRUE (manager->arePortsOpen());
    EXPECT_EQ (virt.backend->getInputPortNames (0), juce::StringArray ("QRVMidiInPort"));
    EXPECT_EQ (virt.backend->getOutputPortNames (1), juce::StringArray ("QRVMidiOutPort"));

    // Open ports stay open whatever changes meanwhile.
    manager->setAutoScan (false);
    manager->setPortNames ("nothing", "nothing");
    EXPECT_TRUE (manager->openPorts());

    // Closing the ports drops every listener of the port layer.
    RecordingListener listener;
    manager->getMidi().addListener (&listener);
    manager->closePorts();
    EXPECT_FALSE (manager->arePortsOpen());
    EXPECT_FALSE (manager->getMidi().isInputOpen());
    EXPECT_FALSE (manager->getMidi().isOutputOpen());
    ASSERT_TRUE (manager->getMidi().openInput (0));
    virt.backend->deliver (0, { 0xF0, 0x01, 0xF7 });
    EXPECT_TRUE (listener.events().empty());
}

TEST_F (MidiDeviceManagerTest, TheEchoedNumberChoosesTheOutput)
{
    responder.makeReply = [] (int) { return makeSearchReply (2); };
    virt.backend->addSource ("parvoline qz", "MIDI OUT");
    virt.backend->addDestination ("parvoline qz", "MIDI IN", responder.handler());
    virt.backend->addDestination ("A", "In");
    virt.backend->addDestination ("B", "In");

    searchViaOpenPorts();
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), 2);
    ASSERT_TRUE (manager->openPorts());
    EXPECT_EQ (virt.backend->getOutputPortNames (2), juce::StringArray ("QRVMidiOutPort"));
}

// A request written late (a busy machine runs the output's thread late; here a slow cable holds
// it past the whole reply time) is still answered in time: the reply time starts once it is out.
TEST_F (MidiDeviceManagerTest, ARequestWrittenLateStillFindsTheInstrument)
{
    const auto ids = virt.backend->addInstrument ("parvoline qz", responder.handler());
    responder.replySource = ids.sourceIndex;
    virt.backend->setWriteDelay (ids.destinationIndex, midi::MidiDeviceScanner::defaultTimeoutMs + 300);

    searchViaOpenPorts();
    EXPECT_EQ (responder.requests, 1);
    EXPECT_TRUE (manager->wasDeviceFound());
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), ids.destinationIndex);
}

// An output whose write never completes (its port takes nothing) does not hold the search: once
// the other requests are written, the search ends when their reply time has passed, far sooner
// than the search would wait for a first request (the old end came after both, at about 12 s).
// It still finds the instrument on another port, also when that request too is written late.
TEST_F (MidiDeviceManagerTest, AnOutputThatNeverTakesItsRequestDoesNotHoldTheSearch)
{
    const int stuck = virt.backend->addDestination ("Stalled", "In");
    virt.backend->setWriteDelay (stuck, 600000);
    const auto ids = virt.backend->addInstrument ("parvoline qz", responder.handler());
    responder.replySource = ids.sourceIndex;

    struct Case { const char* what; bool answers; int instrumentWriteDelayMs; };
    const Case cases[] = {
        { "beside a silent port",                                 false, 0 },
        { "beside the instrument",                                true,  0 },
        { "beside the instrument, whose request is written late", true,  midi::MidiDeviceScanner::defaultTimeoutMs + 300 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        responder.silent = ! c.answers;
        virt.backend->setWriteDelay (ids.destinationIndex, c.instrumentWriteDelayMs);
        const int requests = responder.requests;

        const auto startedAt = juce::Time::getMillisecondCounter();
        manager->startDeviceScan();
        ASSERT_TRUE (pumpUntil ([&] { return manager->isScanDone(); }, 60000));
        const auto took = juce::Time::getMillisecondCounter() - startedAt;

        EXPECT_LT (took, (juce::uint32) midi::MidiDeviceScanner::writeTimeoutMs) << "the search took " << took << " ms";
        EXPECT_EQ (requests + 1, responder.requests.load());
        EXPECT_EQ (c.answers, manager->wasDeviceFound());
        EXPECT_EQ (c.answers ? ids.destinationIndex : -1, manager->getScanner().getFoundOutputNumber());
        EXPECT_TRUE (virt.backend->getOutputPortNames (stuck).isEmpty()) << "the stalled output was left open";
    }
}

TEST_F (MidiDeviceManagerTest, ForeignRepliesAreIgnored)
{
    struct ReplyCase { const char* name; std::function<Bytes (int)> make; };
    const std::vector<ReplyCase> cases = {
        { "14 bytes", [] (int n) { auto r = makeSearchReply (n); r.erase (r.begin() + 10); return r; } },
        { "16 bytes", [] (int n) { auto r = makeSearchReply (n); r.insert (r.begin() + 10, 0x00); return r; } },
        { "other family", [] (int n) { return makeSearchReply (n, 0x152); } },
        { "other maker", [] (int n) { auto r = makeSearchReply (n); r[1] = 0x42; return r; } },
        { "a request, not a reply", [] (int n) { auto r = makeSearchReply (n); r[3] = 0x00; return r; } },
    };

    // One search hears every wrong reply; each must be turned down on its own.
    virt.backend->addSource ("parvoline qz", "MIDI OUT");
    virt.backend->addDestination ("parvoline qz", "MIDI IN", [&] (const Bytes& m)
    {
        if (! isSearchRequest (m))
            return;
        ++responder.requests;
        for (auto& c : cases)
            virt.backend->deliver (0, c.make (m[4]));
    });

    manager->startDeviceScan();
    ASSERT_TRUE (pumpUntil ([&] { return manager->isScanDone(); }));
    EXPECT_EQ (responder.requests, 1);
    EXPECT_FALSE (manager->wasDeviceFound());
    EXPECT_EQ (manager->getScanner().getFoundInputNumber(), -1);
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), -1);

    // A search that found nothing is not repeated by openPorts.
    EXPECT_FALSE (manager->openPorts());
    EXPECT_FALSE (midiDeviceScanning);
    EXPECT_TRUE (manager->isScanDone());
    pumpUntil ([] { return false; }, 100);
    EXPECT_EQ (responder.requests, 1);
}

TEST_F (MidiDeviceManagerTest, HalfOpenedDevicesAreClosedAndTheSearchFindsNothing)
{
    const auto ids = virt.backend->addInstrument ("parvoline qz", responder.handler());
    responder.replySource = ids.sourceIndex;
    searchViaOpenPorts();
    ASSERT_TRUE (manager->wasDeviceFound());
    manager->closePorts();

    struct Case { const char* name; bool sourceRefuses, destinationRefuses; };
    for (auto c : { Case { "only the input opens", false, true }, Case { "only the output opens", true, false } })
    {
        virt.backend->setSourceRefusesOpening (ids.sourceIndex, c.sourceRefuses);
        virt.backend->setDestinationRefusesOpening (ids.destinationIndex, c.destinationRefuses);

        const int requests = responder.requests;
        manager->startDeviceScan();
        ASSERT_TRUE (pumpUntil ([&] { return manager->isScanDone(); })) << c.name;

        // Nothing was asked, the earlier find is forgotten and no device stays open.
        EXPECT_EQ (responder.requests, requests) << c.name;
        EXPECT_FALSE (manager->wasDeviceFound()) << c.name;
        EXPECT_EQ (manager->getScanner().getFoundInputNumber(), -1) << c.name;
        EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), -1) << c.name;
        EXPECT_EQ (virt.backend->getNumConnections (ids.sourceIndex), 0) << c.name;
        EXPECT_TRUE (virt.backend->getOutputPortNames (ids.destinationIndex).isEmpty()) << c.name;
        EXPECT_FALSE (manager->openPorts()) << c.name;
    }
}

TEST_F (MidiDeviceManagerTest, ASearchRequestedBeforeTheLastEndWasHandledReportsOnce)
{
    // No ports: the first search has ended, but its end waits on the message thread.
    manager->startDeviceScan();
    ASSERT_FALSE (manager->isScanDone());

    // The instrument appears and a new search is asked for before that end is handled.
    const auto ids = virt.backend->addInstrument ("parvoline qz", responder.handler());
    responder.replySource = ids.sourceIndex;
    manager->startDeviceScan();

    ASSERT_TRUE (pumpUntil ([&] { return manager->isScanDone(); }));
    pumpUntil ([] { return false; }, 200);
    EXPECT_EQ (scanListener.finished, 1);
    EXPECT_TRUE (manager->wasDeviceFound());
    EXPECT_EQ (responder.requests, 1);
    ASSERT_TRUE (manager->openPorts());
}

TEST_F (MidiDeviceManagerTest, FoundStateCanBeReadFromAnotherThreadDuringASearch)
{
    const auto ids = virt.backend->addInstrument ("parvoline qz", responder.handler());
    responder.replySource = ids.sourceIndex;

    std::atomic<bool> stop { false };
    std::atomic<int> inconsistent { 0 };
    std::thread reader ([&]
    {
        while (! stop)
        {
            // Once found is seen, the numbers written before it are seen too.
            if (manager->getScanner().wasFound() && manager->getScanner().getFoundOutputNumber() < 0)
                ++inconsistent;
        }
    });

    searchViaOpenPorts();
    stop = true;
    reader.join();
    EXPECT_TRUE (manager->wasDeviceFound());
    EXPECT_EQ (inconsistent, 0);
}

TEST_F (MidiDeviceManagerTest, OnlyTheFirstMatchingReplyCounts)
{
    // A second matching reply (here naming output 77) never overwrites the first.
    virt.backend->addSource ("parvoline qz", "MIDI OUT");
    virt.backend->addDestination ("parvoline qz", "MIDI IN", [this] (const Bytes& m)
    {
        if (isSearchRequest (m))
        {
            virt.backend->deliver (0, makeSearchReply (m[4]));
            virt.backend->deliver (0, makeSearchReply (77));
        }
    });

    searchViaOpenPorts();
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), 0);
}

TEST_F (MidiDeviceManagerTest, SearchWithoutPortsFindsNothingEvenAfterAnEarlierFind)
{
    const auto ids = virt.backend->addInstrument ("parvoline qz", responder.handler());
    responder.replySource = ids.sourceIndex;
    searchViaOpenPorts();
    ASSERT_TRUE (manager->wasDeviceFound());

    // The instrument is unplugged; a new search has nothing to ask.
    virt.backend->removeSource (ids.sourceIndex);
    manager->startDeviceScan();
    ASSERT_TRUE (pumpUntil ([&] { return manager->isScanDone(); }));
    EXPECT_FALSE (manager->wasDeviceFound());
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), -1);
    EXPECT_FALSE (manager->openPorts());
    EXPECT_FALSE (manager->getMidi().isOutputOpen());
}

TEST_F (MidiDeviceManagerTest, ASecondSearchUsesTheNewNumbers)
{
    virt.backend->addSource ("Keyboard", "Out");
    virt.backend->addSource ("parvoline qz", "MIDI OUT");
    virt.backend->addDestination ("Keyboard", "In");
    virt.backend->addDestination ("parvoline qz", "MIDI IN", responder.handler());
    responder.replySource = 1;

    searchViaOpenPorts();
    EXPECT_EQ (manager->getScanner().getFoundInputNumber(), 1);
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), 1);

    virt.backend->removeSource (0);
    virt.backend->removeDestination (0);
    responder.replySource = 0;

    manager->startDeviceScan();
    ASSERT_TRUE (pumpUntil ([&] { return manager->isScanDone(); }));
    EXPECT_EQ (manager->getScanner().getFoundInputNumber(), 0);
    EXPECT_EQ (manager->getScanner().getFoundOutputNumber(), 0);
    EXPECT_EQ (virt.backend->getReceivedMessages (0).back(), midi::MidiDeviceScanner::makeSearchRequest (0));
    ASSERT_TRUE (manager->openPorts());
}

TEST_F (MidiDeviceManagerTest, ManualModeOpensTheFirstPortsOfTheStoredNames)
{
    virt.backend->addSource ("Twin", "Port");
    virt.backend->addSource ("Twin", "Port");
    virt.backend->addDestination ("Other", "Port");
    virt.backend->addDestination ("Twin", "Port");
    virt.backend->addDestination ("Twin", "Port");

    manager->setAutoScan (false);

    struct NameCase { const char* in; const char* out; bool opens; };
    const std::vector<NameCase> cases = {
        { "Twin - Port", "Nowhere - Port", false },   // input matches, output does not
        { "twin - port", "Twin - Port", false },      // names compare with regard to case
        { "Nowhere", "Twin - Port", false },
        { "Twin - Port", "Twin - Port", true },
    };

    for (auto& c : cases)
    {
        manager->setPortNames (c.in, c.out);
        EXPECT_EQ (manager->getInPortName(), c.in);
        EXPECT_EQ (manager->openPorts(), c.opens) << c.in << " / " << c.out;
        EXPECT_EQ (manager->getMidi().isInputOpen(), c.opens);
        EXPECT_EQ (manager->getMidi().isOutputOpen(), c.opens);
    }

    EXPECT_FALSE (manager->isScanDone());   // manual mode never searches
    EXPECT_EQ (virt.backend->getNumConnections (0), 1);
    EXPECT_EQ (virt.backend->getNumConnections (1), 0);
    EXPECT_EQ (virt.backend->getOutputPortNames (1).size(), 1);
    EXPECT_EQ (virt.backend->getOutputPortNames (2).size(), 0);
}

TEST_F (MidiDeviceManagerTest, NoPortsAtAllEndsTheSearchAtOnce)
{
    searchViaOpenPorts();
    EXPECT_FALSE (manager->wasDeviceFound());
    EXPECT_FALSE (manager->openPorts());
}

TEST_F (MidiDeviceManagerTest, ManagerCreatesItsClientAndSurvivesShutdownDuringASearch)
{
    virt.backend->addSource ("Silent", "Out");
    virt.backend->addDestination ("Silent", "In");
    EXPECT_EQ (virt.backend->getClientName(), "MidiDevice");
    EXPECT_TRUE (manager->getMidi().hasClient());

    // Nobody answers; the manager goes away while the search waits.
    EXPECT_FALSE (manager->openPorts());
    EXPECT_TRUE (midiDeviceScanning);
}

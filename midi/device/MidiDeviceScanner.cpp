#include "midi/device/MidiDeviceScanner.h"

#include "platform/MidiClient.h"
#include "platform/MidiOutput.h"
#include "platform/MidiSystem.h"

namespace midi
{

namespace
{
    const char* const scanClientName = "MidiDeviceScanner";
    const char* const scanInputPortName = "QRVMidiScanInPort";
    const char* const scanOutputPortName = "QRVMidiScanOutPort";

    int readCode (const unsigned char* bytes, int low)
    {
        return ((bytes[low + 1] & 0x7f) << 8) | (bytes[low] & 0x7f);
    }
}

// One input of a search with its own collector, so replies cut into packets arrive whole.
struct MidiDeviceScanner::OpenedInput : public CQRVMidiParser::Sink
{
    OpenedInput (MidiDeviceScanner& s, int number) : scanner (s), deviceNumber (number) {}

    void shortMessage (const unsigned char*, int) override {}
    void sysExReceiving (int, const unsigned char*) override {}
    void sysExMessage (const unsigned char* bytes, int length) override
    {
        scanner.handleIncomingMidiMessage (deviceNumber, bytes, length);
    }

    MidiDeviceScanner& scanner;
    const int deviceNumber;
    CQRVMidiParser parser;
    std::unique_ptr<platform::MidiInput> input;   // last, so it is closed before the parser goes
};

MidiDeviceScanner::MidiDeviceScanner()
    : juce::Thread ("MidiDeviceScannerThread")
{
}

MidiDeviceScanner::~MidiDeviceScanner()
{
    stopThread (-1);
    cancelPendingUpdate();
    closeDevices();
    client.reset();
}

std::vector<uint8_t> MidiDeviceScanner::makeSearchRequest (int outputNumber)
{
    return { 0xf0, 0x7d, 0x50, 0x00, (uint8_t) (outputNumber & 0x7f), 0xf7 };
}

void MidiDeviceScanner::startScan (const int& family, const int& member)
{
    timeoutMs = defaultTimeoutMs;
    familyCode = family;
    memberCode = member;

    if (searchUnderWay)
    {
        // A search still asking reports its end for this request too (replies still to
        // come are judged by the new codes); starting its thread again would race with the
        // closing of its devices.
        if (isThreadRunning())
            return;

        // One that has ended without its end handled yet is replaced: the end of the new
        // search answers both requests.
        cancelPendingUpdate();
        closeDevices();
    }

    searchUnderWay = true;
    juce::Thread::sleep (100);

    const auto sources = platform::MidiSystem::getSources();
    const auto destinations = platform::MidiSystem::getDestinations();

    if (! sources.empty() && ! destinations.empty())
    {
        if (client == nullptr)
            client = std::make_unique<platform::MidiClient> (scanClientName, nullptr);

        for (int i = 0; i < (int) sources.size(); ++i)
        {
            inputNames.add (sources[(size_t) i].getDisplayName());

            auto opened = std::make_unique<OpenedInput> (*this, i);
            auto* raw = opened.get();
            opened->input = client->openInput (i, scanInputPortName, [raw] (const uint8_t* bytes, size_t size)
            {
                raw->parser.parse (bytes, (int) size, *raw);
            });

            if (opened->input != nullptr)
            {
                inputs.push_back (std::move (opened));
                inputNumbers.push_back (i);
            }
        }

        for (int j = 0; j < (int) destinations.size(); ++j)
        {
            outputNames.add (destinations[(size_t) j].getDisplayName());

            if (auto output = client->openOutput (j, scanOutputPortName))
            {
                outputs.push_back (std::move (output));
                outputNumbers.push_back (j);
            }
        }
    }

    if (inputs.empty() || outputs.empty())
    {
        // Nothing to ask or nobody to hear the answer: the search finds nothing, so no
        // number of an earlier search can be taken for this one, and a half-opened set of
        // devices is closed at once.
        closeDevices();
        {
            const std::lock_guard<std::mutex> guard (foundLock);
            found = false;
            foundInput = -1;
            foundOutput = -1;
        }
        triggerAsyncUpdate();
        return;
    }

    // The thread of the last search may still be on its way out after posting its end.
    waitForThreadToExit (2000);

    juce::Thread::sleep (100);
    startThread();
}

void MidiDeviceScanner::closeDevices()
{
    if (inputs.empty() && outputs.empty())
        return;

    // Lets replies under way arrive before the inputs go; only a full set can have asked.
    if (! inputs.empty() && ! outputs.empty())
        juce::Thread::sleep (300);

    while (! inputs.empty())
        inputs.pop_back();

    while (! outputs.empty())
        outputs.pop_back();

    inputNumbers.clear();
    outputNumbers.clear();
    inputNames.clear();
    outputNames.clear();
}

void MidiDeviceScanner::run()
{
    {
        const std::lock_guard<std::mutex> guard (foundLock);
        found = false;
        foundInput = -1;
        foundOutput = -1;
    }

    // Each output writes on a thread of its own, which a busy machine may run late: the reply
    // time counts from the last request written (or refused by its port), not from when they
    // were handed over.
    requestsDone = 0;
    for (size_t k = 0; k < outputs.size(); ++k)
        outputs[k]->send (makeSearchRequest (outputNumbers[k]), [this] (platform::MidiOutput::Ticket, bool)
        {
            lastRequestDoneAt = juce::Time::getMillisecondCounter();
            ++requestsDone;
            notify();
        });

    // A wake-up left over from a late reply of an earlier search must not end these waits.
    const auto waitUntil = [this] (auto&& deadline, auto&& done)
    {
        while (! found && ! done() && ! threadShouldExit())
        {
            const auto now = juce::Time::getMillisecondCounter();
            const auto until = deadline();
            if ((juce::int32) (until - now) <= 0)
                break;
            wait ((int) (until - now));
        }
    };

    // Until a first request is written, every output's thread may be late: they are waited for
    // up to their bound. Then the search ends once the reply time has passed since the last one
    // written: an output that has not taken its request by then has no instrument on it, and a
    // write that does not complete does not hold the search.
    const auto writeBound = juce::Time::getMillisecondCounter() + (juce::uint32) writeTimeoutMs;
    waitUntil ([writeBound] { return writeBound; }, [this] { return requestsDone > 0; });
    if (requestsDone > 0)
        waitUntil ([this] { return lastRequestDoneAt.load() + (juce::uint32) timeoutMs.load(); }, [] { return false; });

    triggerAsyncUpdate();
}

void MidiDeviceScanner::handleIncomingMidiMessage (int inputNumber, const unsigned char* bytes, int length)
{
    if (length != 15 || bytes[0] != 0xf0 || bytes[1] != 0x7d || bytes[2] != 0x50 || bytes[3] != 0x01)
        return;

    if (readCode (bytes, 6) != familyCode)
        return;

    if (memberCode != -1 && readCode (bytes, 8) != memberCode)
        return;

    {
        const std::lock_guard<std::mutex> guard (foundLock);
        if (found)
            return;

        foundInput = inputNumber;
        foundOutput = bytes[5] & 0x7f;
        found = true;
    }

    notify();
}

void MidiDeviceScanner::handleAsyncUpdate()
{
    closeDevices();
    searchUnderWay = false;
    callListeners ([] (MidiDeviceScannerListener& l) { l.scanFinished(); });
}

} // namespace midi

#pragma once

#include "base/ListenerHolder.h"
#include "midi/port/CQRVMidiParser.h"
#include "midi/device/MidiDeviceScannerListener.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace platform
{
class MidiClient;
class MidiInput;
class MidiOutput;
}

namespace midi
{

// Finds the instrument among all MIDI ports: sends the search request on every output and
// takes the first matching reply from any input. The numbers it finds are those under which
// the port layer opens the same ports.
class MidiDeviceScanner : public ListenerHolder<MidiDeviceScannerListener>,
                          public juce::Thread,
                          public juce::AsyncUpdater
{
public:
    // The reply time, counted from the last request written; an output that has not written
    // its request by the end of it has no instrument on it.
    static constexpr int defaultTimeoutMs = 1500;

    // How long the search waits for a first request to be written (every output's thread may
    // be run late by a busy machine) before it ends with nothing found.
    static constexpr int writeTimeoutMs = 10000;

    MidiDeviceScanner();

    // The scanner's own listeners, not the thread's.
    using ListenerHolder<MidiDeviceScannerListener>::addListener;
    using ListenerHolder<MidiDeviceScannerListener>::removeListener;

    // Closes the devices of a search still open and waits for the thread.
    ~MidiDeviceScanner() override;

    // Begins a search (message thread) and returns before it ends; the listeners hear of
    // its end on the message thread. member -1 accepts any member of the family. While the
    // thread of a search is still asking, a new request joins it (with the new codes)
    // instead of starting another. Without an input or without an output to search on, the
    // search ends at once and finds nothing.
    void startScan (const int& family, const int& member);

    // Closes every device of the current search, also a set with only inputs or only outputs.
    void closeDevices();

    // One whole incoming message from the input with that device number (MIDI thread).
    void handleIncomingMidiMessage (int inputNumber, const unsigned char* bytes, int length);

    // The found state may be read on any thread.
    bool wasFound() const noexcept          { return found; }
    int getFoundInputNumber() const noexcept  { return foundInput; }
    int getFoundOutputNumber() const noexcept { return foundOutput; }

    int getTimeout() const noexcept           { return timeoutMs; }

    // The search request for output number n.
    static std::vector<uint8_t> makeSearchRequest (int outputNumber);

    void run() override;
    void handleAsyncUpdate() override;

private:
    struct OpenedInput;

    std::vector<std::unique_ptr<OpenedInput>> inputs;
    std::vector<int> inputNumbers;
    std::vector<std::unique_ptr<platform::MidiOutput>> outputs;
    std::vector<int> outputNumbers;
    juce::StringArray inputNames, outputNames;

    std::unique_ptr<platform::MidiClient> client;

    // Read by the MIDI threads while a search runs.
    std::atomic<int> familyCode { -1 };
    std::atomic<int> memberCode { -1 };
    std::atomic<bool> found { false };
    std::atomic<int> foundInput { -1 };
    std::atomic<int> foundOutput { -1 };
    std::atomic<int> timeoutMs { defaultTimeoutMs };
    std::atomic<int> requestsDone { 0 };                  // written, or refused by their ports
    std::atomic<juce::uint32> lastRequestDoneAt { 0 };
    std::mutex foundLock;   // two inputs may answer at once: only the first reply counts
    bool searchUnderWay = false;   // started and its end not yet handled (message thread)

    JUCE_DECLARE_NON_COPYABLE (MidiDeviceScanner)
};

} // namespace midi

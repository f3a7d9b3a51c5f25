#pragma once

#include "midi/communication/MidiCommunicationProcess.h"

class CQRVMidi;

namespace x40893_midi
{

class DeviceInquiry;

// What every transfer with the instrument shares: the port layer it talks through, the
// translated texts, the start of a run, and how a run ends with an error or a cancel.
class TransferProcess : public midi::MidiCommunicationProcess
{
public:
    TransferProcess() = default;
    ~TransferProcess() override = default;

    bool isSucceeded (int result) override { return result == 0; }

    // Neither answered by the instrument (ports that could not be opened, no reply or another
    // device's to the identity request) nor cancelled.
    bool foundNoInstrument() const override { return ! instrumentAnswered.load() && ! cancelled.load(); }

    // The text of a message key; empty while no text table exists (a worker thread must not
    // be the one that creates it).
    static juce::String translate (const juce::String& key);

    // The device manager's port layer, or null when there is no device manager.
    static CQRVMidi* getPortLayer();

protected:
    // Progress 0, the translated status text, an empty detail text.
    void start (const char* statusKey);

    // The identity exchange every run begins with. Without an open output nothing could
    // answer, so that is a timeout at once rather than after the full wait.
    int inquire (DeviceInquiry& inquiry);

    // Sets the status and detail texts of the code and returns it. A timeout after the
    // thread was asked to exit is the exit cutting the wait short: that ends as a cancel.
    int fail (int code);

    // The status text of a cancel; the detail text stays.
    int endCancelled();

    // True once the thread running the process has been asked to exit.
    bool cancelRequested() const { return shouldExit(); }

private:
    // Set by the worker, read on the message thread once the run has ended.
    std::atomic<bool> instrumentAnswered { false }, cancelled { false };

    JUCE_DECLARE_NON_COPYABLE (TransferProcess)
};

} // namespace x40893_midi

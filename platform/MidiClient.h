#pragma once

#include "platform/MidiInput.h"
#include "platform/MidiOutput.h"

#include <functional>
#include <memory>

namespace platform
{

// A named user of the MIDI system. It opens inputs and outputs on the current back end of
// MidiSystem and hears of every change of the MIDI setup.
class MidiClient
{
public:
    using SetupChangedCallback = std::function<void()>;

    // The callback runs on whatever thread the back end notices the change on; it is not
    // called any more once the destructor has returned.
    MidiClient (const juce::String& name, SetupChangedCallback onSetupChanged);
    ~MidiClient();

    const juce::String& getName() const noexcept { return name; }

    // nullptr when the index is out of range or the back end refuses the connection.
    std::unique_ptr<MidiInput> openInput (int sourceIndex, const juce::String& portName,
                                          MidiInputConnection::PacketCallback onPacket);

    std::unique_ptr<MidiOutput> openOutput (int destinationIndex, const juce::String& portName);

private:
    friend class MidiSystem;
    void setupChanged();

    juce::String name;
    SetupChangedCallback onSetupChanged;

    MidiClient (const MidiClient&) = delete;
    MidiClient& operator= (const MidiClient&) = delete;
};

} // namespace platform

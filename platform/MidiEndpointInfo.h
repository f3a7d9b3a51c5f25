#pragma once

#include <juce_core/juce_core.h>

namespace platform
{

// One MIDI source or destination as the system lists it.
struct MidiEndpointInfo
{
    juce::String deviceName;     // the device (or sequencer client) that owns the endpoint
    juce::String endpointName;   // the endpoint's own name

    // "device - endpoint": the name under which the preferences know a port.
    juce::String getDisplayName() const { return deviceName + " - " + endpointName; }
};

} // namespace platform

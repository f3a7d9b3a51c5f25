#pragma once

namespace midi
{

class MidiDeviceManagerListener
{
public:
    // A device search has ended (message thread); the search-done flag is already set.
    virtual void midiDeviceScanFinished() {}
    virtual ~MidiDeviceManagerListener() = default;
};

} // namespace midi

#pragma once

namespace midi
{

class MidiDeviceManagerListener
{
public:
    // A device search has ended (message thread); the search-done flag is already set.
    virtual void midiDeviceScanFinished() {}

    // The ports were closed (message thread); the port layer has dropped its listeners, and
    // nothing more arrives from the instrument until the ports open again.
    virtual void midiPortsClosed() {}
    virtual ~MidiDeviceManagerListener() = default;
};

} // namespace midi

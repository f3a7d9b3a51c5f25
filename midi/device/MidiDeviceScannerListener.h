#pragma once

namespace midi
{

class MidiDeviceScannerListener
{
public:
    virtual ~MidiDeviceScannerListener() = default;

    // The search has ended and its devices are closed (message thread).
    virtual void scanFinished() = 0;
};

} // namespace midi

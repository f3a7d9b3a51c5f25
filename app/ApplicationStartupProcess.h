#pragma once

#include "midi/device/MidiDeviceManagerListener.h"

#include <juce_events/juce_events.h>

namespace x40893_application
{
// Completes the start-up once the device search has ended: opens the MIDI ports the search
// found (or the ones named in the preferences) and, once per run, receives the library and the
// user data from the instrument. Being the first user of the device manager, it makes the port
// layer's MIDI client the program's first singleton.
class ApplicationStartupProcess : public midi::MidiDeviceManagerListener,
                                  public juce::AsyncUpdater
{
public:
    ApplicationStartupProcess();
    ~ApplicationStartupProcess() override;

    void midiDeviceScanFinished() override;

    // Opens the ports; the first time, also receives library and user data unless a library or
    // program file came on the command line or "AutoReceive" is off.
    void handleAsyncUpdate() override;

    bool isDone() const noexcept { return done; }

    // Set by the command line when it named a library or program file.
    bool fileOpened = false;

private:
    bool done = false;

    JUCE_DECLARE_NON_COPYABLE (ApplicationStartupProcess)
};
} // namespace x40893_application

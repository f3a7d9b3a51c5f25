#pragma once

#include "midi/MidiDeviceManagerListener.h"

#include <juce_events/juce_events.h>

namespace x40893_application
{
// Completes the start-up once the device search has ended: opens the MIDI ports the search
// found (or the ones named in the preferences). Being the first user of the device manager,
// it makes the port layer's MIDI client the program's first singleton.
class ApplicationStartupProcess : public midi::MidiDeviceManagerListener,
                                  public juce::AsyncUpdater
{
public:
    ApplicationStartupProcess();
    ~ApplicationStartupProcess() override;

    void midiDeviceScanFinished() override;
    void handleAsyncUpdate() override;

    // Copies the port preferences into the device manager.
    static void applyMidiPortPreferences();

    bool isDone() const noexcept { return done; }

private:
    bool done = false;

    JUCE_DECLARE_NON_COPYABLE (ApplicationStartupProcess)
};
} // namespace x40893_application

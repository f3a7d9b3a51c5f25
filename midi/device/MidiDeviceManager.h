#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"
#include "midi/port/CQRVMidi.h"
#include "midi/device/MidiDeviceManagerListener.h"
#include "midi/device/MidiDeviceScanner.h"
#include "midi/device/MidiDeviceScannerListener.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

// True while a device search runs (message thread only). Set by whoever starts a search,
// cleared by the device manager when it ends.
extern bool midiDeviceScanning;

namespace midi
{

// The application's MIDI connection: owns the port layer and the device search, knows the
// instrument's family code and how the ports are chosen (automatic search or stored names).
class MidiDeviceManager : public Singleton<MidiDeviceManager>,
                          public ListenerHolder<MidiDeviceManagerListener>,
                          public MidiDeviceScannerListener,
                          public juce::DeletedAtShutdown
{
public:
    MidiDeviceManager();

    // Ends the runs kept past their progress windows' close before the port goes: they may
    // still be at work on it.
    ~MidiDeviceManager() override;

    CQRVMidi& getMidi() noexcept { return midi; }

    void setDeviceFamilyCode (int code) noexcept   { familyCode = code; }
    int getDeviceFamilyCode() const noexcept       { return familyCode; }
    int getDeviceMemberCode() const noexcept       { return memberCode; }

    void setAutoScan (bool shouldScan) noexcept    { autoScan = shouldScan; }
    bool isAutoScan() const noexcept               { return autoScan; }

    void setPortNames (const juce::String& in, const juce::String& out);
    juce::String getInPortName() const             { return inPortName; }
    juce::String getOutPortName() const            { return outPortName; }

    // True when the ports are open afterwards. In automatic mode before any search, starts
    // one and returns false; the listeners hear when it ends. Open ports that have lost
    // their device are closed and opened again the same way (a new search in automatic mode).
    bool openPorts();

    // When the ports were open and have lost their device since, opens them again (openPorts).
    void reopenLostPorts();

    // Empties the port layer's listener list and closes both ports.
    void closePorts();
    bool arePortsOpen() const noexcept             { return portsOpen; }

    void startDeviceScan();
    bool isScanDone() const noexcept               { return scanDone; }
    bool wasDeviceFound() const noexcept           { return scanner.wasFound(); }

    MidiDeviceScanner& getScanner() noexcept       { return scanner; }

    juce::CriticalSection& getCommunicationLock() noexcept { return communicationLock; }

    void scanFinished() override;

private:
    MidiDeviceScanner scanner;
    CQRVMidi midi;
    int familyCode = -1;
    int memberCode = -1;
    bool portsOpen = false;
    bool autoScan = true;
    bool scanDone = false;
    juce::String inPortName, outPortName;
    juce::CriticalSection communicationLock;

    JUCE_DECLARE_NON_COPYABLE (MidiDeviceManager)
};

} // namespace midi

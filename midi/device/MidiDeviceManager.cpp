#include "midi/device/MidiDeviceManager.h"

#include "midi/communication/MidiCommunicationThread.h"

bool midiDeviceScanning = false;

namespace midi
{

MidiDeviceManager::MidiDeviceManager()
{
    // Without a client the port layer opens nothing; that shows as closed ports later.
    midi.createClient ("MidiDevice");
    scanner.addListener (this);
}

MidiDeviceManager::~MidiDeviceManager()
{
    // A run kept past its progress window's close may still be in an exchange on the port: it
    // ends first, whoever else was to wait for it. Given up, it ends after the message being
    // written.
    MidiCommunicationThread::releaseEndedRuns (true);

    scanner.removeListener (this);

    if (portsOpen)
        closePorts();

    midi.disposeClient();

    // A search cut short by shut-down never reports its end.
    midiDeviceScanning = false;
}

void MidiDeviceManager::setPortNames (const juce::String& in, const juce::String& out)
{
    inPortName = in;
    outPortName = out;
}

bool MidiDeviceManager::openPorts()
{
    if (portsOpen)
    {
        if (! midi.hasLostPort())
            return true;

        // The instrument went away since (unplugged, its connection dropped): open again as
        // configured, in automatic mode where a new search finds it now. The listeners stay.
        midi.closeInput();
        midi.closeOutput();
        portsOpen = false;
        if (autoScan)
            scanDone = false;
    }

    if (autoScan)
    {
        if (! scanDone)
        {
            startDeviceScan();
            return false;
        }

        const int in = scanner.getFoundInputNumber();
        const int out = scanner.getFoundOutputNumber();

        if (in < 0 || out < 0 || ! midi.openInput (in))
            return false;

        if (! midi.openOutput (out))
        {
            midi.closeInput();
            return false;
        }

        portsOpen = true;
        return true;
    }

    const int numInputs = CQRVMidi::getNumInputs();
    for (int i = 0; i < numInputs; ++i)
    {
        if (CQRVMidi::getInputName (i) != inPortName)
            continue;

        if (! midi.openInput (i))
            return false;

        const int numOutputs = CQRVMidi::getNumOutputs();
        for (int j = 0; j < numOutputs; ++j)
        {
            if (CQRVMidi::getOutputName (j) != outPortName)
                continue;

            if (midi.openOutput (j))
            {
                portsOpen = true;
                return true;
            }
            break;
        }

        midi.closeInput();
        return false;
    }

    return false;
}

void MidiDeviceManager::reopenLostPorts()
{
    if (portsOpen && midi.hasLostPort())
        openPorts();
}

void MidiDeviceManager::closePorts()
{
    if (! portsOpen)
        return;

    // The listener lock is released before closing: closing waits for MIDI threads that
    // may be about to take it.
    midi.removeAllListeners();
    midi.closeInput();
    midi.closeOutput();
    portsOpen = false;

    callListeners ([] (MidiDeviceManagerListener& l) { l.midiPortsClosed(); });
}

void MidiDeviceManager::startDeviceScan()
{
    scanDone = false;
    midiDeviceScanning = true;
    scanner.startScan (familyCode, memberCode);
}

void MidiDeviceManager::scanFinished()
{
    scanDone = true;
    midiDeviceScanning = false;
    callListeners ([] (MidiDeviceManagerListener& l) { l.midiDeviceScanFinished(); });
}

} // namespace midi

#pragma once

#include "midi/port/CQRVMidiListener.h"
#include "midi/port/CQRVMidiMessage.h"
#include "midi/port/CQRVMidiParser.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform
{
class MidiClient;
class MidiInput;
class MidiOutput;
}

// The MIDI connection to the instrument: one client, at most one input connected to one
// source and at most one output aimed at one destination. Incoming packets are parsed into
// messages and handed to the listeners on the MIDI threads; every failure is a false result.
class CQRVMidi
{
public:
    CQRVMidi();

    // Closes the ports and disposes of the client. Listeners are not told.
    virtual ~CQRVMidi();

    // Fails when a client exists or the name is missing. The owner calls it once, with "MidiDevice".
    virtual bool createClient (const char* name);

    // True when there is no client afterwards. Closes the ports of the client first.
    virtual bool disposeClient();

    bool hasClient() const;

    // Fails when an input is open, there is no client, or the index is not a source.
    bool openInput (int index);
    void closeInput();
    bool isInputOpen() const;

    // Fails when an output is open, there is no client, or the index is not a destination.
    bool openOutput (int index);
    void closeOutput();
    bool isOutputOpen() const;

    // True when an open input or output has lost its device (unplugged, client gone,
    // connection dropped): it stays open but nothing gets through until it is opened again.
    bool hasLostPort() const;

    // Sends one whole message; nothing while no output is open, for an empty message or
    // for one that does not start with a status byte. A System Exclusive message (first
    // byte F0) goes out as given, and send returns once this very message has been written,
    // after 500 ms, or once the calling thread is asked to exit (Cancel: the caller may then
    // give the message up at once), whichever comes first; the listeners hear when it has left
    // (onSysExSendEnded). Any other message goes out with as many bytes as its status byte
    // calls for (missing ones as 0) and is queued without waiting. Messages never interleave.
    using SendTicket = std::uint64_t;

    struct Sending
    {
        SendTicket ticket = 0;   // names the message for giveUp; 0 when nothing was queued
        int wireTimeMs = 0;      // a System Exclusive message's time on the cable where the output paces it, else 0
    };

    Sending send (const unsigned char* bytes, int length);

    // Gives up a message sent earlier whose reply will not be awaited: what of it has not gone
    // out is dropped, and a System Exclusive message cut short is ended with F7, so that the
    // instrument discards it and the next message goes out without waiting for the rest.
    // True when it was stopped before its last piece began to go to the driver: it never
    // reaches the instrument whole, so no reply to it can come. False when it may reach it
    // whole: its last piece was already going out (the message then goes out whole), it has
    // gone out, or its output has been closed since.
    bool giveUp (SendTicket ticket);

    // Thread-safe; after removeListener has returned, the listener is not called again.
    void addListener (CQRVMidiListener* listener);
    void removeListener (CQRVMidiListener* listener);
    void removeAllListeners();

    static int getMessageLength (unsigned status);

    // The ports of the system, numbered as openInput and openOutput take them.
    static int getNumInputs();
    static int getNumOutputs();

    // "device - endpoint" of source or destination number index; empty when there is none.
    static juce::String getInputName (int index);
    static juce::String getOutputName (int index);

    // The device part alone.
    static juce::String getInputDeviceName (int index);
    static juce::String getOutputDeviceName (int index);

    static constexpr int sysExSendTimeoutMs = 500;

private:
    class Dispatcher;

    void readProc (const unsigned char* bytes, int length);
    void notifyProc();
    void sysExSendEnded (SendTicket ticket, bool sent, int length);

    // Every delivery is one pass over a snapshot of the listeners with the listener lock held.
    template <typename Callback>
    void callListeners (Callback&& callback);

    CQRVMidiParser parser;
    std::vector<CQRVMidiListener*> listeners;
    juce::CriticalSection listenerLock;

    // One client or port change at a time. Opening and closing may take long (a back end
    // that connects, joins its threads or waits for a delivery under way); senders never take it.
    std::mutex changeLock;

    // Guards the pointers below; held only to read or swap them, never while waiting.
    mutable std::mutex portLock;
    std::unique_ptr<platform::MidiClient> client;
    std::unique_ptr<platform::MidiInput> input;
    std::shared_ptr<platform::MidiOutput> output;

    CQRVMidi (const CQRVMidi&) = delete;
    CQRVMidi& operator= (const CQRVMidi&) = delete;
};

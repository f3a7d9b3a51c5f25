#include "midi/port/CQRVMidi.h"
#include "midi/port/ThreadExitWatch.h"

#include "platform/MidiClient.h"
#include "platform/MidiSystem.h"

#include <algorithm>

namespace
{
    const char* const inputPortName = "QRVMidiInPort";
    const char* const outputPortName = "QRVMidiOutPort";
}

class CQRVMidi::Dispatcher : public CQRVMidiParser::Sink
{
public:
    explicit Dispatcher (CQRVMidi& o) : owner (o) {}

    void shortMessage (const unsigned char* bytes, int length) override
    {
        const CQRVMidiMessage message (bytes, (uint32_t) length);
        owner.callListeners ([&] (CQRVMidiListener& l) { l.onShortMessage (&owner, message); });
    }

    void sysExReceiving (int length, const unsigned char* bytes) override
    {
        owner.callListeners ([&] (CQRVMidiListener& l) { l.onSysExReceiving (&owner, length, bytes); });
    }

    void sysExMessage (const unsigned char* bytes, int length) override
    {
        const CQRVMidiMessage message (bytes, (uint32_t) length);
        owner.callListeners ([&] (CQRVMidiListener& l) { l.onSysExMessage (&owner, message); });
    }

private:
    CQRVMidi& owner;
};

CQRVMidi::CQRVMidi() = default;

CQRVMidi::~CQRVMidi()
{
    closeOutput();
    closeInput();
    disposeClient();
}

bool CQRVMidi::createClient (const char* name)
{
    const std::lock_guard<std::mutex> change (changeLock);
    if (name == nullptr || hasClient())
        return false;

    // Built outside the port lock: a back end may connect to its MIDI service here.
    auto created = std::make_unique<platform::MidiClient> (juce::String::fromUTF8 (name), [this] { notifyProc(); });

    std::lock_guard<std::mutex> guard (portLock);
    client = std::move (created);
    return true;
}

bool CQRVMidi::disposeClient()
{
    closeOutput();
    closeInput();

    const std::lock_guard<std::mutex> change (changeLock);
    std::unique_ptr<platform::MidiClient> old;
    {
        std::lock_guard<std::mutex> guard (portLock);
        old = std::move (client);
    }
    return true;
}

bool CQRVMidi::hasClient() const
{
    std::lock_guard<std::mutex> guard (portLock);
    return client != nullptr;
}

bool CQRVMidi::openInput (int index)
{
    const std::lock_guard<std::mutex> change (changeLock);
    platform::MidiClient* owner = nullptr;
    {
        std::lock_guard<std::mutex> guard (portLock);
        if (input != nullptr || client == nullptr)
            return false;
        owner = client.get();   // kept alive by changeLock
    }

    // Nothing half received from an earlier port may survive; no packet arrives before the
    // source is connected below, and no earlier input delivers any more (closing holds changeLock).
    parser.reset();

    // Opened outside the port lock, which senders take: a back end may retry or wait here.
    auto opened = owner->openInput (index, inputPortName, [this] (const uint8_t* bytes, size_t size)
    {
        readProc (bytes, (int) size);
    });

    if (opened == nullptr)
        return false;

    std::lock_guard<std::mutex> guard (portLock);
    input = std::move (opened);
    return true;
}

void CQRVMidi::closeInput()
{
    const std::lock_guard<std::mutex> change (changeLock);
    std::unique_ptr<platform::MidiInput> old;
    {
        std::lock_guard<std::mutex> guard (portLock);
        old = std::move (input);
    }
    // Destroyed outside the port lock: it waits for a packet being parsed.
}

bool CQRVMidi::isInputOpen() const
{
    std::lock_guard<std::mutex> guard (portLock);
    return input != nullptr;
}

bool CQRVMidi::openOutput (int index)
{
    const std::lock_guard<std::mutex> change (changeLock);
    platform::MidiClient* owner = nullptr;
    {
        std::lock_guard<std::mutex> guard (portLock);
        if (output != nullptr || client == nullptr)
            return false;
        owner = client.get();
    }

    std::shared_ptr<platform::MidiOutput> opened = owner->openOutput (index, outputPortName);
    if (opened == nullptr)
        return false;

    std::lock_guard<std::mutex> guard (portLock);
    output = std::move (opened);
    return true;
}

void CQRVMidi::closeOutput()
{
    const std::lock_guard<std::mutex> change (changeLock);
    std::shared_ptr<platform::MidiOutput> old;
    {
        std::lock_guard<std::mutex> guard (portLock);
        old = std::move (output);
    }
    // Destroyed outside the port lock: it waits for the message being written.
}

bool CQRVMidi::isOutputOpen() const
{
    std::lock_guard<std::mutex> guard (portLock);
    return output != nullptr;
}

bool CQRVMidi::hasLostPort() const
{
    std::lock_guard<std::mutex> guard (portLock);
    return (input != nullptr && input->isLost()) || (output != nullptr && output->isLost());
}

CQRVMidi::Sending CQRVMidi::send (const unsigned char* bytes, int length)
{
    if (bytes == nullptr || length <= 0 || bytes[0] < 0x80)
        return {};

    std::shared_ptr<platform::MidiOutput> out;
    {
        std::lock_guard<std::mutex> guard (portLock);
        out = output;
    }

    if (out == nullptr)
        return {};

    if (bytes[0] == 0xf0)
    {
        Sending sending;
        if (const int pace = out->getSysExBytesPerSecond(); pace > 0)
            sending.wireTimeMs = (int) (((long long) length * 1000 + pace - 1) / pace);

        // Each message has its own completion, so a sender never wakes on another's.
        auto done = std::make_shared<juce::WaitableEvent>();
        sending.ticket = out->send ({ bytes, bytes + length }, [this, done, length] (platform::MidiOutput::Ticket ticket, bool sent)
        {
            sysExSendEnded (ticket, sent, length);
            done->signal();
        });
        out.reset();
        // An exit request to the sending thread (Cancel) ends the wait at once, so that the
        // sender gives the message up at its next piece rather than after the wait, by which
        // time a paced program write has gone out whole.
        const midi::ThreadExitWatch exitWatch ([done] { done->signal(); });
        if (! exitWatch.exitRequested())
            done->wait (sysExSendTimeoutMs);
        return sending;
    }

    // Exactly the length the status calls for: bytes a short message lacks go out as 0, so
    // the receiver never takes the next message's status byte for data.
    std::vector<uint8_t> message ((size_t) getMessageLength (bytes[0]), 0);
    std::copy (bytes, bytes + std::min (length, (int) message.size()), message.begin());
    return { out->send (std::move (message)), 0 };
}

bool CQRVMidi::giveUp (SendTicket ticket)
{
    std::shared_ptr<platform::MidiOutput> out;
    {
        std::lock_guard<std::mutex> guard (portLock);
        out = output;
    }

    return out != nullptr && ticket != 0 && out->giveUp (ticket);
}

void CQRVMidi::addListener (CQRVMidiListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.push_back (listener);
}

void CQRVMidi::removeListener (CQRVMidiListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    auto it = std::find (listeners.begin(), listeners.end(), listener);
    if (it != listeners.end())
        listeners.erase (it);
}

void CQRVMidi::removeAllListeners()
{
    const juce::ScopedLock sl (listenerLock);
    listeners.clear();
}

template <typename Callback>
void CQRVMidi::callListeners (Callback&& callback)
{
    const juce::ScopedLock sl (listenerLock);

    // A listener may add or remove listeners from inside its call (the lock is recursive):
    // the pass walks a snapshot, so nobody is skipped or called twice, and skips whoever
    // has been removed meanwhile, so a removed listener is never called again.
    const auto snapshot = listeners;
    for (auto* listener : snapshot)
        if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) != listeners.end())
            callback (*listener);
}

int CQRVMidi::getMessageLength (unsigned status)
{
    return CQRVMidiParser::getMessageLength (status);
}

void CQRVMidi::readProc (const unsigned char* bytes, int length)
{
    Dispatcher dispatcher (*this);
    parser.parse (bytes, length, dispatcher);
}

void CQRVMidi::notifyProc()
{
    callListeners ([this] (CQRVMidiListener& l) { l.onMidiSetupChanged (this, 0, 0); });
}

void CQRVMidi::sysExSendEnded (SendTicket ticket, bool sent, int length)
{
    if (ticket == 0)
        return;   // never queued: the sender saw no ticket

    callListeners ([this, ticket, sent, length] (CQRVMidiListener& l)
    {
        if (sent)
            l.onSysExSent (this, length);
        l.onSysExSendEnded (this, ticket);
    });
}

int CQRVMidi::getNumInputs()   { return platform::MidiSystem::getNumSources(); }
int CQRVMidi::getNumOutputs()  { return platform::MidiSystem::getNumDestinations(); }

juce::String CQRVMidi::getInputName (int index)
{
    const auto sources = platform::MidiSystem::getSources();
    return juce::isPositiveAndBelow (index, (int) sources.size()) ? sources[(size_t) index].getDisplayName() : juce::String();
}

juce::String CQRVMidi::getOutputName (int index)
{
    const auto destinations = platform::MidiSystem::getDestinations();
    return juce::isPositiveAndBelow (index, (int) destinations.size()) ? destinations[(size_t) index].getDisplayName() : juce::String();
}

juce::String CQRVMidi::getInputDeviceName (int index)
{
    const auto sources = platform::MidiSystem::getSources();
    return juce::isPositiveAndBelow (index, (int) sources.size()) ? sources[(size_t) index].deviceName : juce::String();
}

juce::String CQRVMidi::getOutputDeviceName (int index)
{
    const auto destinations = platform::MidiSystem::getDestinations();
    return juce::isPositiveAndBelow (index, (int) destinations.size()) ? destinations[(size_t) index].deviceName : juce::String();
}

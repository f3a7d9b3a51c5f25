#pragma once

#include "platform/MidiDestinationWriter.h"
#include "platform/MidiEndpointInfo.h"
#include "platform/MidiInputConnection.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform
{

// One way of reaching MIDI ports (the system's sequencer, in-process virtual ports, a socket
// to another process). Sources and destinations are numbered from 0 in a stable order; an
// index is looked up again at every open, so a changed setup can move a number elsewhere.
class MidiBackend
{
public:
    virtual ~MidiBackend() = default;

    virtual juce::String getBackendName() const = 0;

    // False while the back end cannot reach its MIDI service (the system's sequencer: it then
    // lists and opens nothing; the socket: no peer is connected at the moment).
    virtual bool isAvailable() const = 0;

    virtual std::vector<MidiEndpointInfo> getSources() = 0;
    virtual std::vector<MidiEndpointInfo> getDestinations() = 0;

    // The name under which the program shows itself to the MIDI service ("MidiDevice").
    virtual void setClientName (const juce::String&) {}

    // A MIDI client has been created on this back end (a back end that connects to a
    // service lazily does so here).
    virtual void clientCreated() {}

    // Connects source `index` to the connection under a port named portName. Several
    // connections may listen to one source at once.
    virtual bool connectSource (int index, const juce::String& portName,
                                const std::shared_ptr<MidiInputConnection>& connection) = 0;

    // Stops delivering to the connection; no packet reaches it after this returns.
    virtual void disconnectSource (const std::shared_ptr<MidiInputConnection>& connection) = 0;

    virtual std::unique_ptr<MidiDestinationWriter> openDestination (int index, const juce::String& portName) = 0;

    // Called on any thread whenever the list of sources or destinations changes.
    void setSetupChangedCallback (std::function<void()> callback)
    {
        std::lock_guard<std::mutex> guard (setupCallbackLock);
        setupChanged = std::move (callback);
    }

protected:
    void notifySetupChanged()
    {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> guard (setupCallbackLock);
            callback = setupChanged;
        }
        if (callback != nullptr)
            callback();
    }

private:
    std::mutex setupCallbackLock;
    std::function<void()> setupChanged;
};

} // namespace platform

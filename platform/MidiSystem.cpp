#include "platform/MidiSystem.h"

#include "platform/MidiAlsaBackend.h"
#include "platform/MidiClient.h"
#include "platform/MidiSocketBackend.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace platform
{

namespace
{
    // Set once the program's MIDI state is being torn down at exit; trivially destructible,
    // so a back-end thread may still read it then.
    std::atomic<bool> systemClosing { false };

    struct SystemState
    {
        // The back end goes first, while the locks and the client list still exist: its
        // threads may report a setup change until it has stopped them.
        ~SystemState()
        {
            systemClosing = true;

            std::shared_ptr<MidiBackend> old;
            {
                std::lock_guard<std::mutex> guard (backendLock);
                old = std::move (backend);
            }

            if (old != nullptr)
                old->setSetupChangedCallback (nullptr);
        }

        std::mutex backendLock;
        std::shared_ptr<MidiBackend> backend;
        juce::String clientName;   // the first client names the program to the MIDI service

        std::recursive_mutex clientLock;   // held while clients are told of a setup change
        std::vector<MidiClient*> clients;
    };

    SystemState& getState()
    {
        static SystemState state;
        return state;
    }

    void install (SystemState& state, const std::shared_ptr<MidiBackend>& backend)
    {
        if (backend == nullptr)
            return;

        if (state.clientName.isNotEmpty())
            backend->setClientName (state.clientName);

        // Only the back end in use may report changes.
        std::weak_ptr<MidiBackend> weak (backend);
        backend->setSetupChangedCallback ([weak]
        {
            if (systemClosing)
                return;

            auto self = weak.lock();
            if (self != nullptr && self == MidiSystem::getBackend())
                MidiSystem::broadcastSetupChanged();
        });
    }
}

std::shared_ptr<MidiBackend> MidiSystem::createDefaultBackend()
{
    if (auto* path = std::getenv (socketEnvironmentVariable))
    {
        if (*path != 0)
        {
            const auto* name = std::getenv (MidiSocketBackend::nameEnvironmentVariable);
            return std::make_shared<MidiSocketBackend> (juce::String::fromUTF8 (path),
                                                        name != nullptr ? juce::String::fromUTF8 (name) : juce::String());
        }
    }

    return std::make_shared<MidiAlsaBackend>();
}

std::shared_ptr<MidiBackend> MidiSystem::getBackend()
{
    auto& state = getState();
    std::lock_guard<std::mutex> guard (state.backendLock);

    if (state.backend == nullptr)
    {
        state.backend = createDefaultBackend();
        install (state, state.backend);
    }

    return state.backend;
}

void MidiSystem::setBackend (std::shared_ptr<MidiBackend> backend)
{
    auto& state = getState();
    std::shared_ptr<MidiBackend> old;
    {
        std::lock_guard<std::mutex> guard (state.backendLock);
        old = state.backend;
        state.backend = backend;
        install (state, state.backend);
    }

    if (old != nullptr && old != backend)
        old->setSetupChangedCallback (nullptr);

    broadcastSetupChanged();
}

std::vector<MidiEndpointInfo> MidiSystem::getSources()        { return getBackend()->getSources(); }
std::vector<MidiEndpointInfo> MidiSystem::getDestinations()   { return getBackend()->getDestinations(); }
int MidiSystem::getNumSources()                               { return (int) getSources().size(); }
int MidiSystem::getNumDestinations()                          { return (int) getDestinations().size(); }

void MidiSystem::addClient (MidiClient* client)
{
    auto& state = getState();
    {
        std::lock_guard<std::mutex> guard (state.backendLock);
        if (state.clientName.isEmpty())
        {
            state.clientName = client->getName();
            if (state.backend != nullptr)
                state.backend->setClientName (state.clientName);
        }
    }

    {
        std::lock_guard<std::recursive_mutex> guard (state.clientLock);
        state.clients.push_back (client);
    }

    getBackend()->clientCreated();
}

void MidiSystem::removeClient (MidiClient* client)
{
    auto& state = getState();
    std::lock_guard<std::recursive_mutex> guard (state.clientLock);
    auto& clients = state.clients;
    clients.erase (std::remove (clients.begin(), clients.end(), client), clients.end());
}

void MidiSystem::broadcastSetupChanged()
{
    auto& state = getState();
    std::lock_guard<std::recursive_mutex> guard (state.clientLock);

    // A client may go away while told; walk a copy and skip those removed meanwhile.
    const auto clients = state.clients;
    for (auto* client : clients)
        if (std::find (state.clients.begin(), state.clients.end(), client) != state.clients.end())
            client->setupChanged();
}

} // namespace platform

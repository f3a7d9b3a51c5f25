/*
 * Registers the client with MidiSystem for its whole lifetime and opens inputs and outputs on
 * whatever back end MidiSystem returns at each call. Every open checks the index against a fresh
 * listing before handing the work to that back end.
 */
#include "platform/MidiClient.h"

#include "platform/MidiSystem.h"

namespace platform
{

MidiClient::MidiClient (const juce::String& clientName, SetupChangedCallback callback)
    : name (clientName), onSetupChanged (std::move (callback))
{
    MidiSystem::addClient (this);
}

MidiClient::~MidiClient()
{
    MidiSystem::removeClient (this);
}

std::unique_ptr<MidiInput> MidiClient::openInput (int sourceIndex, const juce::String& portName,
                                                  MidiInputConnection::PacketCallback onPacket)
{
    auto backend = MidiSystem::getBackend();
    // The listing is fetched again here, so an index taken from an older listing is only
    // range-checked, not matched to the same port.
    if (sourceIndex < 0 || sourceIndex >= (int) backend->getSources().size())
        return nullptr;

    auto connection = std::make_shared<MidiInputConnection> (std::move (onPacket));
    if (! backend->connectSource (sourceIndex, portName, connection))
    {
        // After closing, deliver() does nothing for this connection, so its callback never runs.
        connection->close();
        return nullptr;
    }

    return std::make_unique<MidiInput> (backend, connection, sourceIndex);
}

std::unique_ptr<MidiOutput> MidiClient::openOutput (int destinationIndex, const juce::String& portName)
{
    auto backend = MidiSystem::getBackend();
    if (destinationIndex < 0 || destinationIndex >= (int) backend->getDestinations().size())
        return nullptr;

    auto writer = backend->openDestination (destinationIndex, portName);
    if (writer == nullptr)
        return nullptr;

    return std::make_unique<MidiOutput> (std::move (writer), destinationIndex);
}

void MidiClient::setupChanged()
{
    if (onSetupChanged != nullptr)
        onSetupChanged();
}

} // namespace platform

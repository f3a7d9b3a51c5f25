/*
 * Keeps the back end alive as long as the input exists, so the destructor can always disconnect
 * its source.
 */
#include "platform/MidiInput.h"

namespace platform
{

MidiInput::MidiInput (std::shared_ptr<MidiBackend> backendToUse, std::shared_ptr<MidiInputConnection> connectionToUse, int index)
    : backend (std::move (backendToUse)), connection (std::move (connectionToUse)), sourceIndex (index)
{
}

MidiInput::~MidiInput()
{
    backend->disconnectSource (connection);
    connection->close();
}

} // namespace platform

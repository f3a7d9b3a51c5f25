#pragma once

#include "platform/MidiBackend.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform
{

class MidiClient;

// Chooses the MIDI back end of the process and lists its ports.
//
// The default, chosen on first use: the socket back end when the environment variable
// QZ_MIDI_SOCKET names a socket path (QZ_MIDI_SOCKET_NAME names its ports, see
// MidiSocketBackend), otherwise the system's sequencer (which lists nothing when it cannot
// be opened). Tests install a back end of their own with setBackend().
class MidiSystem
{
public:
    static constexpr const char* socketEnvironmentVariable = "QZ_MIDI_SOCKET";

    static std::shared_ptr<MidiBackend> getBackend();

    // Replaces the back end for every later list and open; ports already open stay on the
    // old one. nullptr returns to the default choice at the next use. Every client hears
    // of the switch as a setup change.
    static void setBackend (std::shared_ptr<MidiBackend> backend);

    static std::shared_ptr<MidiBackend> createDefaultBackend();

    static std::vector<MidiEndpointInfo> getSources();
    static std::vector<MidiEndpointInfo> getDestinations();
    static int getNumSources();
    static int getNumDestinations();

    // Tells every client that the setup changed (back ends report through this).
    static void broadcastSetupChanged();

private:
    friend class MidiClient;
    static void addClient (MidiClient*);
    static void removeClient (MidiClient*);
};

} // namespace platform

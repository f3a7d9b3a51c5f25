#pragma once

#include "platform/MidiBackend.h"

#include <map>
#include <thread>

typedef struct _snd_seq snd_seq_t;
typedef struct snd_midi_event snd_midi_event_t;

namespace platform
{

// The system's MIDI ports through the ALSA sequencer. Sources are the readable ports of
// the other clients, destinations their writable ports, both ordered by client and port.
// When the sequencer cannot be opened (no sound devices) it lists and opens nothing.
//
// Long System Exclusive messages are written in pieces that the kernel accepts and paced at
// the speed of a MIDI cable, so a driver's buffer never overflows. Environment:
//   QZ_MIDI_ALSA_PACE   bytes per second of System Exclusive output (default 3125; 0: no pacing)
//   QZ_MIDI_ALSA_CHUNK  bytes per sequencer event (default 256)
class MidiAlsaBackend : public MidiBackend,
                        public std::enable_shared_from_this<MidiAlsaBackend>
{
public:
    static constexpr const char* paceEnvironmentVariable = "QZ_MIDI_ALSA_PACE";
    static constexpr const char* chunkEnvironmentVariable = "QZ_MIDI_ALSA_CHUNK";
    static constexpr int defaultBytesPerSecond = 3125;
    static constexpr int defaultChunkSize = 256;

    MidiAlsaBackend();
    ~MidiAlsaBackend() override;

    juce::String getBackendName() const override { return "alsa"; }
    bool isAvailable() const override { return seq != nullptr; }

    std::vector<MidiEndpointInfo> getSources() override;
    std::vector<MidiEndpointInfo> getDestinations() override;
    void setClientName (const juce::String&) override;
    bool connectSource (int index, const juce::String& portName, const std::shared_ptr<MidiInputConnection>&) override;
    void disconnectSource (const std::shared_ptr<MidiInputConnection>&) override;
    std::unique_ptr<MidiDestinationWriter> openDestination (int index, const juce::String& portName) override;

    int getBytesPerSecond() const noexcept { return bytesPerSecond; }
    int getChunkSize() const noexcept      { return chunkSize; }

private:
    class Writer;

    struct Port
    {
        int client, port;
        MidiEndpointInfo info;
    };

    std::vector<Port> listPorts (bool readable);
    int createPort (const juce::String& name, unsigned capabilities);
    void deletePort (int port);
    bool writeEvent (void* event);
    void run();

    snd_seq_t* seq = nullptr;
    snd_midi_event_t* decoder = nullptr;
    int ownClient = -1;
    int bytesPerSecond = defaultBytesPerSecond;
    int chunkSize = defaultChunkSize;

    std::mutex seqLock;   // the sequencer handle is used from several threads
    std::mutex inputLock;
    std::map<int, std::shared_ptr<MidiInputConnection>> inputs;   // by our port number

    std::atomic<bool> stopping { false };
    std::thread thread;
};

} // namespace platform

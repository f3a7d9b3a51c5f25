#pragma once

#include "platform/MidiBackend.h"
#include "platform/SysExPacer.h"

#include <thread>

typedef struct snd_midi_event snd_midi_event_t;
struct snd_seq_event;
struct snd_seq_addr;

namespace platform
{

// The system's MIDI ports through the ALSA sequencer. Sources are the readable ports of
// the other clients, destinations their writable ports, both ordered by client and port.
// When the sequencer cannot be opened (no sound devices) it lists and opens nothing.
//
// Long System Exclusive messages are written in pieces that the kernel accepts and paced at
// the speed of a MIDI cable (SysExPacer), so a driver's buffer never overflows. Environment:
//   QZ_MIDI_ALSA_PACE   bytes per second of System Exclusive output (default 3125; 0: no pacing)
//   QZ_MIDI_ALSA_CHUNK  bytes per sequencer event (default 256, 16 to 4096)
class MidiAlsaBackend : public MidiBackend
{
public:
    static constexpr const char* paceEnvironmentVariable = "QZ_MIDI_ALSA_PACE";
    static constexpr const char* chunkEnvironmentVariable = "QZ_MIDI_ALSA_CHUNK";
    static constexpr int defaultBytesPerSecond = 3125;
    static constexpr int defaultChunkSize = SysExPacer::defaultChunkSize;

    MidiAlsaBackend();
    ~MidiAlsaBackend() override;

    juce::String getBackendName() const override { return "alsa"; }
    bool isAvailable() const override;

    std::vector<MidiEndpointInfo> getSources() override;
    std::vector<MidiEndpointInfo> getDestinations() override;
    void setClientName (const juce::String&) override;
    bool connectSource (int index, const juce::String& portName, const std::shared_ptr<MidiInputConnection>&) override;
    void disconnectSource (const std::shared_ptr<MidiInputConnection>&) override;
    std::unique_ptr<MidiDestinationWriter> openDestination (int index, const juce::String& portName) override;

    int getBytesPerSecond() const noexcept { return pacer.getBytesPerSecond(); }
    int getChunkSize() const noexcept      { return pacer.getChunkSize(); }

    //==============================================================================
    // The rules of sending and receiving, apart from the sequencer.

    // One whole message other than System Exclusive as one event (encoder reset first, so
    // nothing of an earlier message carries over). False when the bytes are not one message.
    static bool encodeMessage (snd_midi_event_t* encoder, const uint8_t* data, size_t size, snd_seq_event& event);

    // An incoming event as raw MIDI bytes, every message with its own status byte; empty for
    // events that are not MIDI. A System Exclusive piece comes out as it arrived.
    static std::vector<uint8_t> decodeEvent (snd_midi_event_t* decoder, const snd_seq_event& event);

    // Follows the System Exclusive pieces of one source. A piece whose start was never seen
    // (lost in an input overrun, or sent before the port was connected) is dropped, so the
    // receiver never joins pieces of different messages nor reads them as channel data.
    // Whether a sequencer announcement ends the subscription from `sender` to `dest`, whose far
    // end (the other client's port) is `peer`: that client or port has gone, or the
    // subscription itself was removed. Our port is then lost.
    static bool endsSubscription (const snd_seq_event& announcement, const snd_seq_addr& sender,
                                  const snd_seq_addr& dest, const snd_seq_addr& peer);

    class SysExPieceFilter
    {
    public:
        bool accept (bool isSysExPiece, const std::vector<uint8_t>& bytes);
        void eventsLost() noexcept { inSysEx = false; }
        bool isInSysEx() const noexcept { return inSysEx; }

    private:
        bool inSysEx = false;
    };

private:
    class Writer;
    struct Core;

    struct Port
    {
        int client, port;
        MidiEndpointInfo info;
    };

    std::vector<Port> listPorts (bool readable);
    static void run (std::shared_ptr<Core>, MidiAlsaBackend* owner);

    const SysExPacer pacer;

    // Shared with the receive thread and the writers, so that whoever lets go of it last
    // closes the sequencer, even when that is the receive thread itself.
    std::shared_ptr<Core> core;
    std::thread thread;

    MidiAlsaBackend (const MidiAlsaBackend&) = delete;
    MidiAlsaBackend& operator= (const MidiAlsaBackend&) = delete;
};

} // namespace platform

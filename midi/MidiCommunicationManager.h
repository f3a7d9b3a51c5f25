#pragma once

#include "data/ProgramData.h"
#include "base/Singleton.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"
#include "midi/AsyncCurrentProgramTransmitter.h"
#include "midi/AsyncCurrentTuneOctTransmitter.h"
#include "midi/AsyncCurrentTuneScaleTransmitter.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace midi { class MidiCommunicationProcess; }

namespace x40893_midi
{
// The one entry point for exchanges with the instrument: runs one transfer at a time under the
// modal progress window, and keeps the instrument's current sound in step with what the user
// works on through three background senders. The transmit operations never report anything.
class MidiCommunicationManager : public Singleton<MidiCommunicationManager>,
                                 public juce::DeletedAtShutdown
{
public:
    // Where the transmit operations deliver a value they accepted. The delivery must only copy
    // what travels and return at once: it runs on the message thread.
    class CurrentValueTransmitter
    {
    public:
        virtual ~CurrentValueTransmitter() = default;
        virtual void transmitCurrentProgram (const x40893_data::ProgramData& program) = 0;
        virtual void transmitCurrentTuneScale (const x40893_data::TuneScaleData& scale) = 0;
        virtual void transmitCurrentTuneOct (const x40893_data::TuneOctData& octave) = 0;
    };

    // Keeps a copy of every value it is given, in order, and sends nothing.
    class RecordingTransmitter : public CurrentValueTransmitter
    {
    public:
        void transmitCurrentProgram (const x40893_data::ProgramData& program) override     { programs.push_back (program); }
        void transmitCurrentTuneScale (const x40893_data::TuneScaleData& scale) override  { tuneScales.push_back (scale); }
        void transmitCurrentTuneOct (const x40893_data::TuneOctData& octave) override     { tuneOcts.push_back (octave); }

        int getNumTransmitted() const noexcept { return (int) (programs.size() + tuneScales.size() + tuneOcts.size()); }

        void clear()
        {
            programs.clear();
            tuneScales.clear();
            tuneOcts.clear();
        }

        std::vector<x40893_data::ProgramData> programs;
        std::vector<x40893_data::TuneScaleData> tuneScales;
        std::vector<x40893_data::TuneOctData> tuneOcts;
    };

    MidiCommunicationManager();

    // Stops the senders (octave, scale, program), each after its send under way.
    ~MidiCommunicationManager() override;

    // Runs the process under the modal progress window: 0 when it succeeded, 1 when it failed
    // or was cancelled and the user acknowledged it. The background senders are stopped first
    // (a waiting value is dropped). The caller keeps and deletes the process.
    int execute (midi::MidiCommunicationProcess* process);

    // Hand the newest current value to its sender; dropped while transmissionDisabled is set.
    void transmitCurrentProgram (const x40893_data::ProgramData& program);
    void transmitCurrentTuneScale (const x40893_data::TuneScaleData& scale);
    void transmitCurrentTuneOct (const x40893_data::TuneOctData& octave);

    // Accepted values go to the given transmitter instead of the background senders (tests
    // record them this way); returns it. The manager owns it.
    template <typename TransmitterType>
    TransmitterType& useTransmitter (std::unique_ptr<TransmitterType> newTransmitter)
    {
        jassert (newTransmitter != nullptr);
        auto& result = *newTransmitter;
        transmitter = std::move (newTransmitter);
        return result;
    }

    // Back to the background senders.
    void useBackgroundSenders() { transmitter.reset(); }

    // Asks each running sender to end after its send under way, drops what waits and returns
    // once all three have ended.
    void stopBackgroundSenders();

    AsyncCurrentProgramTransmitter& getProgramSender() noexcept     { return programSender; }
    AsyncCurrentTuneScaleTransmitter& getTuneScaleSender() noexcept { return tuneScaleSender; }
    AsyncCurrentTuneOctTransmitter& getTuneOctSender() noexcept     { return tuneOctSender; }

    // Set by the command handler for the length of a modal transfer; nothing handed over
    // meanwhile is sent later.
    bool transmissionDisabled = false;

private:
    AsyncCurrentProgramTransmitter programSender;
    AsyncCurrentTuneScaleTransmitter tuneScaleSender;
    AsyncCurrentTuneOctTransmitter tuneOctSender;
    std::unique_ptr<CurrentValueTransmitter> transmitter;   // null: the background senders

    JUCE_DECLARE_NON_COPYABLE (MidiCommunicationManager)
};
} // namespace x40893_midi

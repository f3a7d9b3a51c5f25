#pragma once

#include "base/Singleton.h"
#include "data/CurrentValueTransmitter.h"
#include "data/ProgramData.h"
#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"
#include "midi/senders/AsyncCurrentProgramTransmitter.h"
#include "midi/senders/AsyncCurrentTuneOctTransmitter.h"
#include "midi/senders/AsyncCurrentTuneScaleTransmitter.h"
#include "midi/communication/MidiCommunicationRunner.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace midi { class MidiCommunicationProcess; }

namespace x40893_midi
{
// The one entry point for exchanges with the instrument: runs one transfer at a time under the
// runner's progress display, and keeps the instrument's current sound in step with what the user
// works on through three background senders. The transmit operations never report anything.
// While it lives it is the model's current-value transmitter.
class MidiCommunicationManager : public Singleton<MidiCommunicationManager>,
                                 public juce::DeletedAtShutdown,
                                 public x40893_data::CurrentValueTransmitter
{
public:
    // Where the transmit operations deliver a value they accepted.
    using CurrentValueTransmitter = x40893_data::CurrentValueTransmitter;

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

    // Connects itself as the model's current-value transmitter.
    MidiCommunicationManager();

    // Disconnects, then stops the senders (octave, scale, program), each after its send under
    // way, and waits for the end of a transfer the progress window gave up on.
    ~MidiCommunicationManager() override;

    // Runs the process under the connected runner's progress display: 0 when it succeeded, 1
    // when it failed or was cancelled and the user acknowledged it, or when no runner is
    // connected (nothing is then sent). The background senders are stopped first (a waiting
    // value is dropped). The caller keeps and deletes the process; see MidiCommunicationRunner
    // for one held in a std::shared_ptr.
    int execute (midi::MidiCommunicationProcess* process);

    // True when the last run of execute() found no instrument and was not cancelled (see
    // MidiCommunicationProcess::foundNoInstrument): another run now would end the same way.
    bool lastRunFoundNoInstrument() const noexcept { return foundNoInstrument; }

    // The user interface's runner for execute(); the manager owns it. Null disconnects it.
    void setCommunicationRunner (std::unique_ptr<MidiCommunicationRunner> newRunner) { runner = std::move (newRunner); }
    MidiCommunicationRunner* getCommunicationRunner() const noexcept { return runner.get(); }

    // Hand the newest current value to its sender; dropped while busy is set.
    void transmitCurrentProgram (const x40893_data::ProgramData& program) override;
    void transmitCurrentTuneScale (const x40893_data::TuneScaleData& scale) override;
    void transmitCurrentTuneOct (const x40893_data::TuneOctData& octave) override;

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
    bool busy = false;

private:
    // Drops the value while transmission is disabled, else hands it to the test transmitter's
    // record function or to the background sender.
    template <typename Value, typename Sender>
    void deliver (const Value& value, Sender& sender, void (CurrentValueTransmitter::*record) (const Value&));

    AsyncCurrentProgramTransmitter programSender;
    AsyncCurrentTuneScaleTransmitter tuneScaleSender;
    AsyncCurrentTuneOctTransmitter tuneOctSender;
    std::unique_ptr<CurrentValueTransmitter> transmitter;   // null: the background senders
    std::unique_ptr<MidiCommunicationRunner> runner;
    bool foundNoInstrument = false;

    JUCE_DECLARE_NON_COPYABLE (MidiCommunicationManager)
};
} // namespace x40893_midi

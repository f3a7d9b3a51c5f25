#pragma once

#include "data/ProgramData.h"
#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"

namespace x40893_data
{
// Where the model hands the values that keep the instrument's current sound in step: the
// current program and every committed user scale or octave. The MIDI layer connects its
// communication manager here while the manager lives; with nothing connected the values are
// dropped. A delivery must only copy what travels and return at once: it runs on the message
// thread.
class CurrentValueTransmitter
{
public:
    virtual ~CurrentValueTransmitter() = default;
    virtual void transmitCurrentProgram (const ProgramData& program) = 0;
    virtual void transmitCurrentTuneScale (const TuneScaleData& scale) = 0;
    virtual void transmitCurrentTuneOct (const TuneOctData& octave) = 0;

    // The transmitter the model uses, or null. Message thread only.
    static CurrentValueTransmitter* getConnected() noexcept;
    static void connect (CurrentValueTransmitter* transmitter) noexcept;

    // Clears the connection only when it still names this transmitter.
    static void disconnect (CurrentValueTransmitter* transmitter) noexcept;
};
} // namespace x40893_data

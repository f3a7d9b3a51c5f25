#pragma once

namespace midi { class MidiCommunicationProcess; }

namespace x40893_midi
{
// Runs one transfer where the user can follow it: shows its progress (with Cancel where the
// process allows it) and then its outcome, and returns only when the transfer has ended and a
// failure has been acknowledged. The user interface provides it and the application connects
// it to the communication manager at start-up.
class MidiCommunicationRunner
{
public:
    virtual ~MidiCommunicationRunner() = default;

    // 0 when the process succeeded; 1 when it failed or was cancelled. The caller keeps the process.
    // When the display goes while the transfer runs (the program quits), the transfer is given
    // up; if it does not end at once and the caller holds the process in a std::shared_ptr, the
    // runner returns anyway and the process stays alive until the run ends, together with what
    // its owner keeps with it.
    virtual int runWithProgress (midi::MidiCommunicationProcess& process) = 0;
};
} // namespace x40893_midi

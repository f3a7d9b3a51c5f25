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
    virtual int runWithProgress (midi::MidiCommunicationProcess& process) = 0;
};
} // namespace x40893_midi

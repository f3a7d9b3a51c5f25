#pragma once

#include "platform/MidiDestinationWriter.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform
{

// An open output. Messages are written whole and in the order given, on a thread of the
// output's own, so a sender never blocks on a slow driver longer than it chooses to wait.
// Each message has its own completion, called on that thread with the message's ticket once
// the message is written (true) or when it is dropped or given up (false).
class MidiOutput
{
public:
    // Names one message sent, among those of every output of the process; 0 is none.
    using Ticket = uint64_t;

    using Completion = std::function<void (Ticket ticket, bool sent)>;

    MidiOutput (std::unique_ptr<MidiDestinationWriter> writer, int destinationIndex);

    // Stops the message being written at its next piece, drops what is queued and waits
    // for the thread.
    ~MidiOutput();

    // 0 when the output is closing and the message was dropped.
    Ticket send (std::vector<uint8_t> message, Completion onDone = nullptr);

    // Gives a message up: still queued, it is dropped; being written, what is left of it is
    // not written (a System Exclusive message is ended with F7 where the back end can, so
    // that the receiver discards it) and the next message follows as soon as what went out of
    // it is through (on a paced port, its last piece and the F7). True when it was stopped so:
    // it never reaches its destination whole. False when that came too late: its last piece
    // was already going to the driver (the write goes on and the message goes out whole), it
    // has been written, or it is not this output's (nothing happens then).
    bool giveUp (Ticket ticket);

    int getDestinationIndex() const noexcept { return destinationIndex; }

    // See MidiDestinationWriter::getSysExBytesPerSecond.
    int getSysExBytesPerSecond() const { return state->writer->getSysExBytesPerSecond(); }

    // True once its destination has gone; what is sent is lost (any thread).
    bool isLost() const { return state->writer->isLost(); }

private:
    struct Job
    {
        std::vector<uint8_t> message;
        Completion onDone;
        Ticket ticket = 0;
    };

    // Shared with the thread, so that an output closed from its own completion can let
    // the thread finish after the object has gone.
    struct State
    {
        std::unique_ptr<MidiDestinationWriter> writer;
        std::mutex lock;
        std::condition_variable wake;
        std::deque<Job> queue;
        bool stopping = false;
        Ticket writing = 0;                               // the job being written
        std::atomic<WriteStop> stop { WriteStop::none };  // of the write under way (port: for good)
    };

    static void run (std::shared_ptr<State>);

    std::shared_ptr<State> state;
    const int destinationIndex;
    std::thread thread;

    MidiOutput (const MidiOutput&) = delete;
    MidiOutput& operator= (const MidiOutput&) = delete;
};

} // namespace platform

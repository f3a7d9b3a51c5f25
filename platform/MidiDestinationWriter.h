#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform
{

// How a write under way stands: going on, committed to its last piece, or to end early.
// Shared by the thread that writes and whoever may stop the message; a give-up and the
// commitment to the last piece are decided against each other on this one value, so that
// exactly one of them wins.
enum class WriteStop : uint8_t
{
    none,
    message,    // this message is given up; the port goes on with the next
    port,       // the port closes
    committed   // its last piece is going to the driver: a give-up comes too late (not a stop)
};

// True when the write is to end early (given up, or the port closing).
inline bool isStopped (const std::atomic<WriteStop>& stop)
{
    const auto s = stop.load();
    return s == WriteStop::message || s == WriteStop::port;
}

// What a writer calls just before the first byte of a message's last piece goes to the driver
// (a message written in one piece is its own last piece), after any wait for room: from then on
// the message goes out whole and a give-up comes too late. False when the message was given up
// or the port closes first: nothing of the piece may go then. True again when already committed.
inline bool commitLastPiece (std::atomic<WriteStop>& stop)
{
    auto expected = WriteStop::none;
    return stop.compare_exchange_strong (expected, WriteStop::committed) || expected == WriteStop::committed;
}

// A back end's connection to one destination. write() takes one whole message and returns
// once it has been handed to the driver (pacing included); only one thread writes at a time.
class MidiDestinationWriter
{
public:
    virtual ~MidiDestinationWriter() = default;

    // False when the message could not be handed over, or not whole. A long write looks at
    // stop between pieces, so that neither a closing port nor a message given up waits for a
    // whole slow dump, and a piece that waits for room in the driver gives up on any stop
    // before its first byte goes; a piece begun is finished where the driver cannot take a
    // part back. A System Exclusive message given up after a part of it went out is ended with
    // an end-of-exclusive byte where the back end can send one. The last piece commits first
    // (commitLastPiece), so that a give-up either stops the message before its last piece or
    // finds it committed, never both; a write that returns true has committed. Paced, it returns
    // once what it handed over is through the cable (a closing port does not wait).
    virtual bool write (const uint8_t* data, size_t size, std::atomic<WriteStop>& stop) = 0;

    // The pace System Exclusive messages are written at (bytes per second), so that a message
    // is through the cable when write returns; 0 when they go out as fast as the driver takes them.
    virtual int getSysExBytesPerSecond() const { return 0; }

    // True once the destination cannot be reached any more (device unplugged, client gone,
    // connection to the peer dropped): every later write is lost. Any thread.
    virtual bool isLost() const { return false; }
};

} // namespace platform

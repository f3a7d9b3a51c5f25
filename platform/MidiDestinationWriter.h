#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform
{

// Why a write under way is to end early.
enum class WriteStop : uint8_t
{
    none,
    message,   // this message is given up; the port goes on with the next
    port       // the port closes
};

// A back end's connection to one destination. write() takes one whole message and returns
// once it has been handed to the driver (pacing included); only one thread writes at a time.
class MidiDestinationWriter
{
public:
    virtual ~MidiDestinationWriter() = default;

    // False when the message could not be handed over, or not whole. A long write looks at
    // stop between pieces, so that neither a closing port nor a message given up waits for a
    // whole slow dump; a System Exclusive message given up after a part of it went out is
    // ended with an end-of-exclusive byte where the back end can send one. Paced, it returns
    // once what it handed over is through the cable (a closing port does not wait).
    virtual bool write (const uint8_t* data, size_t size, const std::atomic<WriteStop>& stop) = 0;

    // The pace System Exclusive messages are written at (bytes per second), so that a message
    // is through the cable when write returns; 0 when they go out as fast as the driver takes them.
    virtual int getSysExBytesPerSecond() const { return 0; }

    // True once the destination cannot be reached any more (device unplugged, client gone,
    // connection to the peer dropped): every later write is lost. Any thread.
    virtual bool isLost() const { return false; }
};

} // namespace platform

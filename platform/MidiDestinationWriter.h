#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform
{

// A back end's connection to one destination. write() takes one whole message and returns
// once it has been handed to the driver (pacing included); only one thread writes at a time.
class MidiDestinationWriter
{
public:
    virtual ~MidiDestinationWriter() = default;

    // False when the message could not be handed over. A long write looks at cancel between
    // pieces, so closing a port never waits for a whole slow dump.
    virtual bool write (const uint8_t* data, size_t size, const std::atomic<bool>& cancel) = 0;

    // True once the destination cannot be reached any more (device unplugged, client gone,
    // connection to the peer dropped): every later write is lost. Any thread.
    virtual bool isLost() const { return false; }
};

} // namespace platform

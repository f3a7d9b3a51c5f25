#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform
{

// Cuts the byte stream of the socket back end into its frames: a length as 4 bytes
// little-endian, then that many bytes of one MIDI message. The stream may be split anywhere
// between reads. Frames of length 0 carry nothing; frames longer than the limit are passed
// over unread, so a hostile length never makes us allocate.
class MidiFrameReader
{
public:
    // Called with each complete frame's bytes; returning false stops the reading of the
    // current chunk at once (the rest of it is dropped).
    using Deliver = std::function<bool (const uint8_t* data, size_t size)>;

    explicit MidiFrameReader (uint32_t maxFrameSize) : maxFrameSize (maxFrameSize) {}

    // Takes the next bytes of the stream; false when a delivery asked to stop.
    bool feed (const uint8_t* data, size_t size, const Deliver& deliver);

private:
    const uint32_t maxFrameSize;
    uint8_t header[4] {};
    size_t headerUsed = 0;
    std::vector<uint8_t> message;
    size_t wanted = 0;      // bytes of the current frame still to come
    bool skipping = false;  // the current frame is too long to keep
    bool inFrame = false;
};

} // namespace platform

/*
 * Parses the length-prefixed stream incrementally. The header bytes, the remaining length and the
 * partial message all persist across calls, so one frame may span any number of feed() calls.
 */
#include "platform/MidiFrameReader.h"

#include <algorithm>

namespace platform
{

bool MidiFrameReader::feed (const uint8_t* data, size_t size, const Deliver& deliver)
{
    for (size_t pos = 0; pos < size;)
    {
        if (! inFrame)
        {
            header[headerUsed++] = data[pos++];
            if (headerUsed < 4)
                continue;

            headerUsed = 0;
            // The length is little-endian: header bytes 05 00 00 00 give wanted = 5. A zero length
            // leaves inFrame false, so the next byte starts a new header.
            wanted = (size_t) header[0] | ((size_t) header[1] << 8) | ((size_t) header[2] << 16) | ((size_t) header[3] << 24);
            skipping = wanted > maxFrameSize;
            inFrame = wanted > 0;
            message.clear();
            continue;
        }

        const size_t take = std::min (wanted, size - pos);
        if (! skipping)
            message.insert (message.end(), data + pos, data + pos + take);
        pos += take;
        wanted -= take;

        if (wanted > 0)
            continue;

        inFrame = false;
        if (skipping)
            continue;

        if (! deliver (message.data(), message.size()))
            return false;
    }

    return true;
}

} // namespace platform

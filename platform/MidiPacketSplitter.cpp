/*
 * Cuts a byte buffer into consecutive pieces, each returned as its own vector. Whole mode gives
 * one piece, fixed mode gives pieces of pieceSize with a shorter last one, and random mode draws
 * each length from 1 to pieceSize with a seeded Mersenne Twister. The same seed therefore gives
 * the same cut, and copies carry the generator state along.
 */
#include "platform/MidiPacketSplitter.h"

#include <algorithm>

namespace platform
{

MidiPacketSplitter::MidiPacketSplitter (Mode m, size_t size, uint32_t seed)
    : mode (m), pieceSize (std::max<size_t> (1, size)), generator (seed)
{
}

MidiPacketSplitter::MidiPacketSplitter (const MidiPacketSplitter& other)
    : mode (other.mode), pieceSize (other.pieceSize), generator (other.generator)
{
}

MidiPacketSplitter& MidiPacketSplitter::operator= (const MidiPacketSplitter& other)
{
    if (this != &other)
    {
        std::lock_guard<std::mutex> guard (lock);
        mode = other.mode;
        pieceSize = other.pieceSize;
        generator = other.generator;
    }
    return *this;
}

MidiPacketSplitter MidiPacketSplitter::whole()                                  { return { Mode::whole, 1, 0 }; }
MidiPacketSplitter MidiPacketSplitter::fixed (size_t size)                      { return { Mode::fixed, size, 0 }; }
MidiPacketSplitter MidiPacketSplitter::random (uint32_t seed, size_t maxSize)   { return { Mode::random, maxSize, seed }; }

std::vector<std::vector<uint8_t>> MidiPacketSplitter::split (const uint8_t* data, size_t size)
{
    std::vector<std::vector<uint8_t>> pieces;
    std::lock_guard<std::mutex> guard (lock);

    // Empty input yields no pieces. A drawn length is clipped to what remains: random with maxSize
    // 4 over 10 bytes drawing 3, 4, 4 gives pieces of 3, 4 and 3.
    for (size_t pos = 0; pos < size;)
    {
        size_t n = size - pos;

        if (mode == Mode::fixed)
            n = std::min (n, pieceSize);
        else if (mode == Mode::random)
            n = std::min (n, std::uniform_int_distribution<size_t> (1, pieceSize) (generator));

        pieces.emplace_back (data + pos, data + pos + n);
        pos += n;
    }

    return pieces;
}

} // namespace platform

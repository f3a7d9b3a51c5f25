#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

namespace platform
{

// Cuts a byte stream into packets the way a driver might: whole, in pieces of one size, or
// in pieces of random sizes (reproducible from a seed).
class MidiPacketSplitter
{
public:
    static MidiPacketSplitter whole();
    static MidiPacketSplitter fixed (size_t pieceSize);
    static MidiPacketSplitter random (uint32_t seed, size_t maxPieceSize);

    MidiPacketSplitter (const MidiPacketSplitter&);
    MidiPacketSplitter& operator= (const MidiPacketSplitter&);

    std::vector<std::vector<uint8_t>> split (const uint8_t* data, size_t size);
    std::vector<std::vector<uint8_t>> split (const std::vector<uint8_t>& data) { return split (data.data(), data.size()); }

private:
    enum class Mode { whole, fixed, random };
    MidiPacketSplitter (Mode, size_t, uint32_t);

    Mode mode;
    size_t pieceSize;
    std::mutex lock;
    std::mt19937 generator;
};

} // namespace platform

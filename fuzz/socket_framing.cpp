// The length framing of the socket back end: the frames must not depend on how the stream was
// cut into reads, and no frame may pass the limit.
#include "FuzzSupport.h"

#include "platform/MidiFrameReader.h"

namespace
{
constexpr uint32_t limit = 4096; // small, so that the fuzzer reaches frames past it

std::vector<std::vector<uint8_t>> framesOf (const std::vector<std::pair<const uint8_t*, size_t>>& pieces)
{
    std::vector<std::vector<uint8_t>> frames;
    platform::MidiFrameReader reader (limit);
    for (auto& [bytes, length] : pieces)
        reader.feed (bytes, length, [&frames] (const uint8_t* d, size_t n)
        {
            QZ_FUZZ_EXPECT (n > 0 && n <= limit);
            frames.emplace_back (d, d + n);
            return true;
        });
    return frames;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto pieces = fuzz::splitIntoPieces (data, size);
    const auto whole = framesOf ({ { data + 1, size - 1 } });
    QZ_FUZZ_EXPECT (framesOf (pieces) == whole);
    return 0;
}

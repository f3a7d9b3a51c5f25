#pragma once

#include <cstddef>
#include <vector>

// The System Exclusive message being collected across packets. It never holds more than
// maxSize bytes: a longer message is dropped whole, and the rest of it is skipped until
// the next status byte.
class CSysExBuffer
{
public:
    static constexpr size_t maxSize = 1u << 20;   // F0 and F7 included

    virtual ~CSysExBuffer() = default;

    void start()           { bytes.clear(); collecting = true; overflowed = false; }
    void reset()
    {
        bytes.clear();
        if (bytes.capacity() > 65536)
            bytes.shrink_to_fit();   // one large dump should not pin its memory for good
        collecting = false;
        overflowed = false;
    }

    // False when the byte would pass the cap: the message is then dropped and the buffer
    // stops collecting and skips the rest of it.
    bool append (unsigned char b)
    {
        if (bytes.size() >= maxSize)
        {
            reset();
            overflowed = true;
            return false;
        }
        bytes.push_back (b);
        return true;
    }

    bool isCollecting() const noexcept                     { return collecting; }
    bool isSkippingOverflow() const noexcept               { return overflowed; }
    void endSkipping() noexcept                            { overflowed = false; }
    const std::vector<unsigned char>& getBytes() const     { return bytes; }

private:
    bool collecting = false;
    bool overflowed = false;
    std::vector<unsigned char> bytes;
};

/*
 * Holds a System Exclusive message while it is assembled from several packets, with a flag telling
 * whether a message is open.
 */
#pragma once

#include <vector>

// The System Exclusive message being collected across packets.
class CSysExBuffer
{
public:
    virtual ~CSysExBuffer() = default;

    void start()           { bytes.clear(); collecting = true; }
    void reset()           { bytes.clear(); collecting = false; }
    // Appends whether or not collecting is set.
    void append (unsigned char b) { bytes.push_back (b); }

    bool isCollecting() const noexcept                     { return collecting; }
    const std::vector<unsigned char>& getBytes() const     { return bytes; }

private:
    bool collecting = false;
    std::vector<unsigned char> bytes;
};

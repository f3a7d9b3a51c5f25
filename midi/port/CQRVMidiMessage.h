#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One MIDI message: its own heap copy of the bytes. The messages handed to listeners live
// only for the call; a listener that keeps one copies it.
class CQRVMidiMessage
{
public:
    CQRVMidiMessage() = default;
    CQRVMidiMessage (const unsigned char* bytes, uint32_t length);
    CQRVMidiMessage (const CQRVMidiMessage&);
    CQRVMidiMessage& operator= (const CQRVMidiMessage&);
    CQRVMidiMessage (CQRVMidiMessage&&) noexcept;
    CQRVMidiMessage& operator= (CQRVMidiMessage&&) noexcept;
    virtual ~CQRVMidiMessage();

    const unsigned char* getData() const noexcept   { return data.get(); }
    uint32_t getLength() const noexcept             { return length; }
    bool isEmpty() const noexcept                   { return length == 0; }
    unsigned char operator[] (uint32_t i) const     { return data[i]; }

    std::vector<uint8_t> toVector() const;

private:
    std::unique_ptr<unsigned char[]> data;
    uint32_t length = 0;
};

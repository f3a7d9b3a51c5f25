/*
 * Owns one message's bytes in a heap array sized exactly to its length. Copies duplicate the
 * bytes; moves hand the array over and leave the source empty with length 0.
 */
#include "midi/port/CQRVMidiMessage.h"

#include <cstring>

// A null pointer gives an empty message whatever size says. Size 0 does too, and then no array is
// allocated.
CQRVMidiMessage::CQRVMidiMessage (const unsigned char* bytes, uint32_t size)
    : length (bytes != nullptr ? size : 0)
{
    if (length > 0)
    {
        data.reset (new unsigned char[length]);
        std::memcpy (data.get(), bytes, length);
    }
}

CQRVMidiMessage::CQRVMidiMessage (const CQRVMidiMessage& other)
    : CQRVMidiMessage (other.data.get(), other.length)
{
}

CQRVMidiMessage& CQRVMidiMessage::operator= (const CQRVMidiMessage& other)
{
    if (this != &other)
    {
        // Copying first means a failed allocation leaves this message unchanged.
        CQRVMidiMessage copy (other);
        *this = std::move (copy);
    }
    return *this;
}

CQRVMidiMessage::CQRVMidiMessage (CQRVMidiMessage&& other) noexcept
    : data (std::move (other.data)), length (other.length)
{
    other.length = 0;
}

CQRVMidiMessage& CQRVMidiMessage::operator= (CQRVMidiMessage&& other) noexcept
{
    data = std::move (other.data);
    length = other.length;
    other.length = 0;
    return *this;
}

CQRVMidiMessage::~CQRVMidiMessage() = default;

std::vector<uint8_t> CQRVMidiMessage::toVector() const
{
    return std::vector<uint8_t> (data.get(), data.get() + length);
}

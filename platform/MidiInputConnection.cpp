/*
 * deliver() and close() share one recursive mutex, so close() waits for a delivery running on
 * another thread, yet a callback can close its own connection without deadlock.
 */
#include "platform/MidiInputConnection.h"

namespace platform
{

MidiInputConnection::MidiInputConnection (PacketCallback callbackToUse)
    : callback (std::move (callbackToUse))
{
}

void MidiInputConnection::deliver (const uint8_t* data, size_t size)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    if (open && callback != nullptr && size > 0)
        callback (data, size);
}

void MidiInputConnection::close()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    open = false;
}

bool MidiInputConnection::isOpen() const
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    return open;
}

} // namespace platform

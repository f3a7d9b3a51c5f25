#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace platform
{

// The link between a back end's receive thread and one opened input. The back end hands
// every packet to deliver(); once close() has returned the callback never runs again
// (except when close() is called from inside the callback itself).
class MidiInputConnection
{
public:
    using PacketCallback = std::function<void (const uint8_t* data, size_t size)>;

    explicit MidiInputConnection (PacketCallback callbackToUse);

    void deliver (const uint8_t* data, size_t size);
    void close();
    bool isOpen() const;

    // The back end marks a connection whose source has gone (device unplugged, client gone,
    // connection to the peer dropped): nothing will arrive through it any more (any thread).
    void markLost() noexcept      { lost = true; }
    bool isLost() const noexcept  { return lost; }

private:
    mutable std::recursive_mutex lock;
    PacketCallback callback;
    bool open = true;
    std::atomic<bool> lost { false };
};

} // namespace platform

#pragma once

#include "midi/senders/AsyncCurrentValueTransmitter.h"

namespace x40893_midi
{
// The background sender of one kind of current value: each send runs Process (the kind's
// transmit-current process) on the sender's thread, and the kind's travelling fields are what
// a hand-over copies. The thread carries the kind's sender name.
template <typename Kind, typename Process>
class AsyncCurrentKindTransmitter : public AsyncCurrentValueTransmitter<typename Kind::Value>
{
public:
    using Value = typename Kind::Value;

    AsyncCurrentKindTransmitter() : AsyncCurrentValueTransmitter<Value> (Kind::senderThreadName) {}

    // Stops here, before send() goes away.
    ~AsyncCurrentKindTransmitter() override { this->stop(); }

protected:
    // The process lives and dies on this thread; without observers it posts nothing to the
    // message thread, so no delivery can reach it there while it is destroyed.
    bool send (const Value& value) override
    {
        Process process (&value);
        process.setThread (this);
        return process.isSucceeded (process.run());
    }

    void copyTravellingFields (const Value& from, Value& to) override { Kind::copyTravellingFields (from, to); }
};
} // namespace x40893_midi

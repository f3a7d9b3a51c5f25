#pragma once

#include "platform/MidiBackend.h"

namespace platform
{

// An open input: one source connected to a packet callback. Destroying it disconnects the
// source; no packet reaches the callback after the destructor has returned.
class MidiInput
{
public:
    MidiInput (std::shared_ptr<MidiBackend> backend, std::shared_ptr<MidiInputConnection> connection, int sourceIndex);
    ~MidiInput();

    int getSourceIndex() const noexcept { return sourceIndex; }

    // True once its source has gone; nothing arrives any more (any thread).
    bool isLost() const noexcept { return connection->isLost(); }

private:
    std::shared_ptr<MidiBackend> backend;
    std::shared_ptr<MidiInputConnection> connection;
    int sourceIndex;

    MidiInput (const MidiInput&) = delete;
    MidiInput& operator= (const MidiInput&) = delete;
};

} // namespace platform

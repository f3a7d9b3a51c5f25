#pragma once

#include "midi/CQRVMidi.h"
#include "midi/MidiCommunicationTask.h"

#include <utility>

namespace x40893_midi
{

// A communication task that joins the port layer only once it is completely built, and leaves
// it before any part of it is taken down. The port layer calls its listeners on its own thread,
// so a task that registered itself half-built (or stayed registered while half-destroyed)
// could be called through an object that is still changing type under that thread.
template <typename Task>
class ConnectedTask final : public Task
{
public:
    template <typename... Args>
    explicit ConnectedTask (CQRVMidi* portLayer, Args&&... args)
        : Task (nullptr, std::forward<Args> (args)...), midi (portLayer)
    {
        if (midi == nullptr)
            return;

        this->setOutlet ([m = midi] (const juce::uint8* bytes, int length) { m->send (bytes, length); });
        midi->addListener (this);
    }

    ~ConnectedTask() override
    {
        if (midi != nullptr)
            midi->removeListener (this);
    }

    CQRVMidi* getPortLayer() const noexcept { return midi; }

private:
    CQRVMidi* const midi;

    JUCE_DECLARE_NON_COPYABLE (ConnectedTask)
};

} // namespace x40893_midi

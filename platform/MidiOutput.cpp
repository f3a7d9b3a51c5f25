#include "platform/MidiOutput.h"

namespace platform
{

MidiOutput::MidiOutput (std::unique_ptr<MidiDestinationWriter> writerToUse, int index)
    : state (std::make_shared<State>()), destinationIndex (index)
{
    state->writer = std::move (writerToUse);
    thread = std::thread (&MidiOutput::run, state);
}

MidiOutput::~MidiOutput()
{
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> guard (state->lock);
        state->stopping = true;
        state->cancel = true;
        dropped.swap (state->queue);
    }
    state->wake.notify_all();

    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();   // closed from a completion: the thread ends on its own
    else
        thread.join();

    for (auto& job : dropped)
        if (job.onDone != nullptr)
            job.onDone (false);
}

void MidiOutput::send (std::vector<uint8_t> message, Completion onDone)
{
    {
        std::lock_guard<std::mutex> guard (state->lock);
        if (! state->stopping)
        {
            state->queue.push_back ({ std::move (message), std::move (onDone) });
            state->wake.notify_one();
            return;
        }
    }

    if (onDone != nullptr)
        onDone (false);
}

void MidiOutput::run (std::shared_ptr<State> state)
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> guard (state->lock);
            state->wake.wait (guard, [&state] { return state->stopping || ! state->queue.empty(); });
            if (state->stopping)
                return;
            job = std::move (state->queue.front());
            state->queue.pop_front();
        }

        const bool sent = ! job.message.empty()
                          && state->writer->write (job.message.data(), job.message.size(), state->cancel);

        if (job.onDone != nullptr)
            job.onDone (sent && ! state->cancel);
    }
}

} // namespace platform

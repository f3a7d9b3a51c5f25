/*
 * Queues messages for a worker thread of each output, which writes them one at a time through the
 * destination writer and reports each one by its ticket. The queue, the ticket being written and
 * the stop value live in State under one mutex. Giving up and closing act on the stop value, which
 * the writer reads between pieces.
 */
#include "platform/MidiOutput.h"

#include <algorithm>

namespace platform
{

namespace
{
    // Shared by all outputs, so a ticket is unique in the process. The pre-increment makes the
    // first ticket 1, which keeps 0 free to mean none.
    std::atomic<MidiOutput::Ticket> lastTicket { 0 };
}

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
        state->stop = WriteStop::port;
        // Queued jobs are moved out under the lock and reported as not sent only after the thread
        // has ended, outside the lock.
        dropped.swap (state->queue);
    }
    state->wake.notify_all();

    // Joining its own thread would deadlock. Once detached, the thread still holds State through
    // its shared_ptr.
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();   // closed from a completion: the thread ends on its own
    else
        thread.join();

    for (auto& job : dropped)
        if (job.onDone != nullptr)
            job.onDone (job.ticket, false);
}

MidiOutput::Ticket MidiOutput::send (std::vector<uint8_t> message, Completion onDone)
{
    {
        std::lock_guard<std::mutex> guard (state->lock);
        if (! state->stopping)
        {
            const Ticket ticket = ++lastTicket;
            state->queue.push_back ({ std::move (message), std::move (onDone), ticket });
            state->wake.notify_one();
            return ticket;
        }
    }

    if (onDone != nullptr)
        onDone (0, false);
    return 0;
}

bool MidiOutput::giveUp (Ticket ticket)
{
    Job dropped;
    {
        std::lock_guard<std::mutex> guard (state->lock);
        if (ticket == 0)
            return false;

        if (state->writing == ticket)
        {
            // Decided against the writer's commitment to the last piece: whichever comes first
            // wins. A closing port may have cut it after its last piece had gone: not known.
            auto expected = WriteStop::none;
            return state->stop.compare_exchange_strong (expected, WriteStop::message) || expected == WriteStop::message;
        }

        auto& queue = state->queue;
        auto it = std::find_if (queue.begin(), queue.end(), [ticket] (const Job& j) { return j.ticket == ticket; });
        if (it == queue.end())
            return false;
        dropped = std::move (*it);
        queue.erase (it);
    }

    if (dropped.onDone != nullptr)
        dropped.onDone (ticket, false);
    return true;
}

void MidiOutput::run (std::shared_ptr<State> state)
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> guard (state->lock);
            // Stopping is tested before the queue, so the thread returns at close without taking
            // another job.
            state->wake.wait (guard, [&state] { return state->stopping || ! state->queue.empty(); });
            if (state->stopping)
                return;
            job = std::move (state->queue.front());
            state->queue.pop_front();
            state->writing = job.ticket;
        }

        const bool written = ! job.message.empty()
                             && state->writer->write (job.message.data(), job.message.size(), state->stop);

        bool sent;
        {
            std::lock_guard<std::mutex> guard (state->lock);
            state->writing = 0;
            // A port stop marks the message as not sent even when the writer returned true. Port
            // stays set, so any later write also sees it.
            sent = written && state->stop != WriteStop::port;
            if (state->stop != WriteStop::port)
                state->stop = WriteStop::none;   // given up or committed: the next write starts afresh
        }

        if (job.onDone != nullptr)
            job.onDone (job.ticket, sent);
    }
}

} // namespace platform

#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// An ordered list of observers of one interface. Observers add themselves when built and
// remove themselves when destroyed; notification runs in registration order.
//
// A pass is safe against the listeners it calls: one removed during a pass is not called
// afterwards in that pass (it may be on its way out), the others are each called once, and
// one added during a pass waits for the next pass. Passes may nest. A listener may even
// destroy the holder: every pass under way then ends without touching it again.
template <typename T>
class ListenerHolder
{
public:
    ListenerHolder() = default;

    // Copies carry the listeners only; a running pass belongs to the object it runs on.
    ListenerHolder (const ListenerHolder& other) : listeners (other.listeners) {}
    ListenerHolder& operator= (const ListenerHolder& other)
    {
        if (this != &other)
        {
            while (! listeners.empty())
                removeAt (listeners.size() - 1);
            listeners = other.listeners;
        }
        return *this;
    }

    virtual ~ListenerHolder()
    {
        if (passes != nullptr)
            passes->holderAlive = false;
    }

    void addListener (T* listener) { listeners.push_back (listener); }

    void removeListener (T* listener)
    {
        auto it = std::find (listeners.begin(), listeners.end(), listener);
        if (it != listeners.end())
            removeAt (static_cast<size_t> (it - listeners.begin()));
    }

    int getNumListeners() const noexcept { return static_cast<int> (listeners.size()); }

protected:
    template <typename Callback>
    void callListeners (Callback&& callback)
    {
        if (passes == nullptr)
            passes = std::make_shared<Passes>();

        // The pass shares the record, so it can still look at it once the holder is gone.
        const auto record = passes;
        Pass pass { 0, listeners.size(), record->innermost };
        record->innermost = &pass;

        struct Unlink
        {
            Passes& record;
            Pass& pass;
            ~Unlink() { record.innermost = pass.outer; }
        } unlink { *record, pass };

        while (record->holderAlive && pass.next < pass.end)
            callback (*listeners[pass.next++]);
    }

private:
    // The state of one running pass: the position of the next listener to call and the end of
    // the listeners the pass started with. Removals shift both; additions land past the end.
    struct Pass
    {
        size_t next;
        size_t end;
        Pass* outer;
    };

    // The passes under way, innermost first, and whether the holder still exists.
    struct Passes
    {
        Pass* innermost = nullptr;
        bool holderAlive = true;
    };

    void removeAt (size_t position)
    {
        listeners.erase (listeners.begin() + static_cast<std::ptrdiff_t> (position));

        if (passes == nullptr)
            return;

        for (auto* pass = passes->innermost; pass != nullptr; pass = pass->outer)
        {
            if (position < pass->next)
                --pass->next;
            if (position < pass->end)
                --pass->end;
        }
    }

    std::vector<T*> listeners;
    std::shared_ptr<Passes> passes;   // made by the first pass
};

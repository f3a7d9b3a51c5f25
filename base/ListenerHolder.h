#pragma once

#include <algorithm>
#include <vector>

// An ordered list of observers of one interface. Observers add themselves when built and
// remove themselves when destroyed; notification runs in registration order.
//
// A pass is safe against the listeners it calls: one removed during a pass is not called
// afterwards in that pass (it may be on its way out), the others are each called once, and
// one added during a pass waits for the next pass. Passes may nest.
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

    virtual ~ListenerHolder() = default;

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
        Pass pass { 0, listeners.size(), activePasses };
        activePasses = &pass;

        struct Unlink
        {
            ListenerHolder& holder;
            Pass& pass;
            ~Unlink() { holder.activePasses = pass.outer; }
        } unlink { *this, pass };

        while (pass.next < pass.end)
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

    void removeAt (size_t position)
    {
        listeners.erase (listeners.begin() + static_cast<std::ptrdiff_t> (position));

        for (auto* pass = activePasses; pass != nullptr; pass = pass->outer)
        {
            if (position < pass->next)
                --pass->next;
            if (position < pass->end)
                --pass->end;
        }
    }

    std::vector<T*> listeners;
    Pass* activePasses = nullptr;
};

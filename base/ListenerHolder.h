#pragma once

#include <algorithm>
#include <vector>

// An ordered list of observers of one interface. Observers add themselves when built and
// remove themselves when destroyed; notification runs in registration order.
template <typename T>
class ListenerHolder
{
public:
    virtual ~ListenerHolder() = default;

    void addListener (T* listener) { listeners.push_back (listener); }

    void removeListener (T* listener)
    {
        auto it = std::find (listeners.begin(), listeners.end(), listener);
        if (it != listeners.end())
            listeners.erase (it);
    }

    int getNumListeners() const noexcept { return static_cast<int> (listeners.size()); }

protected:
    // One notification pass: observers added during the pass wait for the next one.
    template <typename Callback>
    void callListeners (Callback&& callback)
    {
        const int count = static_cast<int> (listeners.size());
        for (int i = 0; i < count && i < static_cast<int> (listeners.size()); ++i)
            callback (*listeners.at (static_cast<size_t> (i)));
    }

    std::vector<T*> listeners;
};

#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace application
{
class DataEditStatusListener
{
public:
    virtual void dataEditStatusChanged (const bool& edited) = 0;
    virtual ~DataEditStatusListener() = default;
};

// The edited flag of the library: true once the library in memory differs from what was last
// opened, saved or reset. The model's state is tracked as a place in the undo history (each
// first perform leads to a new place, an undo back to the place before, a redo to the place
// after); the flag is clear exactly at the place the file holds, unless something changed the
// model outside the history. An undo or redo across a save thus marks the library edited, and
// one back to the saved place clears the mark. Listeners hear of changes asynchronously;
// several changes before the update runs give one call with the latest value. Message thread only.
class DataEditStatus : public Singleton<DataEditStatus>,
                       public ListenerHolder<DataEditStatusListener>,
                       public juce::AsyncUpdater,
                       public juce::DeletedAtShutdown
{
public:
    // A state of the model in the undo history; never 0, which no state has.
    using Place = std::uint64_t;

    DataEditStatus();
    ~DataEditStatus() override { cancelPendingUpdate(); }

    bool isEdited() const noexcept { return edited; }

    // true: the model changed outside the undo history, and stays edited until the next
    // false. false: the model as it is now is what the file holds (saved, opened, new).
    // A call that leaves the flag as it was notifies nobody.
    void setEdited (bool newValue);

    // Where the model stands now.
    Place getPlace() const noexcept { return place; }

    // A place no state of the model had before, in this process.
    static Place newPlace() noexcept;

    // The model is now at that place: an action was performed, undone or redone.
    void moveTo (Place to);

    void handleAsyncUpdate() override;

private:
    void update();

    Place place;
    Place savedPlace;
    bool editedOutsideHistory = false;
    bool edited = false;
};
} // namespace application

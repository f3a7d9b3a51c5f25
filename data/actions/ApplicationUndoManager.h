#pragma once

#include "base/Singleton.h"
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace application
{

// The application's one undo manager; every undoable edit runs through it inside a named
// transaction. Starts with the framework's limits (30000 units, 30 transactions); start-up
// raises them with setMaxNumberOfStoredUnits (2000000, 20).
class ApplicationUndoManager : public juce::UndoManager,
                               public Singleton<ApplicationUndoManager>,
                               public juce::DeletedAtShutdown
{
public:
    ApplicationUndoManager() : juce::UndoManager (30000, 30) {}
    ~ApplicationUndoManager() override = default;

    // Start-up's limits.
    static constexpr int applicationMaxUnits = 2000000;
    static constexpr int applicationMinTransactions = 20;

    JUCE_DECLARE_NON_COPYABLE (ApplicationUndoManager)
};

} // namespace application

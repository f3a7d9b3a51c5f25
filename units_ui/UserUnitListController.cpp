/*
 * Runs a batch of undoable actions as one named transaction of the application's undo manager.
 */
#include "units_ui/UserUnitListController.h"

#include "data/actions/ApplicationUndoManager.h"

namespace x40893_ui
{
void performAsOneUndoStep (const char* transactionName, std::vector<std::unique_ptr<juce::UndoableAction>>& actions)
{
    if (actions.empty())
        return;

    auto* undoManager = application::ApplicationUndoManager::getInstance();
    undoManager->beginNewTransaction (transactionName);

    // perform takes ownership of each released pointer, and clear then drops the null entries left
    // behind.
    for (auto& action : actions)
        undoManager->perform (action.release());

    actions.clear();
}
} // namespace x40893_ui

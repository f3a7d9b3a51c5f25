#pragma once

#include <cstddef>

namespace x40893_data
{
class LibraryData;
class UserData;
} // namespace x40893_data

// What every undoable edit of the model shares: the way it reaches the data centre and the
// edited-flag bookkeeping. Bad program and tuning numbers go through LibraryData's index rule.
namespace x40893_action
{
x40893_data::LibraryData& getModelLibrary();
x40893_data::UserData& getModelUserData();

// The edited flag as a perform finds it.
bool isModelEdited();

// Every perform marks the model edited.
void markModelEdited();

// An undo clears the flag only when it was clear at the matching perform; it never sets it.
void restoreModelEdited (bool editedAtPerform);

// The undo size of an action that holds records of variable length: its fixed units plus one
// unit per record byte, so that the undo manager's limit bounds the memory the history holds.
int unitsHoldingRecords (int fixedUnits, size_t recordBytes) noexcept;
} // namespace x40893_action

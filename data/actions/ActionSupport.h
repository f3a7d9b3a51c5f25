#pragma once

#include <cstddef>

namespace x40893_data
{
class LibraryData;
class UserData;
} // namespace x40893_data

// What every undoable edit of the model shares: the way it reaches the data centre (the edited
// flag's bookkeeping is HistoryStep's). Bad program and tuning numbers go through LibraryData's
// index rule.
namespace x40893_action
{
x40893_data::LibraryData& getModelLibrary();
x40893_data::UserData& getModelUserData();

// The undo size of an action that holds records of variable length: its fixed units plus one
// unit per record byte, so that the undo manager's limit bounds the memory the history holds.
int unitsHoldingRecords (int fixedUnits, size_t recordBytes) noexcept;
} // namespace x40893_action

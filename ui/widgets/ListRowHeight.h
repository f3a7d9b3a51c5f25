#pragma once

namespace ui
{
// The row height of the program list and the user-unit lists: the preference
// "ProgramListHeight", held within the heights the preferences dialog offers (20 to 40), so a
// hand-edited or missing value can neither collapse the rows nor make the table taller than
// its coordinates can hold.
constexpr int minimumListRowHeight = 20;
constexpr int maximumListRowHeight = 40;

int getListRowHeight();
} // namespace ui

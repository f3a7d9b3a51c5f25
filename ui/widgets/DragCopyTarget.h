#pragma once

#include <map>
#include <vector>

namespace ui
{
// Where copies of dragged rows land: on consecutive rows from the hovered row, the block moved
// up so that it ends on the last row when it would run past it.
class DragCopyTarget
{
public:
    explicit DragCopyTarget (int rowCount);
    virtual ~DragCopyTarget() = default;

    // Target row -> source row. Empty without dragged rows or a hovered row; never a row
    // outside 0 .. rowCount-1 (more dragged rows than the table holds copy only the first ones).
    const std::map<int, int>& calculate (const int& hoverRow, const std::vector<int>& draggedRows);

    int rowCount;
    std::map<int, int> targets;
};
} // namespace ui

/*
 * Places the dragged rows on a consecutive block of target rows, clearing and refilling one map on
 * each call.
 */
#include "ui/widgets/DragCopyTarget.h"

#include <algorithm>

namespace ui
{
DragCopyTarget::DragCopyTarget (int numRows) : rowCount (numRows) {}

const std::map<int, int>& DragCopyTarget::calculate (const int& hoverRow, const std::vector<int>& draggedRows)
{
    targets.clear();

    const int count = std::min ((int) draggedRows.size(), rowCount);
    if (count <= 0 || hoverRow < 0)
        return targets;

    // The block is pulled back so that it ends on the last row: five rows dropped on row 498 of
    // 500 start at row 495.
    const int start = std::min (rowCount - count, hoverRow);

    for (int i = 0; i < count; ++i)
        targets[start + i] = draggedRows[(size_t) i];

    return targets;
}
} // namespace ui

#pragma once

#include <list>
#include <vector>

namespace ui
{
// The row order after dragged rows are moved to a row boundary: the rows before the boundary
// that were not dragged, the dragged rows in the order given, then the rest.
class DragInsertOrder
{
public:
    // currentOrder: the rows before the move (0 .. rows-1); not owned, must outlive this.
    explicit DragInsertOrder (const std::list<int>* currentOrder);
    virtual ~DragInsertOrder() = default;

    // insertIndex: the boundary in the current order (0 .. rows). Dragged rows that are not in
    // the current order, and repeats of one, are left out, so the result is always a
    // rearrangement of the current order.
    const std::vector<int>& calculate (int insertIndex, const std::vector<int>& draggedRows);

    const std::list<int>* currentOrder;
    std::vector<int> newOrder;
    // For each dragged row that moved, in the order given: its index in newOrder.
    std::vector<int> movedPositions;
};
} // namespace ui

#include "ui/widgets/DragInsertOrder.h"

#include <algorithm>
#include <deque>
#include <map>

namespace ui
{
DragInsertOrder::DragInsertOrder (const std::list<int>* order) : currentOrder (order) {}

const std::vector<int>& DragInsertOrder::calculate (int insertIndex, const std::vector<int>& draggedRows)
{
    newOrder.clear();
    movedPositions.clear();

    if (currentOrder == nullptr)
        return newOrder;

    std::list<int> remaining (*currentOrder);

    // Where each dragged row stands in draggedRows; a row dragged twice is taken once.
    std::map<int, std::deque<size_t>> draggedAt;
    for (size_t i = 0; i < draggedRows.size(); ++i)
        draggedAt[draggedRows[i]].push_back (i);

    std::vector<bool> taken (draggedRows.size(), false);

    // Take the dragged rows out; each one that stood before the boundary moves the boundary
    // one place towards the front.
    int boundary = insertIndex;
    int keptBefore = 0;

    for (auto it = remaining.begin(); it != remaining.end();)
    {
        auto found = draggedAt.find (*it);

        if (found != draggedAt.end() && ! found->second.empty())
        {
            taken[found->second.front()] = true;
            found->second.pop_front();
            it = remaining.erase (it);

            if (keptBefore < boundary)
                --boundary;
        }
        else
        {
            ++keptBefore;
            ++it;
        }
    }

    boundary = std::clamp (boundary, 0, (int) remaining.size());
    newOrder.reserve (currentOrder->size());

    auto rest = remaining.begin();
    for (int i = 0; i < boundary; ++i)
        newOrder.push_back (*rest++);

    for (size_t i = 0; i < draggedRows.size(); ++i)
    {
        if (! taken[i])
            continue;

        movedPositions.push_back ((int) newOrder.size());
        newOrder.push_back (draggedRows[i]);
    }

    newOrder.insert (newOrder.end(), rest, remaining.end());
    return newOrder;
}
} // namespace ui

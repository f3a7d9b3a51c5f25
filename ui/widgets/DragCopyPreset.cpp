/*
 * Maps preset ids onto consecutive rows starting at the hovered row, in a map that each call
 * clears and refills.
 */
#include "ui/widgets/DragCopyPreset.h"

#include <algorithm>

namespace ui
{
DragCopyPreset::DragCopyPreset (int numRows) : rowCount (numRows) {}

const std::map<int, int>& DragCopyPreset::calculate (int hoverRow, const std::vector<int>& presetIds)
{
    targets.clear();

    if (hoverRow < 0 || hoverRow >= rowCount)
        return targets;

    // On row 498 of 500 with five ids, only two are kept, landing on rows 498 and 499.
    const int count = std::min ((int) presetIds.size(), rowCount - hoverRow);

    for (int i = 0; i < count; ++i)
        targets[hoverRow + i] = presetIds[(size_t) i];

    return targets;
}
} // namespace ui

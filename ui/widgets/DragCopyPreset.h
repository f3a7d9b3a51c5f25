#pragma once

#include <map>
#include <vector>

namespace ui
{
// Where dropped preset programs land: on consecutive rows from the hovered row; those that
// would land past the last row are left out.
class DragCopyPreset
{
public:
    explicit DragCopyPreset (int rowCount);
    virtual ~DragCopyPreset() = default;

    // Target row -> preset id (PresetDataDragItem). Empty when hoverRow is not a row.
    const std::map<int, int>& calculate (int hoverRow, const std::vector<int>& presetIds);

    int rowCount;
    std::map<int, int> targets;
};
} // namespace ui

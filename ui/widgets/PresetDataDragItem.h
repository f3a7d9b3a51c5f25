#pragma once

#include <juce_core/juce_core.h>

#include <limits>
#include <vector>

namespace ui
{
// The description of programs dragged out of the installed presets:
// ["PresetDataDragItem", [id, ...]], one id per program in the order they were listed. An id
// is the preset's index in the preset library shifted left by 10, OR the program number
// (0 to 499). The whole preset index is kept, however many presets are installed: the
// description never leaves the application, so nothing else constrains its size.
class PresetDataDragItem
{
public:
    static constexpr int programBits = 10;
    static constexpr int programMask = (1 << programBits) - 1;
    static constexpr int maxPresetIndex = std::numeric_limits<int>::max() >> programBits;

    PresetDataDragItem();
    virtual ~PresetDataDragItem() = default;

    // Appends one program; false (nothing appended) for a negative preset index, one beyond
    // maxPresetIndex, or a program number outside 0 to 1023.
    bool addProgram (int presetIndex, int programIndex);

    juce::var toVar() const;

    // Reads any description of the two-element shape; the name is not compared. Negative ids
    // name no program and are left out.
    void fromVar (const juce::var& description);

    static int makeId (int presetIndex, int programIndex) noexcept { return (presetIndex << programBits) | programIndex; }
    static int presetIndexOf (int id) noexcept  { return id >> programBits; }
    static int programIndexOf (int id) noexcept { return id & programMask; }

    bool valid = true;
    juce::String typeName;
    std::vector<int> presetIds;
};
} // namespace ui

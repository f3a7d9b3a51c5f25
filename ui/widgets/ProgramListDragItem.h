#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace ui
{
// The description of dragged program-list rows: ["ProgramListDragItem", [program, ...]],
// the program numbers in ascending order.
class ProgramListDragItem
{
public:
    ProgramListDragItem() = default;
    ProgramListDragItem (const juce::String& typeName, std::vector<int> programs);
    virtual ~ProgramListDragItem() = default;

    juce::var toVar() const;

    // Reads any description of the two-element shape; the name is not compared (callers test
    // the type first with isDragDescriptionOfType). valid tells whether the shape was there.
    void fromVar (const juce::var& description);

    bool valid = false;
    juce::String typeName;
    std::vector<int> programs;
};
} // namespace ui

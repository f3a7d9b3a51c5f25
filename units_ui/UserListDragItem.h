#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace ui
{
// The description of dragged user-list rows: [type name, [slot, ...]], the slots ascending.
class UserListDragItem
{
public:
    UserListDragItem() = default;
    UserListDragItem (const juce::String& typeName, std::vector<int> slots);
    virtual ~UserListDragItem() = default;

    juce::var toVar() const;

    // Reads any description of the two-element shape; the name is not compared (callers test
    // the type first with isDragDescriptionOfType). valid tells whether the shape was there.
    void fromVar (const juce::var& description);

    bool valid = false;
    juce::String typeName;
    std::vector<int> slots;
};
} // namespace ui

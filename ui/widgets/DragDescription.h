#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace ui
{
// A drag description of the two-element shape [type name, [integers...]] whose name is exactly
// typeName (case counts). Every drop target that takes such descriptions tests them with this.
bool isDragDescriptionOfType (const juce::String& typeName, const juce::var& description);

// [typeName, [values...]]: the shape the test above accepts.
juce::var makeDragDescription (const juce::String& typeName, const std::vector<int>& values);

// Reads the shape back: false (and nothing read) unless element 0 is a string and element 1 an
// array. The name itself is not compared.
bool readDragDescription (const juce::var& description, juce::String& typeName, std::vector<int>& values);
} // namespace ui

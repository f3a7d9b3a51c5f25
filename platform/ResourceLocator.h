#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Finds a resource of the application by name and type, preferring the user's language:
//   1. "<name>.<language>.<type>" and then "<name>.<type>" in the executable's folder or its
//      "Resources" subfolder (a file put there replaces the built-in copy);
//   2. the copy embedded in the program ("<name>_<language>_<type>", then "<name>_<type>").
// Returns false when there is no such resource.
bool loadApplicationResource (const juce::String& name, const juce::String& type, juce::MemoryBlock& destination);
} // namespace platform

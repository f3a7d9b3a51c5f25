#pragma once

#include <juce_core/juce_core.h>

namespace data
{
// Bytes taken one by one as the characters U+0001 to U+00FF (Latin-1); zero bytes are passed
// over. Built in one piece, so that its time grows with the length alone.
juce::String latin1Text (const void* bytes, size_t length);
} // namespace data

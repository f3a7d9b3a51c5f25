#pragma once

#include <juce_core/juce_core.h>

namespace data
{
// The leading decimal integer of a text as the C library's atoi reads it (leading blanks
// ' ', \t, \n, \v, \f, \r and one sign allowed), 0 when the text does not begin with a number;
// saturates at the 32-bit limits.
int parseLeadingInt (const juce::String& text);
} // namespace data

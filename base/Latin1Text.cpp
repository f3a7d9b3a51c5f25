/*
 * Widens each nonzero byte to one UTF-32 character in a buffer sized for the worst case. The
 * buffer is then zero-terminated and turned into a string in one step.
 */
#include "base/Latin1Text.h"

namespace data
{
juce::String latin1Text (const void* bytes, size_t length)
{
    const auto* source = static_cast<const juce::uint8*> (bytes);
    juce::HeapBlock<juce::juce_wchar> characters (length + 1);
    size_t count = 0;

    for (size_t i = 0; i < length; ++i)
        if (source[i] != 0)
            characters[count++] = (juce::juce_wchar) source[i];

    characters[count] = 0;
    return juce::String (juce::CharPointer_UTF32 (characters.get()));
}
} // namespace data

/*
 * Checks that latin1Text maps each byte to the character of the same value, skips zero bytes
 * instead of stopping at them, and returns an empty String for a null pointer.
 */
#include "base/Latin1Text.h"

#include <gtest/gtest.h>

#include <string>

TEST (Latin1Text, TakesEveryByteAsItsOwnCharacterAndPassesOverZeroBytes)
{
    std::string bytes;
    for (int b = 255; b >= 0; --b)
        bytes += (char) b;
    bytes.append ("\0tail", 5);

    const auto text = data::latin1Text (bytes.data(), bytes.size());
    // The 261 bytes hold two zeros (the last of the loop and the first of "\0tail"), so 259
    // characters remain.
    ASSERT_EQ (text.length(), 255 + 4);
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ (text[i], (juce::juce_wchar) (255 - i)) << i;
    EXPECT_TRUE (text.endsWith ("tail"));
    EXPECT_EQ (data::latin1Text (nullptr, 0), juce::String());
}

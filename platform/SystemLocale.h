#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The language code of the user's locale for messages ("ja" for "ja_JP.UTF-8"), taken from
// LC_ALL, LC_MESSAGES and LANG in that order of precedence; empty for the "C" and "POSIX"
// locales or when none is set.
juce::String getSystemLanguageCode();

// The language part of one locale name, lower case.
juce::String languageCodeOfLocaleName (const juce::String& localeName);
} // namespace platform

/*
 * Reduces locale names from the environment to a lower-case language code; the first variable that
 * is set and not empty wins.
 */
#include "platform/SystemLocale.h"

#include <cstdlib>

namespace platform
{
juce::String languageCodeOfLocaleName (const juce::String& localeName)
{
    // language[_territory][.codeset][@modifier]
    const auto code = localeName.trim().upToFirstOccurrenceOf ("_", false, false)
                                       .upToFirstOccurrenceOf (".", false, false)
                                       .upToFirstOccurrenceOf ("@", false, false)
                                       .toLowerCase();

    // Case was folded first, so "C.UTF-8" and "POSIX" both end here as an empty code.
    if (code == "c" || code == "posix")
        return {};

    return code;
}

juce::String getSystemLanguageCode()
{
    // An empty variable is skipped, but the first non-empty one decides even for C: LC_ALL=C with
    // LANG=de_DE gives an empty code.
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (const char* value = std::getenv (variable); value != nullptr && value[0] != 0)
            return languageCodeOfLocaleName (juce::String::fromUTF8 (value));

    return {};
}
} // namespace platform

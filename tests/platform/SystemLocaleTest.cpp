/*
 * Checks how locale names become language codes and which environment variable decides the system
 * language. A name yields its leading letters, lowercased, with any territory, codeset or modifier
 * dropped; C, POSIX, C.UTF-8 and the empty name yield an empty code. ScopedLocaleEnvironment
 * clears LC_ALL, LC_MESSAGES and LANG, then sets only the values of one case, so the shell's own
 * locale cannot reach the result.
 */
#include "platform/SystemLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace
{
// Sets the locale variables for one case and puts the old values back.
class ScopedLocaleEnvironment
{
public:
    explicit ScopedLocaleEnvironment (const std::map<std::string, const char*>& values)
    {
        // All three are cleared, not only those a case names, so an LC_ALL set by the shell cannot
        // override a case.
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        {
            if (const char* old = std::getenv (name))
                saved[name] = old;
            ::unsetenv (name);
        }
        for (const auto& [name, value] : values)
            ::setenv (name.c_str(), value, 1);
    }

    ~ScopedLocaleEnvironment()
    {
        // Unsetting first drops variables that a case added but that were absent before.
        for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
            ::unsetenv (name);
        for (const auto& [name, value] : saved)
            ::setenv (name.c_str(), value.c_str(), 1);
    }

private:
    std::map<std::string, std::string> saved;
};
} // namespace

TEST (SystemLocale, LanguageCodeOfLocaleNames)
{
    const std::pair<const char*, const char*> cases[] = {
        { "ja_JP.UTF-8", "ja" }, { "en_US", "en" }, { "de", "de" }, { "fr_FR@euro", "fr" },
        { "ja.eucJP", "ja" }, { "C", "" }, { "POSIX", "" }, { "C.UTF-8", "" }, { "", "" }, { "JA_jp", "ja" },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ (platform::languageCodeOfLocaleName (name), expected) << name;
}

TEST (SystemLocale, LcAllOverridesLcMessagesWhichOverridesLang)
{
    {
        ScopedLocaleEnvironment env ({ { "LANG", "en_GB.UTF-8" }, { "LC_MESSAGES", "ja_JP.UTF-8" } });
        EXPECT_EQ (platform::getSystemLanguageCode(), "ja");
    }
    {
        ScopedLocaleEnvironment env ({ { "LANG", "ja_JP.UTF-8" }, { "LC_ALL", "de_DE.UTF-8" } });
        EXPECT_EQ (platform::getSystemLanguageCode(), "de");
    }
    {
        // An empty LC_ALL counts as unset, so LANG decides.
        ScopedLocaleEnvironment env ({ { "LANG", "ja_JP.UTF-8" }, { "LC_ALL", "" } });
        EXPECT_EQ (platform::getSystemLanguageCode(), "ja");
    }
    {
        ScopedLocaleEnvironment env ({});
        EXPECT_EQ (platform::getSystemLanguageCode(), "");
    }
}

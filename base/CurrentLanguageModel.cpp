/*
 * Sets the language from the system locale's code. Only an exact, case-sensitive "ja" gives
 * Japanese, and any other code gives languageOther.
 */
#include "base/CurrentLanguageModel.h"

#include "platform/SystemLocale.h"

namespace x40893_application
{
int CurrentLanguageModel::languageForCode (const juce::String& languageCode)
{
    return languageCode == "ja" ? languageJapanese : languageOther;
}

void CurrentLanguageModel::chooseFromSystemLocale()
{
    language = languageForCode (platform::getSystemLanguageCode());
}
} // namespace x40893_application

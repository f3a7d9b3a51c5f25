#pragma once

#include "base/Singleton.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

namespace x40893_application
{
// The interface language chosen at start-up from the system locale, and the typeface of the
// interface. The language decides the typeface set-up, the framework's standard texts and the
// menu-bar widths, not the texts of the text table.
class CurrentLanguageModel : public Singleton<CurrentLanguageModel>,
                             public juce::DeletedAtShutdown
{
public:
    enum { languageOther = 0, languageJapanese = 1 };

    CurrentLanguageModel() = default;
    ~CurrentLanguageModel() override = default;

    // 1 for the language code "ja", 0 for any other.
    static int languageForCode (const juce::String& languageCode);

    // Sets the language from the system locale.
    void chooseFromSystemLocale();

    bool isJapanese() const noexcept { return language == languageJapanese; }

    int language = languageOther;
    juce::String typefaceName;
};
} // namespace x40893_application

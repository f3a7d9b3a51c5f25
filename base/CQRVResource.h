#pragma once

#include "base/Singleton.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>

// The text table: message key -> the text the user sees. Loaded once from the application's
// "LocalizableStrings" XML resource (one element per key, its text in the attribute "Text") and
// only read afterwards, so lookups need no lock.
class CQRVResource : public Singleton<CQRVResource>,
                     public juce::DeletedAtShutdown
{
public:
    CQRVResource();
    ~CQRVResource() override = default;

    // Reads up to bufferSize bytes of the resource into buffer (which may be null, to learn the
    // size only) and reports the resource's size through fileSize (-1 when there is no such
    // resource). Returns the number of bytes copied.
    int loadResource (const juce::String& name, const juce::String& type,
                      void* buffer, int bufferSize, int* fileSize);

    // The "Text" attribute of the first entry whose tag equals the key without regard to case;
    // empty when there is no table, no entry or no attribute. Creates the table on first use.
    static juce::String getLocalizedString (const juce::String& key);

    // Replaces the table with one parsed from XML text; false (and no table) when it does not parse.
    bool loadTableFromText (const juce::String& xmlText);

    bool hasTable() const noexcept { return table != nullptr; }

private:
    void loadTable();

    std::unique_ptr<juce::XmlElement> table;
    juce::HeapBlock<char> buffer;
    int bufferSize = 0;

    JUCE_DECLARE_NON_COPYABLE (CQRVResource)
};

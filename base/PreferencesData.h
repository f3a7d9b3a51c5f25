#pragma once

#include "base/Singleton.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace x40893_preferences
{
// The user's settings: one XML document in memory, one child element per key with the value in
// its "Value" attribute. Changes stay in memory until save(), which runs when the preferences
// dialog is confirmed and when the store is deleted at shutdown. Message thread only.
class PreferencesData : public Singleton<PreferencesData>,
                        public juce::DeletedAtShutdown
{
public:
    // Loads "PreferencesData.xml", or starts an empty "PreferencesData" root when the file is
    // missing, empty or not well-formed.
    PreferencesData();
    // Saves the document.
    ~PreferencesData() override;

    // "PreferencesData.xml" in the preferences folder (created when missing).
    static juce::File getPreferencesFile();
    // The folder of the preferences file, the marker files and the installed presets.
    static juce::File getPreferencesFolder();

    // Writes the document to the preferences file; false when the write failed.
    bool save();

    // The first child whose tag equals the key without regard to case, appended when there is none.
    juce::XmlElement* getOrCreateChild (const juce::String& key);

    void setString (const juce::String& key, const juce::String& value);
    void setInt (const juce::String& key, int value);
    void setBool (const juce::String& key, bool value);

    // The default when the key has no element or its element has no "Value" attribute.
    juce::String getString (const juce::String& key, const juce::String& defaultValue) const;
    int getInt (const juce::String& key, int defaultValue) const;
    bool getBool (const juce::String& key, bool defaultValue) const;

    // Only when no element of the key exists (an element without "Value" counts as existing).
    void setStringIfAbsent (const juce::String& key, const juce::String& value);
    void setIntIfAbsent (const juce::String& key, int value);
    void setBoolIfAbsent (const juce::String& key, bool value);

    bool hasKey (const juce::String& key) const { return findChild (key) != nullptr; }

    // The start-up defaults, written for keys without an element, in the order in which a new
    // file lists them.
    void writeStartupDefaults();

    const juce::XmlElement& getRoot() const noexcept { return *root; }

    // Value decoding: bool true when the first non-blank character is T, t, Y, y or 1; integers as
    // the C library's atoi reads them (clamped to the int range).
    static bool decodeBool (const juce::String& text);
    static int decodeInt (const juce::String& text);

private:
    juce::XmlElement* findChild (const juce::String& key) const;
    const juce::String* findValue (const juce::String& key) const;

    std::unique_ptr<juce::XmlElement> root;

    JUCE_DECLARE_NON_COPYABLE (PreferencesData)
};
} // namespace x40893_preferences

/*
 * Keeps the preferences as one XML tree, read in the constructor from "PreferencesData.xml" in the
 * preferences folder through the guarded parser and written back in the destructor. Each key is a
 * child element, matched without regard to case, whose "Value" attribute holds the text. The
 * setters create the child on demand. The typed getters decode the text and fall back to the
 * caller's default when the key or its attribute is absent.
 */
#include "base/PreferencesData.h"

#include "base/GuardedXmlParser.h"
#include "base/LeadingInt.h"
#include "base/PreferenceKeys.h"
#include "platform/PreferencesFolder.h"

#include <limits>

namespace x40893_preferences
{
namespace
{
// The single attribute name used by every setter and by findValue.
const juce::Identifier valueAttribute ("Value");

bool isBlank (juce::juce_wchar c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }
} // namespace

PreferencesData::PreferencesData()
{
    const auto file = getPreferencesFile();
    // A missing, unreadable or refused file leaves root null, so an empty tree takes its place,
    // and the destructor's save then replaces that file.
    if (file.existsAsFile())
        root = GuardedXmlParser::parseFile (file).element;

    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> ("PreferencesData");
}

// Whatever was set is written without a separate call; the result of the write is not checked
// here.
PreferencesData::~PreferencesData()
{
    save();
}

juce::File PreferencesData::getPreferencesFile()
{
    return platform::getPreferencesFolder().getChildFile ("PreferencesData.xml");
}

juce::File PreferencesData::getPreferencesFolder()
{
    return getPreferencesFile().getParentDirectory();
}

bool PreferencesData::save()
{
    const auto file = getPreferencesFile();
    // With an empty path there is nowhere to write, so nothing is written and false is returned.
    if (file.getFullPathName().isEmpty())
        return false;

    // Default format: standard header, "\r\n" line ends, wrapped at 60 columns; the file is
    // replaced through a temporary so that a failed write keeps the old one.
    return root->writeTo (file, juce::XmlElement::TextFormat());
}

// The first child whose tag matches wins. For example, "autoreceive" finds an element tagged
// "AutoReceive", and any later child with the same key in another case is never reached.
juce::XmlElement* PreferencesData::findChild (const juce::String& key) const
{
    // Compared by hand: the framework's own tag comparison complains about case-only differences.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (key))
            return child;
    return nullptr;
}

const juce::String* PreferencesData::findValue (const juce::String& key) const
{
    auto* child = findChild (key);
    if (child == nullptr)
        return nullptr;

    // A child without a "Value" attribute counts as absent, so every getter returns its default
    // for it.
    for (int i = 0; i < child->getNumAttributes(); ++i)
        if (child->getAttributeName (i) == valueAttribute.toString())
            return &child->getAttributeValue (i);

    return nullptr;
}

juce::XmlElement* PreferencesData::getOrCreateChild (const juce::String& key)
{
    if (auto* child = findChild (key))
        return child;
    // A new child is appended with the key as its tag, in the case the caller gave.
    return root->createNewChildElement (key);
}

void PreferencesData::setString (const juce::String& key, const juce::String& value)
{
    getOrCreateChild (key)->setAttribute (valueAttribute, value);
}

void PreferencesData::setInt (const juce::String& key, int value)
{
    getOrCreateChild (key)->setAttribute (valueAttribute, juce::String (value));
}

void PreferencesData::setBool (const juce::String& key, bool value)
{
    // Bools are stored as "1" and "0", which decodeBool reads back as true and false.
    getOrCreateChild (key)->setAttribute (valueAttribute, value ? "1" : "0");
}

juce::String PreferencesData::getString (const juce::String& key, const juce::String& defaultValue) const
{
    const auto* value = findValue (key);
    return value != nullptr ? *value : defaultValue;
}

int PreferencesData::getInt (const juce::String& key, int defaultValue) const
{
    const auto* value = findValue (key);
    // A value that is present but not numeric decodes to 0, not to the default: "abc" gives 0.
    return value != nullptr ? decodeInt (*value) : defaultValue;
}

bool PreferencesData::getBool (const juce::String& key, bool defaultValue) const
{
    const auto* value = findValue (key);
    return value != nullptr ? decodeBool (*value) : defaultValue;
}

void PreferencesData::setStringIfAbsent (const juce::String& key, const juce::String& value)
{
    if (! hasKey (key))
        setString (key, value);
}

void PreferencesData::setIntIfAbsent (const juce::String& key, int value)
{
    if (! hasKey (key))
        setInt (key, value);
}

void PreferencesData::setBoolIfAbsent (const juce::String& key, bool value)
{
    if (! hasKey (key))
        setBool (key, value);
}

// Only absent keys are filled, so stored values survive. Two of these start-up values differ from
// the defaults readers pass: showPresetWindow is false here, and programListHeight is 25 here.
void PreferencesData::writeStartupDefaults()
{
    setBoolIfAbsent (keys::midiPortAutoScan, true);
    setBoolIfAbsent (keys::autoReceive, true);
    setBoolIfAbsent (keys::warnBeforeWriting, true);
    setStringIfAbsent (keys::midiInPort, {});
    setStringIfAbsent (keys::midiOutPort, {});
    setStringIfAbsent (keys::lastSavedFolder, {});
    setBoolIfAbsent (keys::showPresetWindow, false);
    setIntIfAbsent (keys::programListHeight, 25);
}

bool PreferencesData::decodeBool (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (isBlank (*p))
        ++p;

    // Only the first non-blank character decides. " yes" gives true, while "", "0", "false" and
    // "2" give false.
    const auto c = *p;
    return c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == '1';
}

int PreferencesData::decodeInt (const juce::String& text)
{
    // Reads like atoi and saturates at the limits: "  42px" gives 42, and "99999999999" gives
    // 2147483647.
    return data::parseLeadingInt (text);
}
} // namespace x40893_preferences

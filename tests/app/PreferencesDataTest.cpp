/*
 * Tests the singleton preferences store against a file in a per-test config home. Each test writes
 * the file it needs, then builds the store from it, and reload rebuilds the store from what was
 * saved. The cases cover the startup defaults and their order, tag case, the Value attribute,
 * duplicate keys, malformed files and getters that leave the tree alone. They also cover the text
 * decoders for ints and bools.
 */
#include "base/PreferencesData.h"

#include "support/ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <climits>

using x40893_preferences::PreferencesData;

namespace
{
class PreferencesDataTest : public ::testing::Test
{
protected:
    juce::File preferencesFile() const { return configHome.getPreferencesFolder().getChildFile ("PreferencesData.xml"); }

    void writeFile (const char* text) const
    {
        configHome.getPreferencesFolder().createDirectory();
        ASSERT_TRUE (preferencesFile().replaceWithText (juce::String::fromUTF8 (text)));
    }

    // Deletes the store (which saves it) and loads it again from its file.
    PreferencesData* reload() const
    {
        delete PreferencesData::getInstance();
        return PreferencesData::getInstance();
    }

    // The store's folder is this object's preferences folder, as the first test checks, so a file
    // written here is what getInstance reads.
    ScopedConfigHome configHome;
};

// Lists the child tags in document order, so a test checks both which keys exist and their order.
juce::StringArray childTags (const juce::XmlElement& root)
{
    juce::StringArray tags;
    for (auto* child : root.getChildIterator())
        tags.add (child->getTagName());
    return tags;
}
} // namespace

TEST_F (PreferencesDataTest, FolderAndFileLieInTheConfigHome)
{
    EXPECT_EQ (PreferencesData::getPreferencesFolder(), configHome.getPreferencesFolder());
    EXPECT_TRUE (configHome.getPreferencesFolder().isDirectory());
    EXPECT_EQ (PreferencesData::getPreferencesFile(), preferencesFile());
}

TEST_F (PreferencesDataTest, MissingFileStartsEmptyAndStartupDefaultsAreWrittenInOrder)
{
    auto* preferences = PreferencesData::getInstance();
    EXPECT_EQ (preferences->getRoot().getTagName(), "PreferencesData");
    EXPECT_EQ (preferences->getRoot().getNumChildElements(), 0);

    // Adds the eight keys listed below in that order; MainWindowHeight, set afterwards, is
    // appended as a ninth.
    preferences->writeStartupDefaults();
    preferences->setInt ("MainWindowHeight", 700);
    ASSERT_TRUE (preferences->save());

    const auto text = preferencesFile().loadFileAsString();
    // The saved text starts with a UTF-8 XML declaration and uses CRLF line endings.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("\r\n"));

    auto* reloaded = reload();
    EXPECT_EQ (childTags (reloaded->getRoot()),
               juce::StringArray ({ "MidiPortAutoScan", "AutoReceive", "WarnBeforeWriting", "MidiInPort", "MidiOutPort",
                                    "LastSavedFolder", "ShowPresetWindow", "ProgramListHeight", "MainWindowHeight" }));
    EXPECT_TRUE (reloaded->getBool ("MidiPortAutoScan", false));
    EXPECT_FALSE (reloaded->getBool ("ShowPresetWindow", true));
    EXPECT_EQ (reloaded->getInt ("ProgramListHeight", 0), 25);
    EXPECT_EQ (reloaded->getInt ("MainWindowHeight", 0), 700);
    // The element exists with an empty value, so the fallback "x" is not returned.
    EXPECT_EQ (reloaded->getString ("MidiInPort", "x"), "");
}

TEST_F (PreferencesDataTest, StartupDefaultsKeepExistingValues)
{
    // The stored 40 differs from the default 25 read in the first test, so an overwrite by the
    // defaults would show.
    writeFile ("<PreferencesData><AutoReceive Value=\"0\"/><ProgramListHeight Value=\"40\"/></PreferencesData>");
    auto* preferences = PreferencesData::getInstance();
    preferences->writeStartupDefaults();

    EXPECT_FALSE (preferences->getBool ("AutoReceive", true));
    EXPECT_EQ (preferences->getInt ("ProgramListHeight", 0), 40);
    EXPECT_TRUE (preferences->getBool ("WarnBeforeWriting", false));
}

TEST_F (PreferencesDataTest, LowerCaseTagsAreFoundAndKeptOnSave)
{
    // Tag lookup ignores case: AutoReceive and AUTORECEIVE both find autoreceive, and setting
    // reuses that element, keeping its lower-case tag, instead of adding one.
    writeFile ("<preferencesdata><autoreceive Value=\"0\"/></preferencesdata>");
    auto* preferences = PreferencesData::getInstance();
    EXPECT_EQ (preferences->getRoot().getTagName(), "preferencesdata");
    EXPECT_FALSE (preferences->getBool ("AutoReceive", true));

    preferences->setBool ("AUTORECEIVE", true);
    EXPECT_EQ (preferences->getRoot().getNumChildElements(), 1);

    auto* reloaded = reload();
    EXPECT_EQ (reloaded->getRoot().getTagName(), "preferencesdata");
    EXPECT_EQ (childTags (reloaded->getRoot()), juce::StringArray ({ "autoreceive" }));
    EXPECT_TRUE (reloaded->getBool ("AutoReceive", false));
}

TEST_F (PreferencesDataTest, ValueAttributeIsCaseSensitiveAndAnElementWithoutItStillCountsAsPresent)
{
    // Only an attribute spelt Value is read, so getBool falls back to true; setBoolIfAbsent still
    // sees the element and adds nothing.
    writeFile ("<PreferencesData><AutoReceive value=\"0\"/></PreferencesData>");
    auto* preferences = PreferencesData::getInstance();
    EXPECT_TRUE (preferences->getBool ("AutoReceive", true));

    preferences->setBoolIfAbsent ("AutoReceive", false);
    EXPECT_TRUE (preferences->getBool ("AutoReceive", true));
    EXPECT_FALSE (preferences->getRoot().getChildElement (0)->hasAttribute ("Value"));
}

TEST_F (PreferencesDataTest, DuplicateKeysReadAndWriteTheFirstOnly)
{
    // Both elements match MidiInPort when case is ignored; reads and writes touch only the first
    // in document order.
    writeFile ("<PreferencesData><MidiInPort Value=\"A\"/><midiinport Value=\"B\"/></PreferencesData>");
    auto* preferences = PreferencesData::getInstance();
    EXPECT_EQ (preferences->getString ("MidiInPort", {}), "A");

    preferences->setString ("MidiInPort", "C");
    EXPECT_EQ (preferences->getRoot().getChildElement (0)->getStringAttribute ("Value"), "C");
    EXPECT_EQ (preferences->getRoot().getChildElement (1)->getStringAttribute ("Value"), "B");
}

TEST_F (PreferencesDataTest, MalformedFileStartsEmptyAndIsReplacedOnSave)
{
    // The unclosed elements make the parse fail, so the store starts empty and the next save
    // replaces the broken file.
    writeFile ("<PreferencesData><AutoReceive Value=\"0\">");
    auto* preferences = PreferencesData::getInstance();
    EXPECT_EQ (preferences->getRoot().getTagName(), "PreferencesData");
    EXPECT_EQ (preferences->getRoot().getNumChildElements(), 0);
    EXPECT_TRUE (preferences->getBool ("AutoReceive", true));

    preferences->setInt ("ProgramListHeight", 30);
    EXPECT_EQ (reload()->getInt ("ProgramListHeight", 0), 30);
}

TEST_F (PreferencesDataTest, GettersNeverCreateElements)
{
    auto* preferences = PreferencesData::getInstance();
    EXPECT_EQ (preferences->getInt ("MainWindowPositionX", -1), -1);
    EXPECT_EQ (preferences->getString ("MidiOutPort", "dflt"), "dflt");
    EXPECT_EQ (preferences->getRoot().getNumChildElements(), 0);
}

TEST_F (PreferencesDataTest, ChangesReachTheFileOnlyWhenTheStoreGoes)
{
    // A setter alone writes nothing to disk; the file appears only when the instance is deleted.
    PreferencesData::getInstance()->setInt ("MainWindowPositionX", 100);
    EXPECT_FALSE (preferencesFile().existsAsFile());

    delete PreferencesData::getInstance();
    EXPECT_TRUE (preferencesFile().loadFileAsString().contains ("MainWindowPositionX"));
}

TEST (PreferencesDataDecoding, IntegersReadLikeAtoi)
{
    // Leading whitespace and one sign are skipped and digits read up to the first other character,
    // clamped to the int range: 2147483648 is one past INT_MAX and gives INT_MAX, while "- 5" has
    // a blank after the sign and gives 0.
    const std::pair<const char*, int> cases[] = {
        { " 30ab", 30 }, { "x", 0 }, { "", 0 }, { "+7", 7 }, { "-12", -12 }, { "\t\n42", 42 },
        { "- 5", 0 }, { "99999999999", INT_MAX }, { "-99999999999", INT_MIN }, { "2147483648", INT_MAX },
        { "-2147483648", INT_MIN },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (PreferencesData::decodeInt (text), expected) << '"' << text << '"';
}

TEST (PreferencesDataDecoding, BoolsReadFromTheFirstNonBlankCharacter)
{
    // Only the first non-blank character counts: 1, y or t in either case mean true, and anything
    // else, "2" and the empty string included, means false.
    const std::pair<const char*, bool> cases[] = {
        { " yes", true }, { "True", true }, { "1", true }, { "Y", true }, { "\ttrue", true },
        { "no", false }, { "0", false }, { "", false }, { "false", false }, { " 2", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (PreferencesData::decodeBool (text), expected) << '"' << text << '"';
}

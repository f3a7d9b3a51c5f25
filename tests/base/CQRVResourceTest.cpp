/*
 * These tests cover the singleton that looks up localized texts by key in an XML table. Keys match
 * regardless of case, the first matching element wins, and the text comes only from an attribute
 * spelled exactly "Text"; anything missing gives an empty string. If no table was loaded by hand,
 * the first lookup loads the application's own resource, and loadResource reports a resource's
 * size or copies at most the buffer's length. A final test scans the program's sources for key
 * literals and requires an English text for each one. TearDown deletes the singleton, so every
 * test starts with no table.
 */
#include "base/CQRVResource.h"

#include <gtest/gtest.h>

namespace
{
class CQRVResourceTest : public ::testing::Test
{
protected:
    // hasInstance is checked first so that getInstance does not create an instance just to delete
    // it.
    void TearDown() override { if (CQRVResource::hasInstance()) delete CQRVResource::getInstance(); }

    void load (const char* xml) { ASSERT_TRUE (CQRVResource::getInstance()->loadTableFromText (juce::String::fromUTF8 (xml))); }
};
} // namespace

TEST_F (CQRVResourceTest, KeysMatchWithoutRegardToCaseAndTheFirstEntryWins)
{
    // The lowercase "commonok" comes first and wins over the later "CommonOK".
    load ("<Strings><commonok Text=\"Okay\"/><CommonOK Text=\"Second\"/><CommonCancel Text=\"Abbrechen\"/></Strings>");

    EXPECT_EQ (CQRVResource::getLocalizedString ("CommonOK"), "Okay");
    EXPECT_EQ (CQRVResource::getLocalizedString ("COMMONCANCEL"), "Abbrechen");
}

TEST_F (CQRVResourceTest, MissingKeyOrTextAttributeGivesEmptyText)
{
    // The first NoText has no Text attribute and still wins, so the later one with text is never
    // used; WrongCase's lowercase "text" attribute is not read.
    load ("<Strings><NoText/><WrongCase text=\"x\"/><Later Text=\"y\"/><NoText Text=\"never reached\"/></Strings>");

    EXPECT_EQ (CQRVResource::getLocalizedString ("Unknown"), "");
    EXPECT_EQ (CQRVResource::getLocalizedString ("NoText"), "");
    EXPECT_EQ (CQRVResource::getLocalizedString ("WrongCase"), "");
    EXPECT_EQ (CQRVResource::getLocalizedString ("Later"), "y");
}

TEST_F (CQRVResourceTest, MalformedTableGivesEmptyTexts)
{
    // The element is never closed. After this failed load, a lookup gives empty text instead of
    // falling back to the application's resource.
    EXPECT_FALSE (CQRVResource::getInstance()->loadTableFromText ("<Strings><CommonOK Text=\"OK\">"));
    EXPECT_FALSE (CQRVResource::getInstance()->hasTable());
    EXPECT_EQ (CQRVResource::getLocalizedString ("CommonOK"), "");
}

TEST_F (CQRVResourceTest, NonAsciiTextsSurviveDecoding)
{
    load ("<Strings><CommonCancel Text=\"\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab\"/></Strings>");
    EXPECT_EQ (CQRVResource::getLocalizedString ("CommonCancel"), juce::String::fromUTF8 ("\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab"));
}

TEST_F (CQRVResourceTest, TheApplicationsOwnTableLoadsOnFirstLookup)
{
    // No table loaded by hand: the first lookup builds the singleton from the resource.
    EXPECT_EQ (CQRVResource::getLocalizedString ("CommonOK"), "OK");
    EXPECT_TRUE (CQRVResource::getInstance()->hasTable());

    // The keys come from several areas: buttons, connection errors, communication errors, and read
    // and write errors.
    for (const char* key : { "CommonCancel", "ConnectionErrorFailedToOpenPort", "ConnectionErrorNotFoundparvolineqz",
                             "MidiCommunicationErrorTimeout", "ReadErrorFailedToReadUserUnitFile", "WriteErrorOpenFile" })
        EXPECT_TRUE (CQRVResource::getLocalizedString (key).isNotEmpty()) << key;
}

TEST_F (CQRVResourceTest, ResourceSizeIsReportedAndCopiesAreBoundedByTheBuffer)
{
    auto* resource = CQRVResource::getInstance();

    int size = 0;
    // A missing resource gives a return of 0 and a reported size of -1.
    EXPECT_EQ (resource->loadResource ("NoSuchResource", "xml", nullptr, 0, &size), 0);
    EXPECT_EQ (size, -1);

    // With a null buffer nothing is copied, but the size is still reported.
    EXPECT_EQ (resource->loadResource ("LocalizableStrings", "xml", nullptr, 0, &size), 0);
    ASSERT_GT (size, 16);

    // The 'X' at index 5 shows that the copy stopped at the 5 bytes allowed.
    char head[6] = { 0, 0, 0, 0, 0, 'X' };
    EXPECT_EQ (resource->loadResource ("LocalizableStrings", "xml", head, 5, nullptr), 5);
    EXPECT_EQ (std::string (head, 5), "<?xml");
    EXPECT_EQ (head[5], 'X');
}

#include "files/ReadErrorCode.h"
#include "files/WriteErrorCode.h"
#include "midi/communication/MidiCommunicationError.h"

#include <regex>
#include <set>

namespace
{
// Message keys named as literals in the program's sources: the arguments of getLocalizedString
// and every literal with a prefix that only message keys use (status keys of the processes, the
// connection errors, the read and write errors, the common button texts).
std::set<std::string> messageKeysNamedInSources()
{
    // This captures the key in a getLocalizedString("...") call, allowing whitespace around the
    // parenthesis.
    static const std::regex lookup (R"(getLocalizedString\s*\(\s*"([A-Za-z0-9_]+)\")");
    // This captures any string literal that starts with one of the listed prefixes, whether or not
    // it is passed to a lookup.
    static const std::regex prefixed (R"("((?:Common|CommunicationProcess|ConnectionError|ReadError|WriteError)[A-Za-z0-9_]*)\")");

    std::set<std::string> keys;
    const juce::File root (QZ_SOURCE_DIR);

    // The search covers every .cpp and .h file, recursively, under each folder of the source root.
    for (const char* folder : { "platform", "base", "data", "files", "midi", "ui", "tuning_ui", "units_ui", "window", "app" })
        for (const auto& file : root.getChildFile (folder).findChildFiles (juce::File::findFiles, true, "*.cpp;*.h"))
        {
            const auto text = file.loadFileAsString().toStdString();
            for (const auto* pattern : { &lookup, &prefixed })
                for (std::sregex_iterator it (text.begin(), text.end(), *pattern), end; it != end; ++it)
                    keys.insert ((*it)[1].str());
        }

    return keys;
}
} // namespace

TEST_F (CQRVResourceTest, EveryMessageKeyOfTheProgramHasAnEnglishText)
{
    auto expectText = [] (const juce::String& key, const char* where)
    {
        EXPECT_TRUE (CQRVResource::getLocalizedString (key).isNotEmpty()) << where << ": " << key;
    };

    for (int code = 0; code < ReadErrorCode::numCodes; ++code)
        expectText (ReadErrorCode::getMessageKey (code), "read code");

    for (int code = 0; code < WriteErrorCode::numCodes; ++code)
        expectText (WriteErrorCode::getMessageKey (code), "write code");

    // Each communication error needs both its status key and its detail key.
    for (int code = 0; code < numMidiCommunicationErrors; ++code)
    {
        expectText (getErrorStatusMessageKey (code), "communication error status");
        expectText (getErrorDetailMessageKey (code), "communication error detail");
    }

    const auto namedKeys = messageKeysNamedInSources();
    // The scan must find the keys it is meant to guard, or it guards nothing.
    ASSERT_TRUE (namedKeys.count ("CommonCancel") == 1 && namedKeys.count ("CommunicationProcessWriteUserData") == 1);

    for (const auto& key : namedKeys)
        expectText (juce::String (key), "source literal");
}

// Every place that parses XML from outside the program (library archives, chunk data, the
// preset catalogue, the preferences file) refuses documents built to hang, exhaust or overrun
// the parser, and answers with its own result for an unreadable document.

#include "base/PreferencesData.h"
#include "data/chunks/ChunkXml.h"
#include "files/presets/PresetFileManager.h"
#include "files/ReadErrorCode.h"
#include "files/zip/ZipLibraryFileReader.h"
#include "files/ZipTestSupport.h"
#include "support/ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using Members = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

// Copies the string's bytes as they are, including any byte that is not valid UTF-8, and adds no
// terminating zero; the chunk test appends its own.
juce::MemoryBlock blockOf (const std::string& bytes) { return { bytes.data(), bytes.size() }; }

// One crafted document shape, built around whatever root tag and content each reader under test
// expects.
struct Hostile
{
    // Label shown through SCOPED_TRACE or streamed after a failed expectation, so a failure names
    // the shape that got through.
    const char* name;
    // The document's bytes for a given root tag and well-formed content.
    std::function<std::string (const std::string& root, const std::string& content)> make;
};

// The same shapes are fed to every reader below. Where a builder uses the content, it keeps the
// root and content intact, so only the added construct can make the reader refuse the document.
// The non-UTF-8 shape drops the content and the closing tag.
const std::vector<Hostile> hostileDocuments {
    { "processing instruction followed by text",
      [] (const std::string& root, const std::string& content) { return "<" + root + ">" + content + "<?x?>b</" + root + ">"; } },
    { "deep nesting",
      [] (const std::string& root, const std::string& content)
      {
          // 100000 opening tags followed by 100000 closing ones keep the document well formed but
          // nested 100000 levels deep, so only a depth limit can turn it away.
          std::string deep;
          for (int i = 0; i < 100000; ++i)
              deep += "<d>";
          for (int i = 0; i < 100000; ++i)
              deep += "</d>";
          return "<" + root + ">" + content + deep + "</" + root + ">";
      } },
    { "bytes that are not UTF-8", [] (const std::string& root, const std::string&) { return "<" + root + ">\xff"; } },
    { "document type reading a local file",
      [] (const std::string& root, const std::string& content)
      {
          // An internal document type declares an external entity that points at a local file, and
          // the body references it. The expected result is a refusal, never a document carrying
          // that file's text.
          return "<!DOCTYPE " + root + " [<!ENTITY x SYSTEM \"/etc/hostname\">]><" + root + ">" + content + "&x;</" + root + ">";
      } },
};

// A table entry naming one program's information and binary members. readLibrary stores members
// under exactly these names, so a valid table finds both.
const std::string programContents = "<ProgramData><Information>Prog_000.prog_info</Information><ProgramBinary>Prog_000.prog_bin</ProgramBinary></ProgramData>";

// A library with one program: the table of contents and the program's information member
// as given.
int readLibrary (const std::string& tableOfContents, const std::string& information)
{
    ziptest::TempFolder tmp;
    // 1024 zero bytes, a size the reader accepts for a program binary, so only the two XML members
    // can decide the result.
    juce::MemoryBlock binary (1024, true);
    const Members members { { "Prog_000.prog_bin", binary },
                            { "Prog_000.prog_info", blockOf (information) },
                            { "FileInformation.xml", blockOf (tableOfContents) } };
    x40893_file::ZipLibraryFileReader reader (ziptest::writeFile (tmp / "hostile.pvlnqzlib", ziptest::makeArchive (members)));
    // parse returns an int that the tests compare with ReadErrorCode constants.
    return reader.parse();
}

// A program information document that the reader accepts. It is the baseline against which each
// crafted information member is judged.
const std::string goodInformation = "<qz_ProgramInformation><Programmer>p</Programmer><Comment>c</Comment></qz_ProgramInformation>";

std::string tableOfContents (const std::string& contents)
{
    // Wraps the given entries in the declaration, root tag and product text the reader accepts.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelkMSRezudadid_Data><Product>parvoline qz</Product><Contents>"
         + contents + "</Contents></VelkMSRezudadid_Data>";
}
} // namespace

TEST (HostileXml, LibraryTableOfContentsIsRefusedAsUnparsable)
{
    // The valid table must load first, so that each refusal below can only come from the construct
    // the shape adds.
    ASSERT_EQ (readLibrary (tableOfContents (programContents), goodInformation), ReadErrorCode::NoError);

    for (const auto& h : hostileDocuments)
    {
        SCOPED_TRACE (h.name);
        // The same declaration is put in front of the crafted body, and the builder keeps the
        // valid product and program entry inside the root.
        const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        + h.make ("VelkMSRezudadid_Data", "<Product>parvoline qz</Product><Contents>" + programContents + "</Contents>");
        // A crafted table must give the same code as a table that is simply not XML.
        EXPECT_EQ (readLibrary (text, goodInformation), ReadErrorCode::FailedToParseXmlDocument);
    }
}

TEST (HostileXml, LibraryInformationMemberIsRefusedWithItsKindsCode)
{
    for (const auto& h : hostileDocuments)
    {
        SCOPED_TRACE (h.name);
        // The table stays valid and only the program's information member is crafted, so the
        // expected code is the one for that member kind rather than the generic parse failure.
        EXPECT_EQ (readLibrary (tableOfContents (programContents), h.make ("qz_ProgramInformation", "<Programmer>p</Programmer>")),
                   ReadErrorCode::FailedToReadProgramInformation);
    }
}

TEST (HostileXml, ChunkSectionIsRefused)
{
    // parseSectionXml receives a block that ends in a zero byte, and section builds such a block
    // from the text.
    auto section = [] (const std::string& text)
    {
        auto block = blockOf (text);
        // Appends a single zero byte after the text's own bytes.
        block.append ("", 1);
        return block;
    };
    // The valid document must give a non-null element; otherwise the null results below would
    // prove nothing.
    ASSERT_NE (data::parseSectionXml (section (goodInformation)), nullptr);

    for (const auto& h : hostileDocuments)
        EXPECT_EQ (data::parseSectionXml (section (h.make ("qz_ProgramInformation", "<Programmer>p</Programmer>"))), nullptr) << h.name;
}

TEST (HostileXml, PresetCatalogueStartsEmpty)
{
    ScopedConfigHome configHome;
    const auto entry = std::string ("<Preset><DataID>A</DataID><File>a.ipvlnqzpreset</File></Preset>");
    // Writes the catalogue file, discards the existing manager, and asks for a new one, so each
    // call reads the text just written instead of a catalogue already in memory.
    auto load = [&] (const std::string& text)
    {
        const auto file = x40893_file::PresetFileManager::getCatalogueFile();
        EXPECT_TRUE (file.replaceWithData (text.data(), text.size()));
        // Destroys every DeletedAtShutdown object, so the manager from the previous call is gone
        // before getInstance runs.
        juce::DeletedAtShutdown::deleteAll();
        auto* manager = x40893_file::PresetFileManager::getInstance();
        // Even for a refused file, the catalogue root keeps its expected tag. A refusal therefore
        // leaves an empty catalogue rather than a foreign or missing root.
        EXPECT_EQ (manager->catalogue->getTagName(), x40893_file::PresetFileManager::catalogueRootTag);
        return manager->catalogue->getNumChildElements();
    };

    // The valid catalogue with one entry must yield one child, so the zeros below show the file
    // was refused and not merely unread.
    EXPECT_EQ (load ("<qz_PresetInformation>" + entry + "</qz_PresetInformation>"), 1);
    for (const auto& h : hostileDocuments)
        EXPECT_EQ (load (h.make ("qz_PresetInformation", entry)), 0) << h.name;

    // Removes the manager built by the last case before the test ends.
    juce::DeletedAtShutdown::deleteAll();
}

TEST (HostileXml, PreferencesFileStartsEmpty)
{
    ScopedConfigHome configHome;
    using x40893_preferences::PreferencesData;
    auto load = [&] (const std::string& text)
    {
        // The preferences folder is created first so that replaceWithData has a place to write.
        configHome.getPreferencesFolder().createDirectory();
        EXPECT_TRUE (PreferencesData::getPreferencesFile().replaceWithData (text.data(), text.size()));
        // An instance left over from an earlier call would not read the new file, so it is deleted
        // first.
        if (PreferencesData::hasInstance())
        {
            // Deleting the store saves it: write the case's file again afterwards.
            delete PreferencesData::getInstance();
            EXPECT_TRUE (PreferencesData::getPreferencesFile().replaceWithData (text.data(), text.size()));
        }
        // getInstance builds a store from the file just written, and its root's child count shows
        // whether the file was taken.
        return PreferencesData::getInstance()->getRoot().getNumChildElements();
    };

    const std::string entry = "<AutoReceive Value=\"1\"/>";
    // The valid file with one setting must yield one child; a refused file leaves an empty root,
    // giving 0.
    EXPECT_EQ (load ("<PreferencesData>" + entry + "</PreferencesData>"), 1);
    for (const auto& h : hostileDocuments)
        EXPECT_EQ (load (h.make ("PreferencesData", entry)), 0) << h.name;
}

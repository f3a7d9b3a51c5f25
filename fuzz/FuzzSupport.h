#pragma once

// Shared by the fuzz harnesses and the seed writer: a scratch file for readers that only take a
// file, the member list that the archive-based harnesses build their archive from, a library
// whose table names one member many times (also read by the tests and the benchmark), and a
// way to cut an input into the pieces a stream would deliver.

#include "data/FavoriteData.h"
#include "files/zip/MemoryBasedZipBuilder.h"
#include "files/zip/ZipLibraryFileReader.h"
#include "files/zip/ZipLibraryFileWriter.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fuzz
{
// Stops the run with a report when an expectation of the harness does not hold.
#define QZ_FUZZ_EXPECT(condition)                                                              \
    do                                                                                          \
    {                                                                                           \
        if (! (condition))                                                                      \
        {                                                                                       \
            std::fprintf (stderr, "fuzz expectation failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

// With QZ_FUZZ_TRACE set, a harness tells what a reader answered (to check seeds by hand).
inline void trace (const char* what, int code)
{
    static const bool on = std::getenv ("QZ_FUZZ_TRACE") != nullptr;
    if (on)
        std::fprintf (stderr, "%s: %d\n", what, code);
}

// A folder of this process alone, in memory where the system offers it; removed at exit.
inline juce::File scratchFolder()
{
    // Kept for the whole process: the exit handler runs after static objects are gone.
    static const juce::File* folder = []
    {
        const juce::File shm ("/dev/shm");
        const auto base = shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto* f = new juce::File (base.getChildFile ("qz-fuzz-" + juce::String ((int) ::getpid())));
        f->createDirectory();
        std::atexit ([] { scratchFolder().deleteRecursively(); });
        return f;
    }();
    return *folder;
}

// The input written to a file with the given name inside the scratch folder.
inline juce::File writeScratch (const juce::String& name, const void* data, size_t size)
{
    auto file = scratchFolder().getChildFile (name);
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    if (size > 0)
        out.write (data, size);
    out.flush();
    return file;
}

//==============================================================================
// An archive's members as one input: members separated by memberSeparator, each its name,
// a line end, then its bytes. Mutating this finds far more than mutating compressed bytes,
// whose checksums almost every change breaks.
using Member = std::pair<juce::String, juce::MemoryBlock>;
using Members = std::vector<Member>;

inline const std::string memberSeparator { "\n--qz-member--\n" };

inline Members splitMembers (const uint8_t* data, size_t size)
{
    Members members;
    const std::string input (reinterpret_cast<const char*> (data), size);
    size_t start = 0;

    while (start <= input.size())
    {
        auto end = input.find (memberSeparator, start);
        if (end == std::string::npos)
            end = input.size();

        const auto nameEnd = std::min (end, input.find ('\n', start));
        const auto bytesStart = std::min (end, nameEnd + 1);
        members.emplace_back (x40893_file::ZipLibraryFileReader::decodeText ({ input.data() + start, nameEnd - start }),
                              juce::MemoryBlock (input.data() + bytesStart, end - bytesStart));

        if (end == input.size())
            break;
        start = end + memberSeparator.size();
    }
    return members;
}

inline juce::MemoryBlock joinMembers (const Members& members)
{
    juce::MemoryOutputStream out;
    for (size_t i = 0; i < members.size(); ++i)
    {
        if (i > 0)
            out.write (memberSeparator.data(), memberSeparator.size());
        out << members[i].first << "\n";
        out.write (members[i].second.getData(), members[i].second.getSize());
    }
    return out.getMemoryBlock();
}

inline juce::MemoryBlock buildArchive (const Members& members)
{
    MemoryBasedZipBuilder builder;
    for (auto& m : members)
        builder.addEntry (m.first, m.second);
    juce::MemoryOutputStream out;
    builder.writeToStream (out);
    return out.getMemoryBlock();
}

// A well-formed library whose table lists programs 0 to numPrograms - 1, each with a program
// binary of its own but all with the one information member sharedInformationName, which
// holds a comment of commentBytes characters. Reading it must parse that member once.
inline const juce::String sharedInformationName { "Shared.prog_info" };

inline Members sharedInformationLibrary (int numPrograms, size_t commentBytes)
{
    Members members;
    const auto favorites = x40893_data::FavoriteData().createXml();
    members.emplace_back (x40893_file::ZipLibraryFileWriter::favoriteDataName,
                          x40893_file::ZipLibraryFileWriter::createXmlData (*favorites));

    juce::String table = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VelkMSRezudadid_Data><Product>parvoline qz</Product>"
                         "<Contents><FavoriteData><File>" + juce::String (x40893_file::ZipLibraryFileWriter::favoriteDataName)
                         + "</File></FavoriteData>";
    juce::Random random (numPrograms);
    for (int k = 0; k < numPrograms; ++k)
    {
        // Bytes as varied as a real program's, so that the archive is as large as a real one.
        juce::MemoryBlock binary (1024);
        for (size_t i = 0; i < binary.getSize(); ++i)
            binary[i] = (char) (i % 4 == 0 ? random.nextInt (128) : (int) (i & 0x3f));
        const auto binaryName = juce::String::formatted ("Prog_%03d.prog_bin", k);
        members.emplace_back (binaryName, binary);
        table << "<ProgramData><Information>" << sharedInformationName << "</Information><ProgramBinary>"
              << binaryName << "</ProgramBinary></ProgramData>";
    }
    table << "</Contents></VelkMSRezudadid_Data>\r\n";

    // Numbered paragraphs of one sentence: megabytes of text that deflate to a few kilobytes.
    std::string comment;
    comment.reserve (commentBytes + 4096);
    for (int n = 0; comment.size() < commentBytes; ++n)
    {
        comment += "Paragraph " + std::to_string (n) + ": ";
        for (int i = 0; i < 100; ++i)
            comment += "a long comment about this sound, ";
    }
    comment.resize (commentBytes);
    const auto information = "<qz_ProgramInformation><Programmer>Shared</Programmer><Comment>" + juce::String (comment)
                             + "</Comment></qz_ProgramInformation>";
    members.emplace_back (sharedInformationName, juce::MemoryBlock (information.toRawUTF8(), information.getNumBytesAsUTF8()));
    members.emplace_back (x40893_file::ZipLibraryFileWriter::fileInformationName,
                          juce::MemoryBlock (table.toRawUTF8(), table.getNumBytesAsUTF8()));
    return members;
}

// The input's members as an archive in the scratch folder.
inline juce::File writeArchive (const juce::String& name, const uint8_t* data, size_t size)
{
    const auto archive = buildArchive (splitMembers (data, size));
    return writeScratch (name, archive.getData(), archive.getSize());
}

//==============================================================================
// Cuts an input into pieces as a byte stream may arrive: the first byte seeds the piece
// lengths (1 to 64 bytes), the rest is the stream.
inline std::vector<std::pair<const uint8_t*, size_t>> splitIntoPieces (const uint8_t* data, size_t size)
{
    std::vector<std::pair<const uint8_t*, size_t>> pieces;
    if (size == 0)
        return pieces;

    juce::Random random ((juce::int64) data[0]);
    size_t pos = 1;
    while (pos < size)
    {
        const auto length = std::min (size - pos, (size_t) (1 + random.nextInt (64)));
        pieces.emplace_back (data + pos, length);
        pos += length;
    }
    return pieces;
}
} // namespace fuzz

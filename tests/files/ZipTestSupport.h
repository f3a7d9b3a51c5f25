/*
 * Helpers for tests of zip archive handling. They make temporary folders, turn text and members
 * into archive bytes (through the program's zip builder or a hand-written stored layout), and read
 * and patch little-endian fields so a test can corrupt chosen bytes. They can also locate headers
 * by signature and run shell tools to compare results with other programs. makeStoredArchive and
 * findSignatures give the offsets that get16, get32 and put32 work on.
 */
#pragma once

#include "files/zip/MemoryBasedZipBuilder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace ziptest
{
// A unique folder for one test, removed with the object. The random stem keeps tests that run
// in parallel processes out of each other's folders.
struct TempFolder
{
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("qz_files_test_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "", false))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    // folder / "a.zip" gives a file inside the temporary folder; nothing is created.
    juce::File operator/ (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File folder;
};

inline juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// Holds the text's UTF-8 bytes without a terminating zero.
inline juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

inline juce::MemoryBlock makeArchive (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& members)
{
    MemoryBasedZipBuilder builder;
    for (auto& m : members)
        builder.addEntry (m.first, m.second);
    juce::MemoryOutputStream out;
    // A failed write is recorded as a test failure, but the bytes written so far are still
    // returned.
    EXPECT_TRUE (builder.writeToStream (out));
    return out.getMemoryBlock();
}

// An archive of stored (uncompressed) members, as other tools write it, so that a test can
// change member bytes in place; dataOffsets receives where each member's bytes begin.
inline juce::MemoryBlock makeStoredArchive (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& members,
                                            std::vector<size_t>* dataOffsets = nullptr)
{
    juce::MemoryOutputStream out, directory;
    // Writes either a local header or a central directory header for a member; the central one
    // adds a leading version field and, after the name length, comment, disk, attribute and offset
    // fields.
    auto header = [] (juce::MemoryOutputStream& s, const juce::String& name, const juce::MemoryBlock& data, bool central, juce::uint32 offset)
    {
        // CRC-32 of the member's bytes from zlib, written into both headers.
        const auto crc = (juce::uint32) ::crc32 (0, static_cast<const Bytef*> (data.getData()), (uInt) data.getSize());
        s.writeInt (central ? 0x02014b50 : 0x04034b50);
        if (central)
            s.writeShort (20);
        for (int v : { 10, 0, 0, 0, 0 }) // version, flags, stored, time, date
            s.writeShort ((short) v);
        s.writeInt ((int) crc);
        // Compressed and uncompressed sizes are equal because members are stored without
        // compression.
        s.writeInt ((int) data.getSize());
        s.writeInt ((int) data.getSize());
        s.writeShort ((short) name.getNumBytesAsUTF8());
        s.writeShort (0);
        if (central)
        {
            for (int v : { 0, 0, 0 }) // comment, disk, internal attributes
                s.writeShort ((short) v);
            s.writeInt (0);
            s.writeInt ((int) offset);
        }
        s.write (name.toRawUTF8(), name.getNumBytesAsUTF8());
    };

    for (auto& m : members)
    {
        // The central directory entry points at the local header, so its offset is taken before
        // that header is written.
        const auto offset = (juce::uint32) out.getPosition();
        header (out, m.first, m.second, false, 0);
        if (dataOffsets != nullptr)
            dataOffsets->push_back ((size_t) out.getPosition());
        out.write (m.second.getData(), m.second.getSize());
        header (directory, m.first, m.second, true, offset);
    }

    // The central directory follows the last member's data, and the end record after it gives its
    // offset.
    const auto directoryOffset = (int) out.getPosition();
    out.write (directory.getData(), directory.getDataSize());
    // End-of-central-directory record: disk numbers 0, the entry count on this disk and in total,
    // the directory size and offset, and a zero-length comment.
    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) members.size());
    out.writeShort ((short) members.size());
    out.writeInt ((int) directory.getDataSize());
    out.writeInt (directoryOffset);
    out.writeShort (0);
    return out.getMemoryBlock();
}

inline juce::uint32 get32 (const juce::MemoryBlock& b, size_t at)
{
    auto* p = static_cast<const juce::uint8*> (b.getData()) + at;
    // Little-endian read; the caller must keep at + 4 within the block, since nothing is checked.
    return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
}

inline juce::uint16 get16 (const juce::MemoryBlock& b, size_t at)
{
    auto* p = static_cast<const juce::uint8*> (b.getData()) + at;
    return (juce::uint16) (p[0] | (p[1] << 8));
}

inline void put32 (juce::MemoryBlock& b, size_t at, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + (size_t) i] = (char) ((v >> (8 * i)) & 0xff);
}

// Offsets of every record with the given signature (0x02014b50 directory, 0x04034b50 local).
inline std::vector<size_t> findSignatures (const juce::MemoryBlock& b, juce::uint32 signature)
{
    std::vector<size_t> found;
    // Every byte offset is tried, so member data that happens to contain the signature bytes also
    // shows up.
    for (size_t i = 0; i + 4 <= b.getSize(); ++i)
        if (get32 (b, i) == signature)
            found.push_back (i);
    return found;
}

inline juce::File writeFile (const juce::File& f, const juce::MemoryBlock& b)
{
    EXPECT_TRUE (f.replaceWithData (b.getData(), b.getSize()));
    return f;
}

inline bool hasTool (const char* name)
{
    // command -v succeeds only when the shell finds the name; all output is discarded.
    return std::system ((juce::String ("command -v ") + name + " >/dev/null 2>&1").toRawUTF8()) == 0;
}

// Runs a shell command; the exit code and everything it printed.
inline std::pair<int, juce::String> run (const juce::String& command)
{
    juce::ChildProcess process;
    // 2>&1 merges the tool's error output into what is returned; -1 with a fixed text means the
    // shell never started.
    if (! process.start (juce::StringArray { "/bin/sh", "-c", command + " 2>&1" }))
        return { -1, "cannot start" };
    auto output = process.readAllProcessOutput();
    // The output is read first, then the process gets up to 60 s to finish before its exit code is
    // taken.
    process.waitForProcessToFinish (60000);
    return { (int) process.getExitCode(), output };
}
} // namespace ziptest

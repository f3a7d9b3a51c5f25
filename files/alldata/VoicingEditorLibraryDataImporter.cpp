/*
 * Imports the file by checking its top header's tag, then walking a fixed number of sections laid
 * back to back after it, each a header followed by its data. A program section must hold exactly
 * programCount chunks, each copied into the program of the same index along with its programmer
 * and comment text. The global section fills the favourites table, and sections with any other tag
 * are passed over by their data size. Every read seeks to an offset computed from the headers, so
 * where the header reader leaves the stream does not matter. The first failure returns its code at
 * once.
 */
#include "files/alldata/VoicingEditorLibraryDataImporter.h"

#include "base/Latin1Text.h"
#include "files/ReadErrorCode.h"
#include "files/alldata/VoicingEditorFileHeaderReaderWriter.h"

namespace x40893_file
{
namespace
{
using Header = VoicingEditorFileHeaderReaderWriter;

// Compares with the trimmed form of the name, since a header keeps only eight characters of its
// tag.
bool hasTag (const Header& header, const char* tagName)
{
    return header.tag == Header::storedTag (juce::String (tagName));
}

// Each byte is the character of its code, up to the first zero byte.
juce::String latin1Text (const juce::uint8* bytes, int maxLength)
{
    int length = 0;
    while (length < maxLength && bytes[length] != 0)
        ++length;

    return data::latin1Text (bytes, (size_t) length);
}

// A block's data must lie between its header and the end of what encloses it.
bool dataFits (juce::int64 headerStart, juce::int32 dataSize, juce::int64 end)
{
    // A negative size is refused before the sum is taken. For example, a header at 32 with 100
    // bytes of data needs an end of at least 164.
    return dataSize >= 0 && headerStart + Header::headerSize + dataSize <= end;
}
} // namespace

int VoicingEditorLibraryDataImporter::read (const juce::File& file)
{
    // Without a target there is nowhere to put the programs, so this is reported like a file that
    // cannot be opened.
    if (library == nullptr)
        return ReadErrorCode::OpenFile;

    juce::FileInputStream stream (file);

    if (! stream.openedOk() || file.isDirectory())
        return ReadErrorCode::OpenFile;

    return readStream (stream);
}

int VoicingEditorLibraryDataImporter::readStream (juce::InputStream& stream)
{
    if (library == nullptr)
        return ReadErrorCode::OpenFile;

    const auto fileLength = stream.getTotalLength();
    Header mainHeader;

    if (mainHeader.read (stream) != Header::ok)
        return ReadErrorCode::InvalidType2;

    if (! hasTag (mainHeader, allDataTag))
        return ReadErrorCode::InvalidType3;

    // The first section is taken to start right after the 32-byte main header, whatever the main
    // header's own size field says.
    juce::int64 position = Header::headerSize;

    // Exactly numSections sections are read. Anything after them is ignored, and a file holding
    // fewer fails when the missing header is read.
    for (int section = 0; section < numSections; ++section)
    {
        stream.setPosition (position);
        Header header;

        if (header.read (stream) != Header::ok)
            return ReadErrorCode::InvalidType1;

        const bool isProgramSection = hasTag (header, programSectionTag);

        // The count decides before the size: a wrong count is reported as such, whatever follows.
        if (isProgramSection && header.count != programCount)
            return ReadErrorCode::InvalidProgramNumber;

        if (! dataFits (position, header.dataSize, fileLength))
            return ReadErrorCode::InvalidType1;

        const auto dataStart = position + Header::headerSize;
        const auto dataEnd = dataStart + header.dataSize;

        if (isProgramSection)
        {
            if (const auto result = readProgramSection (stream, dataStart, dataEnd); result != ReadErrorCode::NoError)
                return result;
        }
        else if (hasTag (header, globalSectionTag))
        {
            if (const auto result = readGlobalSection (stream, dataStart, header.dataSize); result != ReadErrorCode::NoError)
                return result;
        }

        // The next section follows this one's data, measured with the fixed header size: a header
        // at 32 with 500 bytes of data puts the next one at 564.
        position = dataEnd;
    }

    return ReadErrorCode::NoError;
}

int VoicingEditorLibraryDataImporter::readProgramSection (juce::InputStream& stream, juce::int64 sectionStart, juce::int64 sectionEnd)
{
    // One buffer covers everything up to the end of the comment text (1080 + 64 = 1144 bytes), so
    // the program bytes, programmer and comment are all taken from it.
    juce::HeapBlock<juce::uint8> data (commentOffset + commentLength);
    auto position = sectionStart;

    for (int k = 0; k < programCount; ++k)
    {
        stream.setPosition (position);
        Header chunk;

        // The chunk and its program bytes must lie inside the section.
        if (position + Header::headerSize > sectionEnd || chunk.read (stream) != Header::ok)
            return ReadErrorCode::InvalidType5;

        // Both tags share their first eight characters, as the field holds them.
        if (! hasTag (chunk, programChunkTag))
            return ReadErrorCode::InvalidType6;

        if (! dataFits (position, chunk.dataSize, sectionEnd) || chunk.dataSize < programBytesSize)
            return ReadErrorCode::InvalidType5;

        // Read no further than the chunk's own data; texts it does not hold stay empty.
        const auto available = juce::jmin (chunk.dataSize, commentOffset + commentLength);
        // Cleared for every chunk, so that texts lying beyond a shorter chunk's data read as empty
        // instead of keeping the previous program's bytes.
        data.clear (static_cast<size_t> (commentOffset + commentLength));
        stream.setPosition (position + Header::headerSize);

        if (stream.read (data, available) != available)
            return ReadErrorCode::InvalidType5;

        // Chunk k fills program k, so the library must hold at least programCount programs.
        auto& program = library->programs[static_cast<size_t> (k)];
        std::memcpy (program.binary, data, programBytesSize);
        // The hash is recomputed because the binary was just replaced.
        program.updateHash();
        program.information.programmer = latin1Text (data + programmerOffset, programmerLength);
        program.information.comment = latin1Text (data + commentOffset, commentLength);

        // The next chunk starts after this chunk's declared data, so a chunk may carry more than
        // the 1144 bytes read from it.
        position += Header::headerSize + chunk.dataSize;
    }

    return ReadErrorCode::NoError;
}

int VoicingEditorLibraryDataImporter::readGlobalSection (juce::InputStream& stream, juce::int64 sectionStart, juce::int32 dataSize)
{
    // A global block shorter than its 80 bytes is damaged, not padded.
    if (dataSize < globalSize)
        return ReadErrorCode::InvalidType1;

    juce::uint8 data[globalSize];
    stream.setPosition (sectionStart);

    if (stream.read (data, globalSize) != globalSize)
        return ReadErrorCode::InvalidType1;

    auto& favorites = library->favorites;

    // The favourites are consecutive little-endian 16-bit numbers from byte 28 on, bank by bank:
    // bank 0, place 3 is read from 28 + 2 * 3 = 34.
    for (int bank = 0; bank < x40893_data::FavoriteData::numBanks; ++bank)
        for (int place = 0; place < x40893_data::FavoriteData::numPlaces; ++place)
            favorites.programNumbers[bank][place] = static_cast<juce::int32> (
                juce::ByteOrder::littleEndianShort (data + favoritesOffset + 2 * (bank * x40893_data::FavoriteData::numPlaces + place)));

    return ReadErrorCode::NoError;
}

} // namespace x40893_file

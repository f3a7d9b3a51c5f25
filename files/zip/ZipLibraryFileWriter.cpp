/*
 * Writes a library-format archive. Each add call puts its members into the builder at once and
 * keeps a name in one of five lists. write then builds the table of contents from those lists,
 * adds it as the last member, serialises the whole archive in memory and passes the bytes to
 * SafeFileWriter. Program and tuning members are numbered by how many of their kind were added
 * before, so the order of the add calls fixes their names.
 */
#include "files/zip/ZipLibraryFileWriter.h"
#include "files/SafeFileWriter.h"
#include "files/WriteErrorCode.h"

#include "data/ProgramData.h"
#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"

namespace x40893_file
{
juce::MemoryBlock ZipLibraryFileWriter::createXmlData (const juce::XmlElement& element)
{
    const auto text = element.toString (juce::XmlElement::TextFormat());
    // The size comes from getNumBytesAsUTF8, so the stored member ends at the last character and
    // holds no terminating zero.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::String ZipLibraryFileWriter::baseName (const char* prefix, const List& list)
{
    // The number is the list's size before this entry is pushed, padded to three digits: the third
    // program added gets "Prog_002". %03d sets only a minimum width, so a thousandth entry gets
    // four digits.
    return prefix + juce::String::formatted ("%03d", (int) list.size());
}

void ZipLibraryFileWriter::addProgram (const x40893_data::ProgramData& program)
{
    const auto base = baseName ("Prog_", programs);
    // The whole fixed-size binary array is stored as is, whatever part of it the program uses.
    builder.addEntry (base + ".prog_bin", juce::MemoryBlock (program.binary, sizeof (program.binary)));
    builder.addEntry (base + ".prog_info", createXmlData (*program.createInformationXml()));
    // Pushed only after both members exist, so both share this base. The list keeps the base
    // alone, and the table adds the extensions again.
    programs.push_back (std::make_unique<FileInformation> (base));
}

void ZipLibraryFileWriter::addTuneScale (const x40893_data::TuneScaleData& scale)
{
    const auto base = baseName ("TunS_", tuneScales);
    builder.addEntry (base + ".TunS_bin", juce::MemoryBlock (scale.binary, sizeof (scale.binary)));
    builder.addEntry (base + ".TunS_info", createXmlData (*scale.createInformationXml()));
    tuneScales.push_back (std::make_unique<FileInformation> (base));
}

void ZipLibraryFileWriter::addTuneOct (const x40893_data::TuneOctData& octave)
{
    const auto base = baseName ("TunO_", tuneOcts);
    builder.addEntry (base + ".TunO_bin", juce::MemoryBlock (octave.binary, sizeof (octave.binary)));
    builder.addEntry (base + ".TunO_info", createXmlData (*octave.createInformationXml()));
    tuneOcts.push_back (std::make_unique<FileInformation> (base));
}

void ZipLibraryFileWriter::addFavoriteMember (const juce::String& memberName, const juce::XmlElement& element)
{
    builder.addEntry (memberName, createXmlData (element));
    // The name is used as given; nothing here checks it against names already added.
    favorites.push_back (std::make_unique<FileInformation> (memberName));
}

void ZipLibraryFileWriter::addPresetInformationMember (const juce::String& memberName, const juce::XmlElement& element)
{
    builder.addEntry (memberName, createXmlData (element));
    presetInformations.push_back (std::make_unique<FileInformation> (memberName));
}

std::unique_ptr<juce::XmlElement> ZipLibraryFileWriter::createFileInformationXml (bool libraryVariant) const
{
    auto root = std::make_unique<juce::XmlElement> ("VelkMSRezudadid_Data");
    root->createNewChildElement ("Product")->addTextElement ("parvoline qz");

    auto* contents = root->createNewChildElement ("Contents");
    // In the tuning variant the table neither counts nor lists favourites. Favourite members added
    // earlier are still in the builder, though, so they stay in the archive unlisted.
    if (libraryVariant)
        contents->setAttribute ("NumFavoriteData", (int) favorites.size());
    contents->setAttribute ("NumProgramData", (int) programs.size());
    contents->setAttribute ("NumPresetInformation", (int) presetInformations.size());
    contents->setAttribute ("NumTuneScaleData", (int) tuneScales.size());
    contents->setAttribute ("NumTuneOctData", (int) tuneOcts.size());

    auto addNamed = [contents] (const char* tag, const char* childTag, const juce::String& text)
    {
        contents->createNewChildElement (tag)->createNewChildElement (childTag)->addTextElement (text);
    };

    auto addPair = [contents] (const char* tag, const char* binaryTag, const juce::String& base,
                               const char* infoExtension, const char* binaryExtension)
    {
        auto* item = contents->createNewChildElement (tag);
        // Within each item the information member's name comes before the binary's.
        item->createNewChildElement ("Information")->addTextElement (base + infoExtension);
        item->createNewChildElement (binaryTag)->addTextElement (base + binaryExtension);
    };

    if (libraryVariant)
        for (auto& f : favorites)
            addNamed ("FavoriteData", "File", f->name);
    for (auto& p : presetInformations)
        addNamed ("PresetInformation", "File", p->name);
    for (auto& p : programs)
        addPair ("ProgramData", "ProgramBinary", p->name, ".prog_info", ".prog_bin");
    for (auto& s : tuneScales)
        addPair ("TuneScaleData", "TuneScaleBinary", s->name, ".TunS_info", ".TunS_bin");
    for (auto& o : tuneOcts)
        addPair ("TuneOctData", "TuneOctBinary", o->name, ".TunO_info", ".TunO_bin");

    return root;
}

int ZipLibraryFileWriter::write (const juce::File& destination, bool libraryVariant)
{
    // Added here, after every add call, so the table lists each member added so far and is the
    // archive's last member.
    builder.addEntry (fileInformationName, createXmlData (*createFileInformationXml (libraryVariant)));

    juce::MemoryOutputStream archive;
    // When serialising fails, the destination is never touched.
    if (! builder.writeToStream (archive))
        return WriteErrorCode::WriteData;

    return SafeFileWriter::write (destination, archive.getData(), archive.getDataSize());
}

int ZipLibraryFileWriter::writeLibraryFile (const juce::File& destination) { return write (destination, true); }
int ZipLibraryFileWriter::writeTuningFile (const juce::File& destination) { return write (destination, false); }
} // namespace x40893_file

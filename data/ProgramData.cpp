/*
 * Holds one program's 1024 bytes, its texts and the MD5 hex text of the bytes, which every
 * byte-changing method here refreshes through updateHash(). Serialization goes through
 * ProgramDataSerializer. Deserialization reads the section stream itself, taking the bytes from
 * the binary section and the texts from the information section's XML. fallbackProgramData()
 * builds one shared default instance on first use.
 */
#include "data/ProgramData.h"
#include "data/chunks/ProgramDataSerializer.h"
#include "data/chunks/ChunkXml.h"
#include "data/chunks/SerializedSectionDataReader.h"
#include <juce_cryptography/juce_cryptography.h>

namespace x40893_data
{

// Only the first 176 bytes are listed; aggregate initialisation sets the remaining ones to zero.
const juce::uint8 initProgramBinary[1024] =
{
    0x50, 0x52, 0x4F, 0x47, 0x49, 0x6E, 0x69, 0x74, 0x20, 0x50, 0x72, 0x6F, 0x67, 0x72, 0x61, 0x6D,
    0x02, 0x00, 0x00, 0x01, 0x00, 0x04, 0x02, 0x01, 0x00, 0x02, 0x00, 0x00, 0x02, 0x01, 0x00, 0x02,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x03, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xFF, 0x03, 0x1E, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02,
    0x00, 0x01, 0x01, 0xA8, 0x02, 0x00, 0x02, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF,
    0x01, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0x01, 0xFF, 0x01, 0x00, 0x00, 0xFF, 0x01, 0xFF, 0x01, 0x02,
    0x02, 0x16, 0x78, 0x0C, 0x0A, 0x00, 0x04, 0xC8, 0x0C, 0x00, 0x00, 0x0C, 0x32, 0x01, 0x01, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x66, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x0D, 0xFF, 0x01, 0xFF, 0x01, 0x00, 0x50, 0x52, 0x45, 0x44,
    0x53, 0x45, 0x51, 0x44, 0xB0, 0x04, 0x10, 0x00, 0x4B, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00
    // bytes 176 to 1023 are zero
};

ProgramData::ProgramData()
{
    resetToInitProgram();
}

juce::String ProgramData::getProgramName() const
{
    juce::String name;
    for (int i = 0; i < nameLength; ++i)
    {
        const auto c = binary[nameOffset + i];
        // Trailing spaces are kept: a name stored as "Bass" plus eight spaces reads back with all
        // twelve characters.
        if (c == 0 || c >= 0x80)
            break;
        name += juce::String::charToString ((juce::juce_wchar) c);
    }
    return name;
}

void ProgramData::setProgramName (const juce::String& name)
{
    // "%-12.12s" on the name's bytes: cut after 12, padded with spaces, no terminator.
    const char* bytes = name.toRawUTF8();
    // The limit counts UTF-8 bytes, not characters. "Lead Synth Pad" (14 bytes) is stored as "Lead
    // Synth P", and "Bass" is stored as "Bass" followed by eight spaces.
    const auto numBytes = (int) name.getNumBytesAsUTF8();

    for (int i = 0; i < nameLength; ++i)
        binary[nameOffset + i] = i < numBytes ? (juce::uint8) bytes[i] : (juce::uint8) ' ';

    updateHash();
}

void ProgramData::resetToInitProgram()
{
    std::memcpy (binary, initProgramBinary, sizeof (binary));
    updateHash();
}

void ProgramData::updateHash()
{
    hash = juce::MD5 (binary, sizeof (binary)).toHexString();
}

std::unique_ptr<juce::XmlElement> ProgramData::createInformationXml() const
{
    return data::createInformationXml (informationRootTag, information.programmer, information.comment);
}

bool ProgramData::restoreInformationFromXml (const juce::XmlElement& element)
{
    // The root tag is compared ignoring case; any other root leaves both texts unchanged.
    if (! element.getTagName().equalsIgnoreCase (informationRootTag))
        return false;

    data::readInformationTexts (element, information.programmer, information.comment);
    return true;
}

data::SerializedData ProgramData::serialize() const
{
    data::SerializedData result;
    ProgramDataSerializer (this).serialize (result);
    return result;
}

bool ProgramData::deserialize (const data::SerializedData& source)
{
    data::SerializedSectionDataReader reader (source);

    // If the stream cannot be read or has another main tag, the bytes and texts stay as they were
    // and only the hash is recomputed.
    if (! reader.read() || reader.getMainTag() != mainTag)
    {
        updateHash();
        return false;
    }

    // Starting from the initial program means a stream with no binary section yields the initial
    // bytes.
    resetToInitProgram();

    for (const auto& section : reader.getSections())
    {
        if (section.tag == binaryTag)
        {
            // A short section is zero-filled, not topped up from the initial program.
            const auto n = juce::jmin ((size_t) binarySize, section.data.getSize());
            std::memset (binary, 0, sizeof (binary));
            // n is at most 1024, so a longer section is cut off, and an empty one leaves all
            // zeros.
            if (n > 0)
                std::memcpy (binary, section.data.getData(), n);
            updateHash();
        }
        else if (section.tag == informationTag)
        {
            auto xml = data::parseSectionXml (section.data);
            // An information section that does not parse, or whose root has another tag, ends the
            // read with false and keeps the bytes already taken in.
            if (xml == nullptr || ! restoreInformationFromXml (*xml))
            {
                updateHash();
                return false;
            }
        }
    }

    updateHash();
    return true;
}

bool ProgramData::operator== (const ProgramData& other) const
{
    // The hash is compared too, so two programs with equal bytes still differ if one of them
    // missed an updateHash().
    return std::memcmp (binary, other.binary, sizeof (binary)) == 0
        && information == other.information
        && hash == other.hash;
}

const ProgramData& fallbackProgramData()
{
    // Built on the first call and shared afterwards; its constructor fills it with the initial
    // program.
    static const ProgramData fallback;
    return fallback;
}

} // namespace x40893_data

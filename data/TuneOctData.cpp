/*
 * Keeps one user octave: its note bytes, the librarian's texts and the MD5 hex text of the bytes,
 * which every byte-changing method here refreshes. Notes are read and written through TuningNote
 * at a fixed stride, and out-of-range indexes are ignored. Serialization goes to
 * TuneOctDataSerializer. Deserialization reads the section stream itself, taking the first notes
 * section and then at most one information section whose XML root has one of four accepted names.
 */
#include "data/TuneOctData.h"
#include "data/TuneOctDataSerializer.h"
#include "data/ChunkXml.h"
#include "data/SerializedDataHeader.h"
#include "data/SerializedSectionDataReader.h"
#include <juce_cryptography/juce_cryptography.h>

namespace x40893_data
{

namespace
{
    // Note i gets the value i in its first byte, at offset i * TuningNote::numBytes, and every
    // other byte stays zero.
    constexpr std::array<juce::uint8, TuneOctData::binarySize> makeEqualTemperament()
    {
        std::array<juce::uint8, TuneOctData::binarySize> bytes {};
        for (int i = 0; i < TuneOctData::numNotes; ++i)
            bytes[(size_t) (i * TuningNote::numBytes)] = (juce::uint8) i;
        return bytes;
    }

    const char* const acceptedRoots[] = { "parvolineqz_TuneOctInformation",
                                          "parvoline_TuneOctInformation",
                                          "solvarine_TuneOctInformation",
                                          "ostinave_TuneOctInformation" };
}

const std::array<juce::uint8, 36> defaultTuneOctBinary = makeEqualTemperament();

TuneOctData::TuneOctData()
{
    resetToDefault();
}

TuningNote TuneOctData::getNote (int index) const noexcept
{
    // Any index outside 0 to numNotes - 1, negative ones included, gives a default-constructed
    // note.
    if (! juce::isPositiveAndBelow (index, numNotes))
        return {};
    return TuningNote::read (binary + index * TuningNote::numBytes);
}

void TuneOctData::setNote (int index, TuningNote value)
{
    // A bad index changes nothing and leaves the hash as it was.
    if (! juce::isPositiveAndBelow (index, numNotes))
        return;
    value.write (binary + index * TuningNote::numBytes);
    updateHash();
}

void TuneOctData::resetToDefault()
{
    std::memcpy (binary, defaultTuneOctBinary.data(), sizeof (binary));
    updateHash();
}

void TuneOctData::updateHash()
{
    hash = juce::MD5 (binary, sizeof (binary)).toHexString();
}

std::unique_ptr<juce::XmlElement> TuneOctData::createInformationXml() const
{
    auto root = std::make_unique<juce::XmlElement> (informationRootTag);
    root->createNewChildElement ("Programmer")->addTextElement (information.programmer);
    root->createNewChildElement ("Comment")->addTextElement (information.comment);
    return root;
}

bool TuneOctData::restoreInformationFromXml (const juce::XmlElement& element)
{
    // The root may carry any of the four names, compared ignoring case; a different root leaves
    // the texts unchanged.
    const auto accepted = std::any_of (std::begin (acceptedRoots), std::end (acceptedRoots),
                                       [&] (const char* root) { return element.getTagName().equalsIgnoreCase (root); });
    if (! accepted)
        return false;

    // A missing child keeps its current text, so a root with neither child still returns true and
    // changes nothing.
    if (auto* programmer = data::findChildIgnoringCase (element, "Programmer"))
        information.programmer = programmer->getAllSubText();

    if (auto* comment = data::findChildIgnoringCase (element, "Comment"))
        information.comment = comment->getAllSubText();

    return true;
}

data::SerializedData TuneOctData::serialize() const
{
    data::SerializedData result;
    TuneOctDataSerializer (this).serialize (result);
    return result;
}

bool TuneOctData::deserialize (const data::SerializedData& source)
{
    data::SerializedSectionDataReader reader (source);
    // If the stream cannot be read or has another main tag, the call returns false with the notes,
    // texts and hash untouched.
    if (! reader.read() || reader.getMainTag() != mainTag)
        return false;

    // Resetting first means a stream without a notes section yields the default notes; the texts
    // are not reset.
    resetToDefault();

    // Both sections come back under the stored 8-character prefix of their names.
    const auto storedBinaryTag = juce::String (binaryTag).substring (0, data::SerializedDataHeader::tagLength);
    const auto storedInformationTag = juce::String (informationTag).substring (0, data::SerializedDataHeader::tagLength);
    // The flags accept only the first notes section and the first information section after it. An
    // information section that comes before any notes is skipped, and so is every repeat.
    bool haveNotes = false, haveInformation = false;

    for (const auto& section : reader.getSections())
    {
        if (! haveNotes && section.tag == storedBinaryTag)
        {
            haveNotes = true;
            // A section longer than binarySize is cut to it, and a shorter one leaves the
            // remaining bytes zero.
            const auto n = juce::jmin ((size_t) binarySize, section.data.getSize());
            std::memset (binary, 0, sizeof (binary));
            if (n > 0)
                std::memcpy (binary, section.data.getData(), n);
            updateHash();
        }
        else if (haveNotes && ! haveInformation && section.tag == storedInformationTag)
        {
            haveInformation = true;
            auto xml = data::parseSectionXml (section.data);
            // A failure here returns false, but the new notes stay loaded and already hashed.
            if (xml == nullptr || ! restoreInformationFromXml (*xml))
                return false;
        }
    }

    updateHash();
    return true;
}

bool TuneOctData::operator== (const TuneOctData& other) const
{
    // The hash takes part too, so equal notes still compare unequal if one hash was not refreshed.
    return std::memcmp (binary, other.binary, sizeof (binary)) == 0
        && information == other.information
        && hash == other.hash;
}

} // namespace x40893_data

/*
 * Defines what user scales and user octaves share: indexed note access, default notes, the MD5
 * text of the note bytes, the information XML and the chunk round trip. Every path that changes
 * note bytes ends in updateHash(), except copyNotesFrom, which copies the bytes and the hash
 * together. serialize() passes the work to the Traits serializer, while deserialize() reads the
 * sections itself. Both kinds are instantiated at the end, so the template bodies can stay in this
 * file.
 */
#include "data/tuning/TuningData.h"
#include "data/chunks/ChunkXml.h"
#include "data/chunks/SerializedDataHeader.h"
#include "data/chunks/SerializedSectionDataReader.h"
#include "data/tuning/TuneOctData.h"
#include "data/chunks/TuneOctDataSerializer.h"
#include "data/tuning/TuneScaleData.h"
#include "data/chunks/TuneScaleDataSerializer.h"
#include <juce_cryptography/juce_cryptography.h>
#include <algorithm>
#include <cstring>

namespace x40893_data
{

template <typename Derived, typename Traits>
TuningData<Derived, Traits>::TuningData()
{
    resetToDefault();
}

template <typename Derived, typename Traits>
TuningNote TuningData<Derived, Traits>::getNote (int index) const noexcept
{
    // An index outside 0 to numNotes-1 returns a default entry [0, 0, 0] instead of reading past
    // the bytes.
    if (! juce::isPositiveAndBelow (index, numNotes))
        return {};
    return TuningNote::read (binary + index * TuningNote::numBytes);
}

template <typename Derived, typename Traits>
void TuningData<Derived, Traits>::setNote (int index, TuningNote value)
{
    // An out-of-range index is ignored, and the bytes and hash stay as they were.
    if (! juce::isPositiveAndBelow (index, numNotes))
        return;
    value.write (binary + index * TuningNote::numBytes);
    updateHash();
}

template <typename Derived, typename Traits>
void TuningData<Derived, Traits>::resetToDefault()
{
    const auto& defaults = Traits::defaultBinary();
    // The default array is exactly the note bytes (36 or 384), so the copy cannot overrun or leave
    // old bytes behind.
    static_assert (sizeof (defaults) == sizeof (binary), "default notes must fill the note bytes");
    std::memcpy (binary, defaults.data(), sizeof (binary));
    updateHash();
}

template <typename Derived, typename Traits>
void TuningData<Derived, Traits>::updateHash()
{
    // operator== compares this text, so the bytes and the hash must always be kept in step.
    hash = juce::MD5 (binary, sizeof (binary)).toHexString();
}

template <typename Derived, typename Traits>
void TuningData<Derived, Traits>::copyNotesFrom (const TuningData& other) noexcept
{
    std::memcpy (binary, other.binary, sizeof (binary));
    hash = other.hash;
}

template <typename Derived, typename Traits>
std::unique_ptr<juce::XmlElement> TuningData<Derived, Traits>::createInformationXml() const
{
    return data::createInformationXml (informationRootTag, information.programmer, information.comment);
}

template <typename Derived, typename Traits>
bool TuningData<Derived, Traits>::restoreInformationFromXml (const juce::XmlElement& element)
{
    // The tag may be any listed root name, compared case-insensitively.
    const auto accepted = std::any_of (std::begin (Traits::acceptedInformationRoots),
                                       std::end (Traits::acceptedInformationRoots),
                                       [&] (const char* root) { return element.getTagName().equalsIgnoreCase (root); });
    if (! accepted)
        return false;

    data::readInformationTexts (element, information.programmer, information.comment);
    return true;
}

template <typename Derived, typename Traits>
data::SerializedData TuningData<Derived, Traits>::serialize() const
{
    data::SerializedData result;
    // The serializer receives the derived object, so it can see the kind-specific type.
    typename Traits::Serializer (static_cast<const Derived*> (this)).serialize (result);
    return result;
}

template <typename Derived, typename Traits>
bool TuningData<Derived, Traits>::deserialize (const data::SerializedData& source)
{
    data::SerializedSectionDataReader reader (source);
    // A chunk that cannot be read, or that has another main tag, is refused before anything
    // changes.
    if (! reader.read() || reader.getMainTag() != mainTag)
        return false;

    // The texts are not cleared, so a chunk with no information section keeps the current ones.
    resetToDefault();

    // Both sections come back under the stored 8-character prefix of their names.
    const auto storedBinaryTag = juce::String (binaryTag).substring (0, data::SerializedDataHeader::tagLength);
    const auto storedInformationTag = juce::String (informationTag).substring (0, data::SerializedDataHeader::tagLength);
    // Cut to 8 characters, "slvnTunSD" and "slvnTunSI" both become "slvnTunS", so these flags tell
    // the sections apart by order: the first match gives the notes, the next gives the
    // information, and later matches are skipped.
    bool haveNotes = false, haveInformation = false;

    for (const auto& section : reader.getSections())
    {
        if (! haveNotes && section.tag == storedBinaryTag)
        {
            haveNotes = true;
            // A short section fills only its leading bytes and the rest stay zero, not equal
            // tempered. For example, 30 bytes for an octave (36) leave entries 10 and 11 as [0, 0,
            // 0]. A longer section is cut to binarySize.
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
            // XML that cannot be parsed, or an unknown root, refuses the chunk, yet the notes read
            // above are already in place.
            if (xml == nullptr || ! restoreInformationFromXml (*xml))
                return false;
        }
    }

    updateHash();
    return true;
}

template <typename Derived, typename Traits>
bool TuningData<Derived, Traits>::operator== (const Derived& other) const
{
    // Equality needs the same bytes, texts and hash text, so a hash left stale after a raw byte
    // write makes otherwise equal objects differ.
    return std::memcmp (binary, other.binary, sizeof (binary)) == 0
        && information == other.information
        && hash == other.hash;
}

// The two kinds of tuning are the only ones.
template class TuningData<TuneScaleData, TuneScaleTraits>;
template class TuningData<TuneOctData, TuneOctTraits>;

} // namespace x40893_data

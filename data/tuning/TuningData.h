#pragma once

#include "data/Data.h"
#include "data/chunks/SerializableData.h"
#include "data/tuning/TuningNote.h"
#include <juce_core/juce_core.h>
#include <juce_cryptography/juce_cryptography.h>
#include <array>
#include <memory>

namespace x40893_data
{

// Equal temperament: entry n is [n, 0, 0].
template <int numNotes>
constexpr std::array<juce::uint8, (size_t) numNotes * TuningNote::numBytes> equalTemperamentNotes()
{
    std::array<juce::uint8, (size_t) numNotes * TuningNote::numBytes> bytes {};
    for (int i = 0; i < numNotes; ++i)
        bytes[(size_t) (i * TuningNote::numBytes)] = (juce::uint8) i;
    return bytes;
}

// What a user scale and a user octave share: a pitch for each note, the texts kept beside them
// and the MD5 text of the note bytes. Whoever changes the bytes calls updateHash(), unless bytes
// and hash are copied together (copyNotesFrom).
//
// Traits name the note count, the chunk tags, the information document's root names (the
// written one and those accepted on reading), the default notes and the serializer. The member
// functions are defined and instantiated for both kinds in TuningData.cpp.
template <typename Derived, typename Traits>
class TuningData : public data::Data,
                   public data::SerializableData
{
public:
    using Information = typename Traits::Information;

    static constexpr int numNotes = Traits::numNotes;
    static constexpr int binarySize = numNotes * TuningNote::numBytes;

    static constexpr const char* mainTag = Traits::mainTag;
    static constexpr const char* binaryTag = Traits::binaryTag;
    static constexpr const char* informationTag = Traits::informationTag;
    static constexpr const char* informationRootTag = Traits::informationRootTag;

    TuningData();
    TuningData (const TuningData&) = default;
    TuningData& operator= (const TuningData&) = default;
    ~TuningData() override = default;

    TuningNote getNote (int index) const noexcept;
    void setNote (int index, TuningNote value);   // refreshes the hash

    // Equal temperament, hash refreshed; the texts stay.
    void resetToDefault();

    void updateHash();

    // Notes and MD5 text from another object; the texts stay.
    void copyNotesFrom (const TuningData& other) noexcept;

    std::unique_ptr<juce::XmlElement> createInformationXml() const;
    bool restoreInformationFromXml (const juce::XmlElement& element);

    data::SerializedData serialize() const override;
    bool deserialize (const data::SerializedData& source) override;

    bool operator== (const Derived& other) const;
    bool operator!= (const Derived& other) const { return ! operator== (other); }

    juce::uint8 binary[binarySize];
    Information information;
    juce::String hash;
};

} // namespace x40893_data

#pragma once

#include "data/Data.h"
#include "data/SerializableData.h"
#include "data/TuneOctInformation.h"
#include "data/TuningNote.h"
#include <juce_cryptography/juce_cryptography.h>
#include <array>

namespace x40893_data
{

// Equal temperament: entry k is [k, 0, 0] for k = 0..11.
extern const std::array<juce::uint8, 36> defaultTuneOctBinary;

// One user octave: a pitch for each of the 12 keys of one octave, the texts kept beside
// it and the MD5 text of the note bytes. Whoever changes the bytes calls updateHash(), unless bytes and
// hash are copied together from another object.
class TuneOctData : public data::Data,
                    public data::SerializableData
{
public:
    static constexpr int numNotes = 12;
    static constexpr int binarySize = numNotes * TuningNote::numBytes;

    static constexpr const char* mainTag = "slvnTunO";
    // Both section names are longer than a tag and are stored as the main tag's 8
    // characters; the notes come first, the information second.
    static constexpr const char* binaryTag = "slvnTunOD";
    static constexpr const char* informationTag = "slvnTunOI";
    static constexpr const char* informationRootTag = "parvolineqz_TuneOctInformation";

    TuneOctData();
    TuneOctData (const TuneOctData&) = default;
    TuneOctData& operator= (const TuneOctData&) = default;
    ~TuneOctData() override = default;

    TuningNote getNote (int index) const noexcept;
    void setNote (int index, TuningNote value);   // refreshes the hash

    // Equal temperament, hash refreshed; the texts stay.
    void resetToDefault();

    void updateHash();

    std::unique_ptr<juce::XmlElement> createInformationXml() const;
    bool restoreInformationFromXml (const juce::XmlElement& element);

    data::SerializedData serialize() const override;
    bool deserialize (const data::SerializedData& source) override;

    bool operator== (const TuneOctData& other) const;
    bool operator!= (const TuneOctData& other) const { return ! operator== (other); }

    juce::uint8 binary[binarySize];
    TuneOctInformation information;
    juce::String hash;
};

} // namespace x40893_data

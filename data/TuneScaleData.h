#pragma once

#include "data/Data.h"
#include "data/SerializableData.h"
#include "data/TuneScaleInformation.h"
#include "data/TuningNote.h"
#include <juce_cryptography/juce_cryptography.h>
#include <array>

namespace x40893_data
{

// Equal temperament: entry n is [n, 0, 0] for n = 0..127.
extern const std::array<juce::uint8, 384> defaultTuneScaleBinary;

// One user scale: a pitch for each of the 128 MIDI notes, the texts kept beside it and the
// MD5 text of the note bytes. Whoever changes the bytes calls updateHash(), unless bytes and
// hash are copied together from another object.
class TuneScaleData : public data::Data,
                      public data::SerializableData
{
public:
    static constexpr int numNotes = 128;
    static constexpr int binarySize = numNotes * TuningNote::numBytes;

    static constexpr const char* mainTag = "slvnTunS";
    // Both section names are longer than a tag and are stored as the main tag's 8
    // characters; the notes come first, the information second.
    static constexpr const char* binaryTag = "slvnTunSD";
    static constexpr const char* informationTag = "slvnTunSI";
    static constexpr const char* informationRootTag = "parvolineqz_TuneScaleInformation";

    TuneScaleData();
    TuneScaleData (const TuneScaleData&) = default;
    TuneScaleData& operator= (const TuneScaleData&) = default;
    ~TuneScaleData() override = default;

    TuningNote getNote (int index) const noexcept;
    void setNote (int index, TuningNote value);   // refreshes the hash

    // Equal temperament, hash refreshed; the texts stay.
    void resetToDefault();

    void updateHash();

    std::unique_ptr<juce::XmlElement> createInformationXml() const;
    bool restoreInformationFromXml (const juce::XmlElement& element);

    data::SerializedData serialize() const override;
    bool deserialize (const data::SerializedData& source) override;

    bool operator== (const TuneScaleData& other) const;
    bool operator!= (const TuneScaleData& other) const { return ! operator== (other); }

    juce::uint8 binary[binarySize];
    TuneScaleInformation information;
    juce::String hash;
};

} // namespace x40893_data

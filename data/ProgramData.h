#pragma once

#include "data/Data.h"
#include "data/chunks/SerializableData.h"
#include "data/ProgramInformation.h"
#include <juce_cryptography/juce_cryptography.h>

namespace x40893_data
{

// The instrument's initial program, "Init Program".
extern const juce::uint8 initProgramBinary[1024];

// One program: the instrument's 1024 bytes, the librarian's texts and the MD5 text of the
// bytes. Whoever changes the bytes calls updateHash(); copies carry all four parts.
class ProgramData : public data::Data,
                    public data::SerializableData
{
public:
    static constexpr int binarySize = 1024;
    static constexpr int nameOffset = 4;
    static constexpr int nameLength = 12;
    static constexpr int tuningOffset = 122;

    static constexpr const char* mainTag = "pvqzProg";
    static constexpr const char* binaryTag = "pvqzPrgD";
    static constexpr const char* informationTag = "pvqzPrgI";
    static constexpr const char* informationRootTag = "qz_ProgramInformation";

    ProgramData();
    ProgramData (const ProgramData&) = default;
    ProgramData& operator= (const ProgramData&) = default;
    ~ProgramData() override = default;

    // Bytes 4 to 15 up to the first zero byte or byte of 0x80 and above.
    juce::String getProgramName() const;

    // Stores the name's bytes cut or space-padded to 12 (no terminator) and refreshes the hash.
    void setProgramName (const juce::String& name);

    // Sets the bytes to the initial program and refreshes the hash; the texts stay.
    void resetToInitProgram();

    void updateHash();

    std::unique_ptr<juce::XmlElement> createInformationXml() const;
    bool restoreInformationFromXml (const juce::XmlElement& element);

    data::SerializedData serialize() const override;
    bool deserialize (const data::SerializedData& source) override;

    bool operator== (const ProgramData& other) const;
    bool operator!= (const ProgramData& other) const { return ! operator== (other); }

    juce::uint8 binary[binarySize];
    ProgramInformation information;
    juce::String hash;
};

// The program shown when nothing is current: the initial program with empty texts.
const ProgramData& fallbackProgramData();

} // namespace x40893_data

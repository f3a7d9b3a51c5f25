#pragma once

#include "files/FileWriter.h"

namespace x40893_data
{
class PresetData;
class PresetInformation;
}

namespace x40893_file
{
// Writes a preset file: "PresetInformation.xml" and all 500 programs.
class PresetFileWriter : public file::FileWriter
{
public:
    explicit PresetFileWriter (const x40893_data::PresetData* target) : target (target) {}

    // A WriteErrorCode; a previous file at the path survives any failure.
    int write (const juce::File& file) override;

    // The "qz_Preset" element: eight children, each with one text child even when empty.
    static std::unique_ptr<juce::XmlElement> createPresetInformationXml (const x40893_data::PresetInformation& info);

private:
    const x40893_data::PresetData* target;
};
} // namespace x40893_file

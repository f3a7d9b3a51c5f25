#pragma once

#include "files/MemoryBasedZipUncompressor.h"

#include "data/FavoriteData.h"
#include "data/PresetInformation.h"
#include "data/ProgramData.h"
#include "data/TuneOctData.h"
#include "data/TuneScaleData.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace x40893_file
{
// Reads any library-format archive into five lists of parsed members, validating it step by
// step. Never touches the model: the file readers take what their kind needs from the lists.
class ZipLibraryFileReader
{
public:
    class FavoriteFileInformation
    {
    public:
        virtual ~FavoriteFileInformation() = default;
        juce::String fileName;
        x40893_data::FavoriteData favorites;
    };

    class ProgramFileInformation
    {
    public:
        virtual ~ProgramFileInformation() = default;
        juce::String informationFileName, binaryFileName;
        x40893_data::ProgramData program;
    };

    class PresetInformationFileInformation
    {
    public:
        virtual ~PresetInformationFileInformation() = default;
        juce::String fileName;
        x40893_data::PresetInformation information;
    };

    class TuneScaleFileInformation
    {
    public:
        virtual ~TuneScaleFileInformation() = default;
        juce::String informationFileName, binaryFileName;
        x40893_data::TuneScaleData tuneScale;
    };

    class TuneOctFileInformation
    {
    public:
        virtual ~TuneOctFileInformation() = default;
        juce::String informationFileName, binaryFileName;
        x40893_data::TuneOctData tuneOct;
    };

    explicit ZipLibraryFileReader (const juce::File& archive);
    virtual ~ZipLibraryFileReader() = default;

    // Inflates the archive and checks it; a ReadErrorCode (the first problem found).
    int parse();

    std::vector<std::unique_ptr<FavoriteFileInformation>> favoriteList;
    std::vector<std::unique_ptr<ProgramFileInformation>> programList;
    std::vector<std::unique_ptr<PresetInformationFileInformation>> presetInformationList;
    std::vector<std::unique_ptr<TuneScaleFileInformation>> tuneScaleList;
    std::vector<std::unique_ptr<TuneOctFileInformation>> tuneOctList;

    // A member's bytes as text: UTF-8 up to the first zero byte, or byte by byte as Latin-1
    // when they are not valid UTF-8.
    static juce::String decodeText (const juce::MemoryBlock& bytes);

    // The first child element with this tag, compared without regard to case.
    static const juce::XmlElement* findChild (const juce::XmlElement& parent, const juce::String& tag);

private:
    const juce::MemoryBlock* findMember (const juce::String& name) const;
    std::unique_ptr<juce::XmlElement> parseMember (const juce::MemoryBlock& bytes) const;

    int loadFavorites();
    int loadPresetInformation();
    int loadPrograms();
    int loadTuneScales();
    int loadTuneOcts();

    MemoryBasedZipUncompressor zip;

    JUCE_DECLARE_NON_COPYABLE (ZipLibraryFileReader)
};
} // namespace x40893_file

/*
 * Parses a preset archive, resets the target's programs and information, then copies in the
 * archive's first information record and its programs in order. A parse failure returns before
 * anything is reset. An archive without an information record returns an error after the reset has
 * been done.
 */
#include "files/presets/PresetFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/zip/ZipLibraryFileReader.h"

#include "data/PresetData.h"

namespace x40893_file
{
int PresetFileReader::read (const juce::File& file)
{
    ZipLibraryFileReader reader (file);
    if (const int code = reader.parse(); code != ReadErrorCode::NoError)
        return code;

    // Programs the file does not carry are initial programs.
    for (auto& program : target->programs)
        program.resetToInitProgram();
    target->information = x40893_data::PresetInformation();
    target->information.Version = 0;
    target->information.NumOfProg = 500;

    if (reader.presetInformationList.empty())
        return ReadErrorCode::PresetInformationMissing;

    target->information = reader.presetInformationList.front()->information;

    // Programs beyond the target's count are dropped, and a file with fewer leaves the rest as
    // initial programs.
    for (size_t i = 0; i < reader.programList.size() && i < target->programs.size(); ++i)
    {
        target->programs[i] = reader.programList[i]->program;
        target->programs[i].updateHash();
    }

    return ReadErrorCode::NoError;
}
} // namespace x40893_file

// The installed-preset catalogue ("PresetFileInformation.xml"), read by a new manager from the
// preferences folder of this process. Every installed copy it lists must lie inside the preset
// folder. Inputs whose last byte is odd also install a preset into that catalogue, which must
// then list the preset.
#include "FuzzSupport.h"

#include "data/PresetData.h"
#include "files/presets/PresetFileManager.h"
#include "files/presets/PresetFileWriter.h"
#include "files/zip/ZipLibraryFileWriter.h"

#include <cstdlib>

namespace
{
// A preset with one program: installing it reads and copies it, so it is kept small.
juce::File presetFile()
{
    static const juce::File file = []
    {
        x40893_data::PresetInformation information;
        information.DataID = "fuzz-preset";
        information.Name = "Fuzz";
        x40893_file::ZipLibraryFileWriter writer;
        writer.addPresetInformationMember (x40893_file::ZipLibraryFileWriter::presetInformationName,
                                           *x40893_file::PresetFileWriter::createPresetInformationXml (information));
        writer.addProgram (x40893_data::ProgramData());
        auto f = fuzz::scratchFolder().getChildFile ("preset.pvlnqzpreset");
        writer.writeLibraryFile (f);
        return f;
    }();
    return file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const bool configured = []
    {
        ::setenv ("XDG_CONFIG_HOME", fuzz::scratchFolder().getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        return true;
    }();
    (void) configured;

    const auto folder = x40893_file::PresetFileManager::getPresetDataFolder();
    folder.deleteRecursively();
    const auto catalogueFile = x40893_file::PresetFileManager::getCatalogueFile();
    catalogueFile.replaceWithData (data, size);

    x40893_file::PresetFileManager manager;
    QZ_FUZZ_EXPECT (manager.catalogue != nullptr);

    for (auto& file : manager.getInstalledPresetFiles())
        QZ_FUZZ_EXPECT (file.getParentDirectory() == folder);

    if (size > 0 && (data[size - 1] & 1) != 0 && manager.installPresetFile (presetFile()))
    {
        bool listed = false;
        for (auto& file : manager.getInstalledPresetFiles())
        {
            QZ_FUZZ_EXPECT (file.getParentDirectory() == folder);
            listed = listed || file.existsAsFile();
        }
        QZ_FUZZ_EXPECT (listed);
    }
    return 0;
}

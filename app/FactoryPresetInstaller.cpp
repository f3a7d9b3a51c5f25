#include "app/FactoryPresetInstaller.h"

#include "files/presets/PresetFileManager.h"
#include "platform/PreferencesFolder.h"
#include "platform/PrivateTemporaryFile.h"

#if QZ_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

namespace x40893_application
{
bool installFactoryPresetsIfNoneInstalled()
{
   #if QZ_HAS_BINARY_DATA
    int size = 0;
    if (const char* archive = BinaryData::getNamedResource ("FactoryPresets_pvlnqzpreset", size); archive != nullptr && size > 0)
        return installFactoryPresetsIfNoneInstalled (archive, (size_t) size);
   #endif
    return false;
}

bool installFactoryPresetsIfNoneInstalled (const void* archive, size_t numBytes)
{
    auto* manager = Singleton<x40893_file::PresetFileManager>::getInstance();

    // Once the catalogue lists a preset, nothing is installed again.
    if (manager->catalogue != nullptr && manager->catalogue->getNumChildElements() > 0)
        return false;

    // The user's own folder and a name nobody else can have chosen: another user's file or a
    // link in a shared folder can neither be overwritten nor block the install.
    platform::PrivateTemporaryFile temporary (platform::getPreferencesFolder(), "TempPresetData", ".pvqzpreset");
    if (! temporary.isValid() || ! temporary.write (archive, numBytes))
        return false;

    return manager->installPresetFile (temporary.getFile());
}
} // namespace x40893_application

/*
 * Looks for a resource first as a file beside the executable or in its Resources folder, then in
 * the embedded data. In each place the language-specific name is tried before the plain one.
 */
#include "platform/ResourceLocator.h"

#include "platform/SystemLocale.h"

#if QZ_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

namespace platform
{
namespace
{
juce::StringArray candidateNames (const juce::String& name, const juce::String& type, const juce::String& separator)
{
    juce::StringArray names;
    // With name "help", type "txt", language "de" and separator ".", this gives "help.de.txt" and
    // then "help.txt". An empty language gives only the plain name.
    const auto language = getSystemLanguageCode();
    if (language.isNotEmpty())
        names.add (name + separator + language + separator + type);
    names.add (name + separator + type);
    return names;
}

bool readEmbedded (const juce::String& name, const juce::String& type, juce::MemoryBlock& destination)
{
   #if QZ_HAS_BINARY_DATA
    for (const auto& resourceName : candidateNames (name, type, "_"))
    {
        int size = 0;
        if (const char* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size); data != nullptr)
        {
            // Replaces whatever the destination held with the embedded bytes.
            destination.replaceAll (data, (size_t) size);
            return true;
        }
    }
   #else
    juce::ignoreUnused (name, type, destination);
   #endif
    return false;
}
} // namespace

bool loadApplicationResource (const juce::String& name, const juce::String& type, juce::MemoryBlock& destination)
{
    const auto executableFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();

    for (const auto& folder : { executableFolder, executableFolder.getChildFile ("Resources") })
        for (const auto& fileName : candidateNames (name, type, "."))
        {
            const auto file = folder.getChildFile (fileName);
            // A folder with that name is skipped, and a file that fails to load moves on to the
            // next candidate.
            if (file.existsAsFile() && file.loadFileAsData (destination))
                return true;
        }

    // The embedded copy is used only when no file was found.
    return readEmbedded (name, type, destination);
}
} // namespace platform

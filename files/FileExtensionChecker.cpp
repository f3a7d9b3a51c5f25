/*
 * Builds a save target by replacing a file name's last extension with one fixed extension.
 */
#include "files/FileExtensionChecker.h"

namespace file
{
FileExtensionChecker::FileExtensionChecker (const juce::String& ext)
    : extension (ext.startsWithChar ('.') ? ext : "." + ext)
{
}

juce::File FileExtensionChecker::check (const juce::File& file) const
{
    const auto name = file.getFileName();
    // Example: "mix.v2.txt" becomes "mix.v2" plus the extension. For ".cfg" the dot sits at 0, so
    // the whole name stays as the stem.
    const int dot = name.lastIndexOfChar ('.');
    const auto stem = dot > 0 ? name.substring (0, dot) : name;
    return file.getParentDirectory().getChildFile (stem + extension);
}
} // namespace file

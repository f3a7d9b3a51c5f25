/*
 * Builds each picture of the tuning page from the embedded resources, looking it up by its file
 * name with the dot turned into an underscore. When no valid resource comes back, a transparent
 * image of the picture's stated size is returned instead. The per-pitch-class pictures add a
 * two-digit pitch class to the name.
 */
#include "tuning_ui/TuningArt.h"

#include "ui/desktop/ResourceImage.h"

namespace tuning_art
{
namespace
{
// An embedded picture by its file name ("Name.png"), or a transparent one of the given size.
juce::Image fromResources (const juce::String& fileName, int width, int height)
{
    // For example "OctaveKey.png" is looked up as "OctaveKey_png".
    auto image = ui::loadResourceImage (fileName.replaceCharacter ('.', '_').toRawUTF8());
    return image.isValid() ? image : transparent (width, height);
}

juce::String twoDigits (int pitchClass)
{
    // Clamped to 0..11 and padded to two characters: 3 gives "03", 14 gives "11", -1 gives "00".
    return juce::String (juce::jlimit (0, 11, pitchClass)).paddedLeft ('0', 2);
}
} // namespace

juce::Image keyboardPicture()               { return fromResources ("TuningKeyboard.png", 1090, 696); }
juce::Image buttonNormal()                  { return fromResources ("HeaderButtonNormal.png", 160, 48); }
juce::Image buttonPressed()                 { return fromResources ("HeaderButtonPressed.png", 160, 48); }
juce::Image octaveKey (bool topOctave)      { return fromResources (topOctave ? "OctaveKeyTop.png" : "OctaveKey.png", 42, 16); }
juce::Image octaveKeyMark (int pitchClass)  { return fromResources ("OctaveKeyMark" + twoDigits (pitchClass) + ".png", 84, 32); }
juce::Image topOctaveKeyMark()              { return fromResources ("OctaveKeyMarkTop.png", 60, 32); }
juce::Image keyGuide (int pitchClass)       { return fromResources ("TuningKeyGuide" + twoDigits (pitchClass) + ".png", 900, 372); }

juce::Image transparent (int width, int height)
{
    // jmax keeps each side at least one pixel, so a zero or negative size still gives a valid
    // image. The final true clears it to transparent.
    return juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
}
} // namespace tuning_art

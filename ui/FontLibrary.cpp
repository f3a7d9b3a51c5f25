/*
 * Keeps the application's fonts in a map by key, with a default font returned for unknown keys and
 * a fixed table of six heights; lookups and height changes report a missing key on standard
 * output.
 */
#include "ui/FontLibrary.h"

#include <cstdio>

namespace ui
{

namespace
{
    void printFontNotFound (const juce::String& key)
    {
        std::printf ("Font not found: %s\n", key.toRawUTF8());
        // Flushed so the line shows at once even when the output is buffered.
        std::fflush (stdout);
    }
}

FontLibrary::FontLibrary()
    : defaultFont (defaultFontName, 18.0f, juce::Font::plain)
{
}

FontLibrary::~FontLibrary() = default;

void FontLibrary::addFont (const juce::String& key, const juce::Font& font)
{
    // emplace does nothing when the key already exists, so the first font registered under a key
    // wins.
    fonts.emplace (key, font);
}

const juce::Font& FontLibrary::getFont (const juce::String& key)
{
    const auto it = fonts.find (key);

    if (it != fonts.end())
        return it->second;

    printFontNotFound (key);
    // The reference is to the member itself, so a later rebuildDefaultFont changes what it refers
    // to.
    return defaultFont;
}

void FontLibrary::setFontHeight (const juce::String& key, int height)
{
    const auto it = fonts.find (key);

    if (it == fonts.end())
    {
        printFontNotFound (key);
        return;
    }

    it->second.setHeight (static_cast<float> (height));
}

bool FontLibrary::hasFont (const juce::String& key) const
{
    return fonts.find (key) != fonts.end();
}

void FontLibrary::setFontHeightAt (int index, float height)
{
    // Out-of-range indices, negatives included, are ignored.
    if (juce::isPositiveAndBelow (index, numFontHeights))
        fontHeights[static_cast<size_t> (index)] = height;
}

float FontLibrary::getFontHeightAt (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numFontHeights) ? fontHeights[static_cast<size_t> (index)] : 0.0f;
}

juce::String FontLibrary::chooseInstalledTypeface (const juce::String& requested, const juce::StringArray& fallbacks,
                                                   const juce::StringArray& installed)
{
    // The requested name is tried first, then the fallbacks in order; indexOf with true ignores
    // case.
    juce::StringArray candidates (requested);
    candidates.addArray (fallbacks);

    for (const auto& candidate : candidates)
        if (const int index = installed.indexOf (candidate, true); index >= 0)
            return installed[index];

    return juce::Font::getDefaultSansSerifFontName();
}

void FontLibrary::rebuildDefaultFont (float height)
{
    defaultFont = juce::Font (defaultFontName, height, juce::Font::plain);
}

} // namespace ui

#pragma once

#include <array>
#include <map>
#include <juce_graphics/juce_graphics.h>
#include "base/Singleton.h"

namespace ui
{

// Every component takes its fonts from here by a fixed font key; the start-up registers
// one font per key, all of one typeface.
class FontLibrary : public Singleton<FontLibrary>,
                    public juce::DeletedAtShutdown
{
public:
    static constexpr int numFontHeights = 6;

    FontLibrary();
    ~FontLibrary() override;

    // Keeps the first font of a key; a later font under the same key is dropped.
    void addFont (const juce::String& key, const juce::Font& font);

    // An unknown key prints "Font not found: <key>" and gives the default font.
    const juce::Font& getFont (const juce::String& key);

    // An unknown key prints "Font not found: <key>" and changes nothing.
    void setFontHeight (const juce::String& key, int height);

    bool hasFont (const juce::String& key) const;

    // Start-up set-up of the typeface and the height table.
    void setDefaultFontName (const juce::String& name)      { defaultFontName = name; }
    const juce::String& getDefaultFontName() const noexcept { return defaultFontName; }

    // Heights 0 to 5 (12, 14, 16, 18, 20, 22 when built); other indices are ignored / give 0.
    void setFontHeightAt (int index, float height);
    float getFontHeightAt (int index) const noexcept;

    // The typeface to use for the requested one: the requested name when it is installed, else
    // the first installed of the fallbacks, else the framework's default sans-serif typeface.
    // Names compare without regard to case; the installed spelling is returned.
    static juce::String chooseInstalledTypeface (const juce::String& requested, const juce::StringArray& fallbacks,
                                                 const juce::StringArray& installed);

    // Rebuilds the default font as the default typeface, plain, at the given height.
    void rebuildDefaultFont (float height);
    const juce::Font& getDefaultFont() const noexcept { return defaultFont; }

private:
    juce::String defaultFontName { "Arial Unicode MS" };
    juce::Font defaultFont;
    std::array<float, numFontHeights> fontHeights { { 12.0f, 14.0f, 16.0f, 18.0f, 20.0f, 22.0f } };
    std::map<juce::String, juce::Font> fonts;

    JUCE_DECLARE_NON_COPYABLE (FontLibrary)
};

} // namespace ui

#include "tuning_ui/TuningArt.h"

#if QZ_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

#include <functional>

namespace tuning_art
{
namespace
{
const juce::Colour ivory { 0xfff4f1ea };
const juce::Colour keyEdge { 0xff3a3a3a };
const juce::Colour ebony { 0xff161616 };
const juce::Colour markRed { 0xffe8322b };

// A picture from the embedded resources, by its file name ("Name.png"); invalid when the
// application does not carry it.
juce::Image fromResources (const juce::String& fileName)
{
#if QZ_HAS_BINARY_DATA
    const auto resourceName = fileName.replaceCharacter ('.', '_');
    int size = 0;
    if (const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size))
        return juce::ImageCache::getFromMemory (data, size);
#else
    juce::ignoreUnused (fileName);
#endif
    return {};
}

// The embedded picture, or the drawn one; either is made once.
juce::Image resourceOrDrawn (const juce::String& fileName, int width, int height,
                             const std::function<void (juce::Graphics&)>& draw)
{
    const auto hash = (juce::int64) juce::DefaultHashFunctions::generateHash (fileName, 0x7fffffff) + 0x51d0000000LL;
    auto image = juce::ImageCache::getFromHashCode (hash);
    if (image.isValid())
        return image;

    image = fromResources (fileName);
    if (! image.isValid())
    {
        image = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        draw (g);
    }

    juce::ImageCache::addImageToCache (image, hash);
    return image;
}

// An octave of keys in an area: 7 white keys (numWhite 5: C to G, the top octave) with the
// black keys between them.
void drawKeys (juce::Graphics& g, juce::Rectangle<float> area, int numWhite)
{
    const float whiteWidth = area.getWidth() / (float) numWhite;
    const float lineWidth = juce::jmax (0.5f, area.getHeight() / 90.0f);

    for (int w = 0; w < numWhite; ++w)
    {
        const auto key = juce::Rectangle<float> (area.getX() + whiteWidth * (float) w, area.getY(), whiteWidth, area.getHeight());
        g.setColour (ivory);
        g.fillRect (key.reduced (lineWidth * 0.5f, 0.0f));
        g.setColour (keyEdge);
        g.drawRect (key, lineWidth);
    }

    const float scale = whiteWidth / OctaveKeyboardLayout::whiteKeyWidth;
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        if (! OctaveKeyboardLayout::isBlack (pitchClass))
            continue;

        auto key = OctaveKeyboardLayout::keyArea (pitchClass);
        key = { area.getX() + key.getX() * scale, area.getY(), key.getWidth() * scale,
                area.getHeight() * OctaveKeyboardLayout::blackKeyHeight / OctaveKeyboardLayout::keysHeight };
        if (key.getRight() > area.getRight())
            continue;

        g.setColour (ebony);
        g.fillRoundedRectangle (key, lineWidth * 1.5f);
    }
}

void drawButton (juce::Graphics& g, juce::Colour top, juce::Colour bottom, juce::Colour edge)
{
    const juce::Rectangle<float> bar (2.0f, 2.0f, 156.0f, 44.0f);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 2.0f, bottom, 0.0f, 46.0f, false));
    g.fillRoundedRectangle (bar, 8.0f);
    g.setColour (edge);
    g.drawRoundedRectangle (bar, 8.0f, 2.0f);
}

// Where a pitch class lies on an octave key of the given number of white keys, as a fraction
// of the key's width and height.
juce::Rectangle<float> markArea (int pitchClass, int numWhite, float width, float height)
{
    auto key = OctaveKeyboardLayout::keyArea (pitchClass);
    const float scale = width / (OctaveKeyboardLayout::whiteKeyWidth * (float) numWhite);

    if (OctaveKeyboardLayout::isBlack (pitchClass))
        return { key.getX() * scale, 0.0f, key.getWidth() * scale,
                 height * OctaveKeyboardLayout::blackKeyHeight / OctaveKeyboardLayout::keysHeight };

    // The lower, visible part of a white key.
    const float top = height * OctaveKeyboardLayout::blackKeyHeight / OctaveKeyboardLayout::keysHeight;
    return { key.getX() * scale, top, key.getWidth() * scale, height - top };
}
} // namespace

bool OctaveKeyboardLayout::isBlack (int pitchClass) noexcept
{
    switch (pitchClass)
    {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

juce::Rectangle<float> OctaveKeyboardLayout::keyArea (int pitchClass, float top) noexcept
{
    static constexpr int whiteIndex[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    // The black keys' centres, where the tuning page's black-key sliders sit.
    static constexpr float blackCentre[12] = { 0, 116, 0, 272, 0, 0, 500, 0, 642, 0, 784, 0 };

    if (! juce::isPositiveAndBelow (pitchClass, 12))
        return {};

    if (isBlack (pitchClass))
        return { blackCentre[pitchClass] - blackKeyWidth / 2.0f, top, blackKeyWidth, blackKeyHeight };

    return { whiteKeyWidth * (float) whiteIndex[pitchClass], top, whiteKeyWidth, keysHeight };
}

juce::Image keyboardPicture()
{
    return resourceOrDrawn ("TuningKeyboard.png", 1090, 696, [] (juce::Graphics& g)
    {
        drawKeys (g, { 0.0f, 696.0f - OctaveKeyboardLayout::keysHeight, 900.0f, OctaveKeyboardLayout::keysHeight }, 7);
    });
}

juce::Image buttonNormal()
{
    return resourceOrDrawn ("HeaderButtonNormal.png", 160, 48, [] (juce::Graphics& g)
    {
        drawButton (g, juce::Colour (0xff3c3c3c), juce::Colour (0xff242424), juce::Colour (0xff565656));
    });
}

juce::Image buttonPressed()
{
    return resourceOrDrawn ("HeaderButtonPressed.png", 160, 48, [] (juce::Graphics& g)
    {
        drawButton (g, juce::Colour (0xff8a8a8a), juce::Colour (0xff646464), juce::Colour (0xffb0b0b0));
    });
}

juce::Image octaveKey (bool topOctave)
{
    return resourceOrDrawn (topOctave ? "OctaveKeyTop.png" : "OctaveKey.png", 84, 32, [topOctave] (juce::Graphics& g)
    {
        drawKeys (g, { 0.0f, 0.0f, 84.0f, 32.0f }, topOctave ? 5 : 7);
    });
}

juce::Image octaveKeyMark (int pitchClass)
{
    pitchClass = juce::jlimit (0, 11, pitchClass);
    return resourceOrDrawn ("OctaveKeyMark" + juce::String (pitchClass) + ".png", 84, 32, [pitchClass] (juce::Graphics& g)
    {
        g.setColour (markRed);
        g.fillRect (markArea (pitchClass, 7, 84.0f, 32.0f).reduced (2.0f, 1.0f));
    });
}

juce::Image topOctaveKeyMark()
{
    return resourceOrDrawn ("OctaveKeyMarkTop.png", 60, 32, [] (juce::Graphics& g)
    {
        g.setColour (markRed);
        g.fillRect (markArea (7, 5, 60.0f, 32.0f).reduced (2.0f, 1.0f));
    });
}

juce::Image keyGuide (int pitchClass)
{
    pitchClass = juce::jlimit (0, 11, pitchClass);
    return resourceOrDrawn ("TuningKeyGuide" + juce::String (pitchClass) + ".png", 900, 372, [pitchClass] (juce::Graphics& g)
    {
        const auto key = OctaveKeyboardLayout::keyArea (pitchClass).reduced (3.0f, 0.0f);
        g.setColour (markRed.withAlpha (0.85f));

        if (OctaveKeyboardLayout::isBlack (pitchClass))
        {
            g.fillRoundedRectangle (key.reduced (2.0f, 0.0f).withTrimmedBottom (2.0f), 4.0f);
            return;
        }

        // A white key shows around the black keys beside it.
        juce::Graphics::ScopedSaveState state (g);
        for (int neighbour : { pitchClass - 1, pitchClass + 1 })
            if (juce::isPositiveAndBelow (neighbour, 12) && OctaveKeyboardLayout::isBlack (neighbour))
                g.excludeClipRegion (OctaveKeyboardLayout::keyArea (neighbour).expanded (3.0f, 3.0f).toNearestInt());

        g.fillRect (key.withTrimmedBottom (3.0f));
    });
}

juce::Image transparent (int width, int height)
{
    return juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
}
} // namespace tuning_art

#include "tools/ResourceImages.h"
#include "tools/StrokeFont.h"

#include <cmath>

namespace ResourceImages
{
namespace TuningKeyboard
{
namespace
{
// Pitch class -> index among the white keys (C D E F G A B) or the black keys (C# D# F# G# A#).
constexpr int keyIndex[12] = { 0, 0, 1, 1, 2, 3, 2, 4, 3, 5, 4, 6 };
} // namespace

bool isBlack (int pitchClass)
{
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

juce::Rectangle<float> keyBounds (int pitchClass)
{
    const int index = keyIndex[pitchClass];
    if (isBlack (pitchClass))
        return { blackCentres[index] - blackWidth / 2, top, blackWidth, blackBottom - top };
    return { left + whiteWidth * (float) index, top, whiteWidth, bottom - top };
}
} // namespace TuningKeyboard

namespace
{
using juce::Colour;
using juce::ColourGradient;
using juce::Graphics;
using juce::Image;
using juce::Path;
using juce::Rectangle;

const Colour textGrey (0xffd3d3d3);
const Colour accent (0xff3cc8dc);
const Colour accentWarm (0xffff9a3c);
const Colour markRed (0xf0d81e1e);
const Colour frameDark (0xff0a0a0a);

constexpr float pi = juce::MathConstants<float>::pi;

Image blank (int width, int height)
{
    return Image (Image::ARGB, width, height, true, juce::SoftwareImageType());
}

ColourGradient vertical (Colour top, float y0, Colour bottom, float y1)
{
    return ColourGradient (top, 0.0f, y0, bottom, 0.0f, y1, false);
}

// A sine curve across [x0, x1] around y, drawn as a polyline fine enough for any size here.
Path wave (float x0, float x1, float y, float amplitude, float periods, float phase)
{
    Path path;
    const int steps = 400;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        const juce::Point<float> p (x0 + (x1 - x0) * t, y + amplitude * std::sin (2.0f * pi * periods * t + phase));
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    return path;
}

void strokeWave (Graphics& g, const Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// "parvoline qz" with the model letters in the accent colour, 'height' pixels per cap height,
// centred on 'centreX' with its baseline at 'baseline'.
void drawWordmark (Graphics& g, float centreX, float baseline, float height, Colour name, Colour model)
{
    const float tracking = 2.0f, weight = 1.25f;
    const float scale = height / StrokeFont::capHeight;
    const float nameWidth = StrokeFont::widthOf ("parvoline", height, tracking);
    const float gap = (2 * tracking + 3.0f) * scale; // the space and the tracking around it
    const float total = nameWidth + gap + StrokeFont::widthOf ("qz", height, tracking);
    const float x = centreX - total / 2;

    g.setColour (name);
    g.fillPath (StrokeFont::outline ("parvoline", height, weight, tracking, { x, baseline }));
    g.setColour (model);
    g.fillPath (StrokeFont::outline ("qz", height, weight, tracking, { x + nameWidth + gap, baseline }));
}

void drawCentredText (Graphics& g, const juce::String& text, Rectangle<float> area, float height, float weight, float tracking)
{
    const float width = StrokeFont::widthOf (text, height, tracking);
    g.fillPath (StrokeFont::outline (text, height, weight, tracking,
                                     { area.getCentreX() - width / 2, area.getCentreY() + height / 2 }));
}

// The 160 x 48 picture behind every header and tuning-page button.
Image buttonBar (Colour top, Colour bottom, Colour frame, float highlight)
{
    auto image = blank (160, 48);
    Graphics g (image);
    const auto bar = Rectangle<float> (0, 0, 160, 48).reduced (1.5f);

    g.setGradientFill (vertical (top, bar.getY(), bottom, bar.getBottom()));
    g.fillRoundedRectangle (bar, 10.0f);
    g.setColour (juce::Colours::white.withAlpha (highlight));
    g.drawRoundedRectangle (bar.reduced (2.5f), 8.0f, 1.5f);
    g.setColour (frame);
    g.drawRoundedRectangle (bar, 10.0f, 2.5f);
    return image;
}

// The frame around the header's program display; the display window itself stays transparent
// (the header paints it black and the display's text over it).
Image displayBezel()
{
    auto image = blank (524, 104);
    Graphics g (image);
    const Rectangle<float> outer (1.5f, 1.5f, 521, 101), window (48, 6, 424, 84);

    Path frame;
    frame.addRoundedRectangle (outer, 14.0f);
    frame.addRoundedRectangle (window, 4.0f);
    frame.setUsingNonZeroWinding (false);

    ColourGradient metal = vertical (Colour (0xff6c6c6c), 0, Colour (0xff3a3a3a), 104);
    metal.addColour (0.45, Colour (0xff2a2a2a));
    g.setGradientFill (metal);
    g.fillPath (frame);

    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.drawRoundedRectangle (outer.reduced (2.0f), 12.0f, 1.5f);
    g.setColour (frameDark);
    g.drawRoundedRectangle (outer, 14.0f, 2.5f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (window.expanded (1.0f), 5.0f, 2.5f);
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.drawHorizontalLine (93, window.getX() + 4, window.getRight() - 4);

    // Two small lamps at the sides, as on the instrument's panel.
    for (float x : { 24.0f, 500.0f })
    {
        g.setColour (juce::Colours::black);
        g.fillEllipse (x - 6, 46, 12, 12);
        g.setColour (accent.withAlpha (0.85f));
        g.fillEllipse (x - 4, 48, 8, 8);
    }
    return image;
}

// A panel caption: the text between two thin rules.
Image caption (int width, const juce::String& text)
{
    auto image = blank (width, 20);
    Graphics g (image);
    const float height = 11.0f, tracking = 2.0f;
    const float textWidth = StrokeFont::widthOf (text, height, tracking);
    const float x0 = ((float) width - textWidth) / 2;

    g.setColour (textGrey);
    drawCentredText (g, text, { 0, 0, (float) width, 20 }, height, 1.8f, tracking);

    g.setColour (textGrey.withAlpha (0.6f));
    g.fillRect (Rectangle<float> (3, 9.25f, juce::jmax (0.0f, x0 - 9), 1.5f));
    g.fillRect (Rectangle<float> (x0 + textWidth + 6, 9.25f, juce::jmax (0.0f, x0 - 9), 1.5f));
    return image;
}

Image headerLogo()
{
    auto image = blank (320, 100);
    Graphics g (image);
    drawWordmark (g, 160, 58, 30, Colour (0xffe8e8e8), accent);

    g.setColour (accent.withAlpha (0.55f));
    strokeWave (g, wave (14, 306, 82, 3.5f, 3.0f, 0.0f), 2.0f);
    return image;
}

Image windowIcon()
{
    auto image = blank (512, 512);
    Graphics g (image);
    const Rectangle<float> tile (16, 16, 480, 480);

    g.setGradientFill (ColourGradient (Colour (0xff303846), 16, 16, Colour (0xff0b0e13), 496, 496, false));
    g.fillRoundedRectangle (tile, 96.0f);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.drawRoundedRectangle (tile.reduced (8.0f), 88.0f, 4.0f);
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawRoundedRectangle (tile, 96.0f, 6.0f);

    const float height = 150.0f, tracking = 2.0f;
    const float width = StrokeFont::widthOf ("qz", height, tracking);
    g.setColour (Colour (0xfff2f2f2));
    g.fillPath (StrokeFont::outline ("qz", height, 1.5f, tracking, { 256 - width / 2, 300 }));

    g.setColour (accent);
    strokeWave (g, wave (112, 400, 400, 20, 1.5f, 0.0f), 14.0f);
    return image;
}

Image aboutPicture()
{
    constexpr int width = 2400, height = 1600;
    auto image = blank (width, height);
    Graphics g (image);

    g.setGradientFill (vertical (Colour (0xff121a26), 0, Colour (0xff05070a), (float) height));
    g.fillAll();
    g.setGradientFill (ColourGradient (accent.withAlpha (0.16f), 1750, 420, accent.withAlpha (0.0f), 1750 + 1100, 420, true));
    g.fillAll();
    g.setGradientFill (ColourGradient (accentWarm.withAlpha (0.10f), 420, 1250, accentWarm.withAlpha (0.0f), 420 + 900, 1250, true));
    g.fillAll();

    struct Ribbon { float amplitude, periods, phase, thickness; Colour colour; };
    const Ribbon ribbons[] = {
        { 150, 1.5f, 0.0f, 6, accent.withAlpha (0.55f) },
        { 110, 2.0f, 1.1f, 4, accent.withAlpha (0.35f) },
        { 190, 1.0f, 2.3f, 5, accentWarm.withAlpha (0.45f) },
        { 70, 3.0f, 0.6f, 3, juce::Colours::white.withAlpha (0.25f) },
        { 130, 2.5f, 4.0f, 4, accentWarm.withAlpha (0.25f) },
    };
    for (const auto& r : ribbons)
    {
        g.setColour (r.colour);
        strokeWave (g, wave (-40, (float) width + 40, 1080, r.amplitude, r.periods, r.phase), r.thickness);
    }

    drawWordmark (g, width / 2.0f, 700, 180, Colour (0xfff0f0f0), accent);
    g.setColour (textGrey.withAlpha (0.85f));
    drawCentredText (g, "Raruv Rezudadid", { 0, 820, (float) width, 80 }, 60, 1.4f, 3.0f);

    // A darker strip for the version and copyright lines the about box writes over the picture.
    g.setGradientFill (vertical (juce::Colours::black.withAlpha (0.0f), 1380, juce::Colours::black.withAlpha (0.6f), 1470));
    g.fillRect (0, 1380, width, height - 1380);
    return image;
}

// A favourite slot: 168 x 80, a panel in a dark frame.
Image favoriteSlot (Colour top, Colour bottom)
{
    auto image = blank (168, 80);
    Graphics g (image);
    const auto panel = Rectangle<float> (0, 0, 168, 80).reduced (1.5f);

    g.setGradientFill (vertical (top, panel.getY(), bottom, panel.getBottom()));
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawRoundedRectangle (panel.reduced (3.5f), 5.0f, 1.0f);
    g.setColour (frameDark);
    g.drawRoundedRectangle (panel, 8.0f, 3.0f);
    return image;
}

// The keys with rounded lower corners, as they hang below the key slip.
Path keyShape (Rectangle<float> r, float corner)
{
    Path path;
    path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, false, false, true, true);
    return path;
}

Image tuningKeyboard()
{
    namespace K = TuningKeyboard;
    auto image = blank (K::width, K::height);
    Graphics g (image);

    for (int pc = 0; pc < 12; ++pc)
    {
        if (K::isBlack (pc))
            continue;
        const auto key = K::keyBounds (pc).reduced (1.5f, 0.0f);
        const auto shape = keyShape (key, 10.0f);
        g.setGradientFill (vertical (Colour (0xfffbfbf7), key.getY(), Colour (0xffe0e0da), key.getBottom()));
        g.fillPath (shape);
        // The shadow of the key slip on the upper end of the keys.
        g.setGradientFill (vertical (juce::Colours::black.withAlpha (0.35f), key.getY(), juce::Colours::black.withAlpha (0.0f), key.getY() + 16));
        g.fillRect (key.withHeight (16));
        g.setColour (Colour (0xff8c8c86));
        g.strokePath (shape, juce::PathStrokeType (1.5f));
    }

    for (int pc = 0; pc < 12; ++pc)
    {
        if (! K::isBlack (pc))
            continue;
        const auto key = K::keyBounds (pc);
        g.setGradientFill (vertical (Colour (0xff2c2c2c), key.getY(), Colour (0xff080808), key.getBottom()));
        g.fillPath (keyShape (key, 6.0f));
        // The lighter front face and the side highlights of a black key.
        const auto front = key.reduced (6.0f, 0.0f).withTop (key.getBottom() - 22).withBottom (key.getBottom() - 5);
        g.setGradientFill (vertical (Colour (0xff1a1a1a), front.getY(), Colour (0xff454545), front.getBottom()));
        g.fillRoundedRectangle (front, 4.0f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillRect (key.reduced (0.0f, 4.0f).withX (key.getX() + 4).withWidth (2).withBottom (key.getBottom() - 26));
        g.setColour (juce::Colours::black);
        g.strokePath (keyShape (key, 6.0f), juce::PathStrokeType (1.5f));
    }
    return image;
}

// The red key of one pitch class over the octave picture, in the picture's rows from guideTop on.
Image tuningKeyGuide (int pitchClass)
{
    namespace K = TuningKeyboard;
    auto image = blank (K::guideWidth, K::guideHeight);
    Graphics g (image);
    g.addTransform (juce::AffineTransform::translation (0.0f, (float) -K::guideTop));

    juce::RectangleList<float> area (K::keyBounds (pitchClass).reduced (4.0f));
    if (! K::isBlack (pitchClass))
        for (int black : { 1, 3, 6, 8, 10 })
            area.subtract (K::keyBounds (black).expanded (4.0f, 0.0f).withBottom (K::blackBottom + 4));

    g.setColour (markRed);
    g.fillPath (area.toPath());
    return image;
}

// The small octave key (42 x 16) and its marks share one layout: seven white keys of 6 pixels,
// the black keys where the large picture has them.
struct SmallKey
{
    static constexpr float whiteWidth = 6, height = 16, blackHeight = 9.6f;

    static Rectangle<float> bounds (int pitchClass)
    {
        const auto big = TuningKeyboard::keyBounds (pitchClass);
        const float scale = whiteWidth / TuningKeyboard::whiteWidth;
        const float x0 = (big.getX() - TuningKeyboard::left) * scale, x1 = (big.getRight() - TuningKeyboard::left) * scale;
        return { x0, 0, x1 - x0, TuningKeyboard::isBlack (pitchClass) ? blackHeight : height };
    }

    // The mark of a pitch class: low on a white key, high on a black one.
    static Rectangle<float> mark (int pitchClass)
    {
        const auto key = bounds (pitchClass);
        if (TuningKeyboard::isBlack (pitchClass))
            return key.reduced (0.75f, 0.0f).withTop (1.0f).withBottom (blackHeight - 1.0f);
        return key.reduced (1.5f, 0.0f).withTop (11.0f).withBottom (14.5f);
    }
};

// The octave key; the top octave (notes 120 to 127) ends after its G.
Image octaveKey (int lastPitchClass)
{
    auto image = blank (42, 16);
    Graphics g (image);

    for (int pc = 0; pc <= lastPitchClass; ++pc)
        if (! TuningKeyboard::isBlack (pc))
        {
            const auto key = SmallKey::bounds (pc);
            g.setColour (Colour (0xffe8e8e4));
            g.fillRect (key);
            g.setColour (Colour (0xff3a3a3a));
            g.fillRect (key.withWidth (1.0f));
        }

    g.setColour (Colour (0xff3a3a3a));
    g.fillRect (Rectangle<float> (SmallKey::bounds (lastPitchClass).getRight() - 1.0f, 0, 1, 16));

    for (int pc = 0; pc <= lastPitchClass; ++pc)
        if (TuningKeyboard::isBlack (pc))
        {
            g.setColour (Colour (0xff141414));
            g.fillRect (SmallKey::bounds (pc));
        }
    return image;
}

// A mark drawn at 'scaleX' x 'scaleY' the size of the octave key.
Image octaveKeyMark (int width, int height, int pitchClass, float scaleX, float scaleY)
{
    auto image = blank (width, height);
    Graphics g (image);
    g.setColour (markRed);
    g.fillRoundedRectangle (SmallKey::mark (pitchClass).transformedBy (juce::AffineTransform::scale (scaleX, scaleY)), 1.5f);
    return image;
}

juce::String twoDigits (int n)
{
    return juce::String (n).paddedLeft ('0', 2);
}
} // namespace

std::vector<NamedImage> makeAll()
{
    std::vector<NamedImage> images {
        { "WindowIcon.png", windowIcon() },
        { "HeaderButtonNormal.png", buttonBar (Colour (0xff3e3e3e), Colour (0xff1f1f1f), Colour (0xff050505), 0.10f) },
        { "HeaderButtonPressed.png", buttonBar (Colour (0xff9a9a9a), Colour (0xff666666), Colour (0xff1a1a1a), 0.25f) },
        { "HeaderDisplayBezel.png", displayBezel() },
        { "HeaderCaptionUserUnit.png", caption (140, "USER UNIT") },
        { "HeaderCaptionProgram.png", caption (120, "PROGRAM") },
        { "HeaderLogo.png", headerLogo() },
        { "AboutPicture.png", aboutPicture() },
        { "FavoriteSlotNormal.png", favoriteSlot (Colour (0xff2e2e2e), Colour (0xff1c1c1c)) },
        { "FavoriteSlotDrop.png", favoriteSlot (Colour (0xffd2d2d2), Colour (0xffa9a9a9)) },
        { "TuningKeyboard.png", tuningKeyboard() },
        { "OctaveKey.png", octaveKey (11) },
        { "OctaveKeyTop.png", octaveKey (7) },
        // Note 127 is the G of the top octave; its mark is drawn squeezed from 60 into 42 pixels.
        { "OctaveKeyMarkTop.png", octaveKeyMark (60, 32, 7, 60.0f / 42.0f, 2.0f) },
    };

    for (int pc = 0; pc < 12; ++pc)
        images.push_back ({ "OctaveKeyMark" + twoDigits (pc) + ".png", octaveKeyMark (84, 32, pc, 2.0f, 2.0f) });
    for (int pc = 0; pc < 12; ++pc)
        images.push_back ({ "TuningKeyGuide" + twoDigits (pc) + ".png", tuningKeyGuide (pc) });

    return images;
}
} // namespace ResourceImages

/*
 * Paints the dark table header and scroll bars. Scroll buttons are bare triangles pointing in
 * JUCE's button direction. The bar is a pill-shaped slot with a gradient track and a shade toward
 * its right or bottom edge. The thumb is pill-shaped, filled with the background and shaded only
 * on its trailing half.
 */
#include "ui/programlist/ProgramListLookAndFeel.h"

namespace x40893_ui
{
namespace
{
const juce::Colour background (0xff111111);
const juce::Colour buttonFill (0xff333333);
const juce::Colour buttonOutline (0x80888888);
} // namespace

ProgramListLookAndFeel::ProgramListLookAndFeel() = default;
ProgramListLookAndFeel::~ProgramListLookAndFeel() = default;

void ProgramListLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent&)
{
    g.fillAll (background);
}

void ProgramListLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar&, int width, int height,
                                                  int buttonDirection, bool, bool, bool isButtonDown)
{
    const auto w = (float) width, h = (float) height;
    juce::Path arrow;

    switch (buttonDirection)
    {
        // Directions follow JUCE: 0 up, 1 right, 2 down, anything else left. For a 16 by 16 up
        // button the triangle runs through (8, 3.2), (1.6, 11.2) and (14.4, 11.2).
        case 0:  arrow.addTriangle (w * 0.5f, h * 0.2f, w * 0.1f, h * 0.7f, w * 0.9f, h * 0.7f); break;
        case 1:  arrow.addTriangle (w * 0.8f, h * 0.5f, w * 0.3f, h * 0.1f, w * 0.3f, h * 0.9f); break;
        case 2:  arrow.addTriangle (w * 0.5f, h * 0.8f, w * 0.1f, h * 0.3f, w * 0.9f, h * 0.3f); break;
        default: arrow.addTriangle (w * 0.2f, h * 0.5f, w * 0.7f, h * 0.1f, w * 0.7f, h * 0.9f); break;
    }

    g.setColour (isButtonDown ? buttonFill.contrasting (0.2f) : buttonFill);
    g.fillPath (arrow);
    g.setColour (buttonOutline);
    g.strokePath (arrow, juce::PathStrokeType (0.5f));
}

void ProgramListLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width,
                                            int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                            bool, bool)
{
    g.setColour (background);
    g.fillRect (x, y, width, height);

    // Only bars thicker than 15 pixels both ways get a one-pixel gap around the slot, and the
    // thumb always sits one pixel further in. Width 12 gives slotIndent 0 and thumbIndent 1.
    const int slotIndent = juce::jmin (width, height) > 15 ? 1 : 0;
    const int thumbIndent = slotIndent + 1;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    juce::Path slot, thumb;
    juce::Point<float> trackStart, trackEnd, shadeStart, shadeEnd;

    if (isScrollbarVertical)
    {
        // The corner radius is half the slot's thickness, so both ends are fully round.
        slot.addRoundedRectangle (fx + (float) slotIndent, fy + (float) slotIndent, fw - 2.0f * (float) slotIndent,
                                  fh - 2.0f * (float) slotIndent, (fw - 2.0f * (float) slotIndent) * 0.5f);
        if (thumbSize > 0)
            thumb.addRoundedRectangle (fx + (float) thumbIndent, (float) (thumbStartPosition + thumbIndent),
                                       fw - 2.0f * (float) thumbIndent, (float) (thumbSize - 2 * thumbIndent),
                                       (fw - 2.0f * (float) thumbIndent) * 0.5f);
        // Gradient points vary only across the bar. The track colour spans the first 70 percent,
        // and the shade runs from 60 percent to the far edge.
        trackStart = { fx, 0.0f };            trackEnd = { fx + fw * 0.7f, 0.0f };
        shadeStart = { fx + fw * 0.6f, 0.0f }; shadeEnd = { fx + fw, 0.0f };
    }
    else
    {
        slot.addRoundedRectangle (fx + (float) slotIndent, fy + (float) slotIndent, fw - 2.0f * (float) slotIndent,
                                  fh - 2.0f * (float) slotIndent, (fh - 2.0f * (float) slotIndent) * 0.5f);
        if (thumbSize > 0)
            thumb.addRoundedRectangle ((float) (thumbStartPosition + thumbIndent), fy + (float) thumbIndent,
                                       (float) (thumbSize - 2 * thumbIndent), fh - 2.0f * (float) thumbIndent,
                                       (fh - 2.0f * (float) thumbIndent) * 0.5f);
        trackStart = { 0.0f, fy };            trackEnd = { 0.0f, fy + fh * 0.7f };
        shadeStart = { 0.0f, fy + fh * 0.6f }; shadeEnd = { 0.0f, fy + fh };
    }

    // A track colour set on the scroll bar or on this look-and-feel wins; otherwise the background
    // is lightened by a translucent white overlay.
    const auto track = scrollBar.isColourSpecified (juce::ScrollBar::trackColourId) || isColourSpecified (juce::ScrollBar::trackColourId)
                           ? scrollBar.findColour (juce::ScrollBar::trackColourId)
                           : background.overlaidWith (juce::Colour (0x22ffffff));

    g.setGradientFill (juce::ColourGradient (track, trackStart, track, trackEnd, false));
    g.fillPath (slot);
    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, shadeStart, juce::Colour (0x19000000), shadeEnd, false));
    g.fillPath (slot);

    // If thumbSize was zero or less, the thumb path is empty and only the slot is drawn.
    if (thumb.isEmpty())
        return;

    g.setColour (background);
    g.fillPath (thumb);

    {
        juce::Graphics::ScopedSaveState state (g);
        const auto bounds = thumb.getBounds();
        // The clip keeps the shade to the right half of a vertical thumb or the lower half of a
        // horizontal one. The saved state drops the clip again before the outline is stroked.
        g.reduceClipRegion ((isScrollbarVertical ? bounds.withTrimmedLeft (bounds.getWidth() * 0.5f)
                                                 : bounds.withTrimmedTop (bounds.getHeight() * 0.5f)).getSmallestIntegerContainer());
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x10000000), shadeStart, juce::Colours::transparentBlack, shadeEnd, false));
        g.fillPath (thumb);
    }

    g.setColour (juce::Colour (0x4c000000));
    g.strokePath (thumb, juce::PathStrokeType (0.4f));
}
} // namespace x40893_ui

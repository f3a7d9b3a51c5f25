/*
 * Overrides only the table header background, the scroll bar and the scroll bar buttons, and
 * inherits all other drawing from juce::LookAndFeel_V3. The colours come from fixed constants; the
 * only colour id it consults is the scroll track's.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x40893_ui
{
// The dark table header and scroll bars of the program list and the user-unit lists.
class ProgramListLookAndFeel : public juce::LookAndFeel_V3
{
public:
    ProgramListLookAndFeel();
    ~ProgramListLookAndFeel() override;

    void drawScrollbarButton (juce::Graphics& g, juce::ScrollBar& scrollBar, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;

    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollBar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;

    void drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramListLookAndFeel)
};
} // namespace x40893_ui

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// Enough of a window's top strip lies on one of the screens to be taken and moved: a stored
// position from a screen that has gone since is not restored.
bool isOnAnyScreen (juce::Rectangle<int> bounds);

// Where a window's content goes so that the title bar of its frame ('frame', nothing without a
// window manager) and its own menu bar (the top 'menuBarHeight' of the content) lie wholly on the
// screen that shows most of them, within the window manager's 'workArea' where that screen has
// one (empty: none): 'content' moved as little as needed, and its height limited to that area
// where the window is taller (not below 'minimumHeight'). A window can otherwise stay where no one
// can take it and move it back.
juce::Rectangle<int> keepBarsOnScreen (juce::Rectangle<int> content, juce::BorderSize<int> frame, int menuBarHeight,
                                       int minimumHeight, juce::Rectangle<int> workArea);

// Where a window's content of 'size' goes so that it is centred on the main screen: limited to
// that screen, not below 'minimumHeight'.
juce::Rectangle<int> centreOnScreen (juce::Point<int> size, int minimumHeight);
} // namespace ui

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x40893_debug
{
// The debug window of the Option menu (offered in debug mode): a plain window around an empty
// DebugMainComponent. Its close button asks the manager to delete it.
class DebugWindow : public juce::DocumentWindow
{
public:
    static constexpr int contentWidth = 600;
    static constexpr int contentHeight = 400;

    DebugWindow();
    ~DebugWindow() override;

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DebugWindow)
};
} // namespace x40893_debug

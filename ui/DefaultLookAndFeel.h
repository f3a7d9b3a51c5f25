#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace x40893_ui
{

// The dark appearance of every window and dialog: a fixed palette, fonts from the font
// library by key, a dark menu bar with fixed item widths and fixed-width tabs whose captions
// stay on one line.
class DefaultLookAndFeel : public juce::LookAndFeel_V3
{
public:
    DefaultLookAndFeel();
    ~DefaultLookAndFeel() override;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                   juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;
    bool areLinesDrawnForTreeView (juce::TreeView&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;

    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    int getMenuBarItemWidth (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    int getDefaultMenuBarHeight() override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                          juce::MenuBarComponent&) override;

    juce::Font getLabelFont (juce::Label&) override;

    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    // The font of every caption of a tab bar: the "TabButton" font, made as much smaller as the
    // longest caption needs to stay on one line of its tab (the framework wraps a caption that
    // does not fit, and two lines in a 30-pixel tab read as two captions).
    juce::Font getTabButtonFont (juce::TabBarButton&, float height) override;
    // The framework's tab, with its caption in getTabButtonFont on one line.
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    // The ring drawn over the control that has the keyboard focus (ui::FocusRing puts it on the
    // control in every window, whatever look and feel paints it): in the focus colour, which stands
    // out on the dark palette, on a white dialog and on the framework's file chooser alike.
    static std::unique_ptr<juce::FocusOutline> createFocusRing();
    static const juce::Colour focusColour;
    static constexpr float focusRingThickness = 2.0f;

    // Fixed menu-bar item width by item index. An item whose title is wider in the typeface in
    // use is widened to the title and this padding.
    static int menuBarItemWidth (int itemIndex, bool japaneseInterface) noexcept;
    static constexpr int menuBarItemPadding = 8;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultLookAndFeel)
};

} // namespace x40893_ui

/*
 * Checks x40893_ui::DefaultLookAndFeel in six areas: its colour palette, the dark text editor,
 * menu-bar widths that depend on the current language, fonts fetched by key from the FontLibrary
 * singleton, menu-bar painting, and the focus ring's contrast. Each test gets a fresh lookAndFeel
 * member. TearDown deletes every object registered with DeletedAtShutdown between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/CurrentLanguageModel.h"
#include "ui/DefaultLookAndFeel.h"
#include "ui/FontLibrary.h"

namespace
{
class DefaultLookAndFeelTest : public ::testing::Test
{
protected:
    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }

    x40893_ui::DefaultLookAndFeel lookAndFeel;
};

juce::Colour pixelAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}
}

TEST_F (DefaultLookAndFeelTest, PaletteSamples)
{
    struct Case { int id; juce::uint32 argb; };
    // Expected values are full ARGB words with alpha, so the partly transparent button colours are
    // checked exactly; a failure prints the id in hex.
    const Case cases[] = {
        { juce::PopupMenu::backgroundColourId,            0xff333333 },
        { juce::PopupMenu::highlightedTextColourId,       0xffffffff },
        { juce::ToggleButton::tickColourId,               0xff000000 },
        { juce::TextButton::buttonColourId,               0x49666666 },
        { juce::TextButton::buttonOnColourId,             0x69999999 },
        { juce::ProgressBar::foregroundColourId,          0xff666666 },
        { juce::Slider::thumbColourId,                    0xff666666 },
        { juce::Slider::textBoxTextColourId,              0xffd3d3d3 },
        { juce::Label::textColourId,                      0xffffffff },
        { juce::ComboBox::arrowColourId,                  0xff333333 },
        { juce::TreeView::linesColourId,                  0xffd3d3d3 },
        { juce::TextEditor::highlightColourId,            0xff111111 },
        { juce::TextEditor::shadowColourId,               0xff333333 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;

    // Ids outside the palette keep the base look.
    juce::LookAndFeel_V3 base;
    // An id the palette does not set must give the same colour as a plain LookAndFeel_V3.
    EXPECT_EQ (lookAndFeel.findColour (juce::ListBox::backgroundColourId), base.findColour (juce::ListBox::backgroundColourId));
}

TEST_F (DefaultLookAndFeelTest, TextEditorWithoutOwnColoursIsDark)
{
    juce::TextEditor editor;
    // The editor has no colours of its own, so findColour falls through to the look and feel set
    // here; that look and feel is detached again at the end.
    editor.setLookAndFeel (&lookAndFeel);
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xff333333u);
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId).getARGB(), 0xffd3d3d3u);
    EXPECT_EQ (editor.findColour (juce::TextEditor::highlightedTextColourId).getARGB(), 0xffffffffu);
    editor.setLookAndFeel (nullptr);
}

TEST_F (DefaultLookAndFeelTest, MenuBarWidthsFollowTheLanguage)
{
    juce::MenuBarComponent bar;
    auto* language = Singleton<x40893_application::CurrentLanguageModel>::getInstance();

    // Only item 0 differs, 40 with language 0 and 60 with language 1; the other five fixed widths
    // are shared.
    const int other[] = { 40, 40, 80, 50, 40, 40 };
    const int japanese[] = { 60, 40, 80, 50, 40, 40 };

    language->language = 0;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (lookAndFeel.getMenuBarItemWidth (bar, i, "F"), other[i]) << i;

    language->language = 1;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (lookAndFeel.getMenuBarItemWidth (bar, i, "F"), japanese[i]) << i;

    // A title wider than its fixed width in the typeface in use is not cut.
    const juce::String longTitle ("A rather long menu title");
    // The expected width is the title's width in the menu-bar font, rounded up, plus
    // menuBarItemPadding. It applies here only because that exceeds item 3's fixed 80.
    const int textWidth = juce::roundToInt (std::ceil (lookAndFeel.getMenuBarFont (bar, 3, longTitle).getStringWidthFloat (longTitle)));
    EXPECT_GT (textWidth, 80);
    EXPECT_EQ (lookAndFeel.getMenuBarItemWidth (bar, 3, longTitle), textWidth + x40893_ui::DefaultLookAndFeel::menuBarItemPadding);

    EXPECT_EQ (lookAndFeel.getDefaultMenuBarHeight(), 20);
}

TEST_F (DefaultLookAndFeelTest, FontsComeFromTheLibraryByKey)
{
    auto* fonts = Singleton<ui::FontLibrary>::getInstance();
    // Each key gets a distinct height so the test can tell which key a getter used; the menu bar
    // reads the PopupMenu font.
    fonts->addFont ("Label", juce::Font ("DejaVu Sans", 13.0f, juce::Font::plain));
    fonts->addFont ("TabButton", juce::Font ("DejaVu Sans", 19.0f, juce::Font::plain));
    fonts->addFont ("PopupMenu", juce::Font ("DejaVu Sans", 17.0f, juce::Font::plain));
    fonts->addFont ("TextButton", juce::Font ("DejaVu Sans", 11.0f, juce::Font::plain));

    juce::Label label;
    juce::TextButton button;
    juce::TabbedButtonBar tabs (juce::TabbedButtonBar::TabsAtTop);
    juce::TabBarButton tab ("USER MODULATION FX", tabs);
    juce::MenuBarComponent bar;

    EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (label).getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTabButtonFont (tab, 30.0f).getHeight(), 19.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 17.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getMenuBarFont (bar, 0, "File").getHeight(), 17.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 24).getHeight(), 11.0f);

    // Every tab has the same width whatever its text.
    EXPECT_EQ (lookAndFeel.getTabButtonBestWidth (tab, 30), 180);

    // A key the start-up did not register gives the default font and a printed line.
    ::testing::internal::CaptureStdout();
    // No AlertWindowTitle key was registered, so the getter prints the missing key to stdout and
    // returns the library's default font.
    const auto alert = lookAndFeel.getAlertWindowTitleFont();
    EXPECT_EQ (::testing::internal::GetCapturedStdout(), "Font not found: AlertWindowTitle\n");
    EXPECT_FLOAT_EQ (alert.getHeight(), fonts->getDefaultFont().getHeight());
}

TEST_F (DefaultLookAndFeelTest, MenuBarItemIsLighterOnlyWhileItsMenuIsOpen)
{
    juce::MenuBarComponent bar;
    juce::Image image (juce::Image::ARGB, 40, 20, true);

    {
        juce::Graphics g (image);
        // After the empty text, the JUCE arguments are mouse over the item, menu open and mouse
        // over the bar. A hovered but closed item paints the same colour that
        // drawMenuBarBackground gives the bar below, while an item whose menu is open gets a
        // different one.
        lookAndFeel.drawMenuBarItem (g, 40, 20, 0, {}, true, false, true, bar);
    }
    EXPECT_EQ (pixelAt (image, 2, 2).getARGB(), 0xff222222u);

    {
        juce::Graphics g (image);
        lookAndFeel.drawMenuBarItem (g, 40, 20, 0, {}, false, true, false, bar);
    }
    EXPECT_EQ (pixelAt (image, 2, 2).getARGB(), 0xff333333u);

    {
        juce::Graphics g (image);
        lookAndFeel.drawMenuBarBackground (g, 40, 20, true, bar);
    }
    EXPECT_EQ (pixelAt (image, 39, 19).getARGB(), 0xff222222u);

    // Tree views get their connecting lines drawn.
    EXPECT_TRUE (lookAndFeel.areLinesDrawnForTreeView (*std::make_unique<juce::TreeView>()));
}

// The focus ring stands out (over 3:1, the contrast asked of a control's outline) on every
// background it is drawn over: the dark dialogs, the white ones, the main window's black and
// near-black and the framework's own file chooser, drawn in the framework's look.
TEST_F (DefaultLookAndFeelTest, TheFocusRingStandsOutOnEveryBackground)
{
    // Relative luminance: each 8-bit channel is linearised with the sRGB curve, then weighted
    // 0.2126, 0.7152 and 0.0722.
    const auto luminance = [] (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 channel)
        {
            const double v = channel / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const auto contrast = [&] (juce::Colour a, juce::Colour b)
    {
        const auto la = luminance (a), lb = luminance (b);
        // The lighter luminance plus 0.05 over the darker plus 0.05. This runs from 1 for equal
        // colours to 21 for black against white: (1 + 0.05) / (0 + 0.05).
        return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
    };

    // The framework's default look supplies the file chooser's backgrounds, because the chooser is
    // drawn in that look rather than this one.
    auto& framework = juce::LookAndFeel::getDefaultLookAndFeel();
    struct Case { const char* what; juce::Colour background; };
    const Case cases[] = {
        { "dark dialog", juce::Colour (0xff333333) },
        { "white dialog", juce::Colours::white },
        { "main window", juce::Colours::black },
        { "lists", lookAndFeel.findColour (juce::TreeView::backgroundColourId) },
        { "chooser window", framework.findColour (juce::AlertWindow::backgroundColourId) },
        { "chooser list", framework.findColour (juce::ListBox::backgroundColourId) },
        { "chooser field", framework.findColour (juce::TextEditor::backgroundColourId) },
        { "chooser button", framework.findColour (juce::TextButton::buttonColourId) },
    };
    for (const auto& c : cases)
        EXPECT_GT (contrast (x40893_ui::DefaultLookAndFeel::focusColour, c.background), 3.0)
            << c.what << " " << c.background.toDisplayString (true);
}

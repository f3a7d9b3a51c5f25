/*
 * Supplies the application's dark look. The constructor sets colours for menus, buttons, sliders,
 * combo boxes, tree views and text editors, and the font getters fetch named fonts from the shared
 * FontLibrary. Menu bar items get fixed widths that are widened to fit their text. Tabs share one
 * font shrunk to fit every caption and are drawn in the framework's shape. The focus ring is a
 * blue rounded outline drawn inside the focused control.
 */
#include "ui/DefaultLookAndFeel.h"

#include "base/CurrentLanguageModel.h"
#include "ui/FittedFont.h"
#include "ui/FontLibrary.h"

namespace x40893_ui
{

namespace
{
    // Fonts come by key from the FontLibrary singleton, and each getter returns a copy of the
    // stored font.
    const juce::Font& fontOf (const char* key)
    {
        return Singleton<ui::FontLibrary>::getInstance()->getFont (key);
    }

    const juce::Colour lightGrey { 0xffd3d3d3 };
    const juce::Colour barDark   { 0xff222222 };
    const juce::Colour darkGrey  { 0xff333333 };
    const juce::Colour midGrey   { 0xff666666 };
    const juce::Colour nearBlack { 0xff111111 };
    const juce::Colour white     { 0xffffffff };
    const juce::Colour black     { 0xff000000 };

    // Space kept free at either end of a tab's caption.
    constexpr int tabCaptionMargin = 4;
}

// A mid blue: more than 3:1 against the dialogs' dark grey and against white.
const juce::Colour DefaultLookAndFeel::focusColour { 0xff3a8ee6 };

DefaultLookAndFeel::DefaultLookAndFeel()
{
    using namespace juce;

    setColour (PopupMenu::backgroundColourId, darkGrey);
    setColour (PopupMenu::textColourId, lightGrey);
    setColour (PopupMenu::headerTextColourId, lightGrey);
    setColour (PopupMenu::highlightedBackgroundColourId, midGrey);
    setColour (PopupMenu::highlightedTextColourId, white);

    setColour (ToggleButton::textColourId, lightGrey);
    setColour (ToggleButton::tickColourId, black);
    setColour (ToggleButton::tickDisabledColourId, lightGrey);

    // The translucent greys match the dialogs' own buttons.
    setColour (TextButton::buttonColourId, Colour (0x49666666));
    setColour (TextButton::buttonOnColourId, Colour (0x69999999));
    setColour (TextButton::textColourOffId, white);
    setColour (TextButton::textColourOnId, white);

    setColour (ProgressBar::backgroundColourId, darkGrey);
    setColour (ProgressBar::foregroundColourId, midGrey);

    setColour (Slider::backgroundColourId, darkGrey);
    setColour (Slider::thumbColourId, midGrey);
    setColour (Slider::trackColourId, midGrey);
    setColour (Slider::textBoxTextColourId, lightGrey);

    setColour (Label::textColourId, white);

    setColour (ComboBox::backgroundColourId, nearBlack);
    setColour (ComboBox::textColourId, lightGrey);
    setColour (ComboBox::outlineColourId, nearBlack);
    setColour (ComboBox::buttonColourId, nearBlack);
    setColour (ComboBox::arrowColourId, darkGrey);

    setColour (TreeView::backgroundColourId, nearBlack);
    setColour (TreeView::linesColourId, lightGrey);
    setColour (TreeView::dragAndDropIndicatorColourId, darkGrey);
    setColour (TreeView::selectedItemBackgroundColourId, darkGrey);
    setColour (TreeView::oddItemsColourId, nearBlack);
    setColour (TreeView::evenItemsColourId, nearBlack);

    setColour (TextEditor::backgroundColourId, darkGrey);
    setColour (TextEditor::textColourId, lightGrey);
    setColour (TextEditor::highlightColourId, nearBlack);
    setColour (TextEditor::highlightedTextColourId, white);
    setColour (TextEditor::outlineColourId, darkGrey);
    setColour (TextEditor::focusedOutlineColourId, darkGrey);
    setColour (TextEditor::shadowColourId, darkGrey);
}

DefaultLookAndFeel::~DefaultLookAndFeel() = default;

juce::Font DefaultLookAndFeel::getTextButtonFont (juce::TextButton&, int)  { return fontOf ("TextButton"); }
juce::Font DefaultLookAndFeel::getAlertWindowTitleFont()                    { return fontOf ("AlertWindowTitle"); }
juce::Font DefaultLookAndFeel::getAlertWindowMessageFont()                  { return fontOf ("AlertWindowMessage"); }
juce::Font DefaultLookAndFeel::getAlertWindowFont()                         { return fontOf ("AlertWindow"); }

void DefaultLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                                   juce::Colour, bool isOpen, bool isMouseOver)
{
    // Plus/minus boxes rather than triangles, always on light grey.
    juce::LookAndFeel_V2::drawTreeviewPlusMinusBox (g, area, lightGrey, isOpen, isMouseOver);
}

bool DefaultLookAndFeel::areLinesDrawnForTreeView (juce::TreeView&)
{
    // Always true, so every tree view draws its connecting lines.
    return true;
}

void DefaultLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (darkGrey);
}

juce::Font DefaultLookAndFeel::getPopupMenuFont()
{
    return fontOf ("PopupMenu");
}

void DefaultLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (barDark);
}

int DefaultLookAndFeel::menuBarItemWidth (int itemIndex, bool japaneseInterface) noexcept
{
    switch (itemIndex)
    {
        // Fixed widths for the menu titles in order; only the first differs by language, becoming
        // 60 for a Japanese interface.
        case 0:  return japaneseInterface ? 60 : 40;
        case 1:  return 40;
        case 2:  return 80;
        case 3:  return 50;
        default: return 40;
    }
}

int DefaultLookAndFeel::getMenuBarItemWidth (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText)
{
    // Language 1 selects the wider first title.
    const bool japanese = Singleton<x40893_application::CurrentLanguageModel>::getInstance()->language == 1;

    // The fixed widths suit the typeface the interface asks for; the one standing in for it
    // may be wider, and a title must not be cut.
    const int textWidth = juce::roundToInt (std::ceil (fontOf ("PopupMenu").getStringWidthFloat (itemText)));
    // Example: a title measuring 47.3 pixels counts as 48; for item 0 in Japanese the width is 60
    // unless 48 plus menuBarItemPadding is larger.
    return juce::jmax (menuBarItemWidth (itemIndex, japanese), textWidth + menuBarItemPadding);
}

juce::Font DefaultLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return fontOf ("PopupMenu");
}

int DefaultLookAndFeel::getDefaultMenuBarHeight()
{
    // A fixed 20 pixels, whatever font the bar uses.
    return 20;
}

void DefaultLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int, const juce::String& itemText,
                                          bool, bool isMenuOpen, bool, juce::MenuBarComponent&)
{
    // An open menu's title takes the popup menus' dark grey; the other titles keep the bar's
    // darker shade.
    g.fillAll (isMenuOpen ? darkGrey : barDark);

    g.setColour (lightGrey);
    g.setFont (fontOf ("PopupMenu"));
    g.drawText (itemText, 0, 0, width, height, juce::Justification::centred, false);
}

std::unique_ptr<juce::FocusOutline> DefaultLookAndFeel::createFocusRing()
{
    // Drawn over the control, inside its bounds: a ring outside them would be cut by the dialog's
    // edge where a control touches it.
    struct Ring : juce::FocusOutline::OutlineWindowProperties
    {
        juce::Rectangle<int> getOutlineBounds (juce::Component& control) override
        {
            // The ring window covers the control's own screen bounds, with no margin outside them.
            return control.getScreenBounds();
        }

        void drawOutline (juce::Graphics& g, int width, int height) override
        {
            // Insetting by half the stroke keeps the whole line inside the window; a stroke on the
            // very edge would lose its outer half.
            const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (focusRingThickness * 0.5f);
            g.setColour (focusColour);
            g.drawRoundedRectangle (area, 3.0f, focusRingThickness);
        }
    };

    return std::make_unique<juce::FocusOutline> (std::make_unique<Ring>());
}

juce::Font DefaultLookAndFeel::getLabelFont (juce::Label&)
{
    return fontOf ("Label");
}

int DefaultLookAndFeel::getTabButtonBestWidth (juce::TabBarButton&, int)
{
    // Every tab asks for the same 180 pixels, whatever its caption.
    return 180;
}

juce::Font DefaultLookAndFeel::getTabButtonFont (juce::TabBarButton& button, float)
{
    auto font = fontOf ("TabButton");
    // Half the library font's height is passed as the smallest height any fitting may reach.
    const float minimumHeight = font.getHeight() * 0.5f;
    auto& bar = button.getTabbedButtonBar();

    // Each tab's fitting starts from the font the previous tab left, so all tabs end up sharing
    // one font chosen against every caption. Each caption is measured in its text area less 4
    // pixels on each side, the same space drawTabButton draws it in.
    for (int i = 0; i < bar.getNumTabs(); ++i)
        if (auto* tab = bar.getTabButton (i))
            font = ui::fontFittingWidth (font, tab->getButtonText().trim(),
                                         (float) tab->getTextArea().reduced (tabCaptionMargin, 0).getWidth(), minimumHeight);

    return font;
}

void DefaultLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    auto& bar = button.getTabbedButtonBar();
    if (bar.isVertical())
    {
        // Vertical bars keep the framework's own drawing.
        juce::LookAndFeel_V3::drawTabButton (button, g, isMouseOver, isMouseDown);
        return;
    }

    // The framework's background and outline of a horizontal tab.
    const auto activeArea = button.getActiveArea();
    const auto orientation = bar.getOrientation();
    const auto background = button.getTabBackgroundColour();

    const bool atTop = orientation == juce::TabbedButtonBar::TabsAtTop;

    // The front tab, toggled on, is filled flat; the others get a vertical gradient.
    if (button.getToggleState())
        g.setColour (background);
    else
    {
        // Lighter at the bar's outer edge.
        const auto light = background.brighter (0.2f), dark = background.darker (0.1f);
        g.setGradientFill (juce::ColourGradient::vertical (atTop ? light : dark, (float) activeArea.getY(),
                                                           atTop ? dark : light, (float) activeArea.getBottom()));
    }
    g.fillRect (activeArea);

    g.setColour (button.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    auto outline = activeArea;
    // One-pixel lines go on the bottom for tabs at the top and on the top otherwise, then on the
    // left and right sides.
    if (atTop)
        g.fillRect (outline.removeFromBottom (1));
    else
        g.fillRect (outline.removeFromTop (1));
    g.fillRect (outline.removeFromLeft (1));
    g.fillRect (outline.removeFromRight (1));

    // Text alpha is 1 when hovered or pressed, 0.8 otherwise, and 0.3 when disabled.
    const float alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    auto colour = background.contrasting().withMultipliedAlpha (alpha);
    const auto colourId = button.isFrontTab() ? juce::TabbedButtonBar::frontTextColourId : juce::TabbedButtonBar::tabTextColourId;
    // A colour set on the bar wins over one set on this look-and-feel; with neither, the text
    // contrasts with the tab's background.
    if (bar.isColourSpecified (colourId))
        colour = bar.findColour (colourId);
    else if (isColourSpecified (colourId))
        colour = findColour (colourId);

    // Uses the shared fitted font, so this tab's caption matches the others.
    auto font = getTabButtonFont (button, (float) button.getTextArea().getHeight());
    // Keyboard focus shows as an underline on the caption.
    font.setUnderline (button.hasKeyboardFocus (false));
    g.setColour (colour);
    g.setFont (font);
    // The same 4-pixel margins as the font fitting; the final true lets drawText shorten an
    // over-long caption with an ellipsis.
    g.drawText (button.getButtonText().trim(), button.getTextArea().reduced (tabCaptionMargin, 0), juce::Justification::centred, true);
}

} // namespace x40893_ui

#pragma once

#include <juce_core/juce_core.h>

// The start-up's steps that set up the application's shared state, and the helpers that the
// preferences command runs again after the preferences were confirmed. Message thread only.
namespace x40893_application
{
// The typeface the interface asks for; not every system has it, so an installed one that covers
// Latin and Japanese text stands in for it.
inline constexpr const char* requestedTypefaceName = "Arial Unicode MS";
juce::StringArray getFallbackTypefaceNames();

// Language from the system locale, then the font library's typeface and heights, the interface
// typeface of the language model and of the framework's default look and feel.
void setUpLanguageAndFonts();

// Creates the singletons in their fixed order and gives them their first contents: preferences
// with the start-up defaults, text table, data centre, marker-file flags, selections, modal
// state, menus and commands, broadcasters, edit statuses, the instrument's family code, the font
// keys, the port preferences and list font heights, the factory presets on a first start, the
// Japanese framework texts, the undo limits, the initial library and the installed presets; and
// connects what the layers below need of the ones above (transfers, windows' link).
void initialiseApplicationData();

// The 34 font keys of the interface, all in the library's default typeface.
void registerFontKeys();

// Copies "MidiPortAutoScan", "MidiInPort" and "MidiOutPort" into the device manager.
void applyMidiPortPreferences();

// Sizes the list fonts from the lists' row height ("ProgramListHeight" held within 20 to 40;
// x 0.6, truncated) and tells the lists.
void applyListFontHeight();

// Starts a device search with the instrument's family and member codes.
void startDeviceSearch();

// For a Japanese interface: the framework's own standard texts in Japanese.
void installJapaneseFrameworkTexts();

// The marker files in the preferences folder set the developer and debug flags.
void readMarkerFiles();
} // namespace x40893_application

#pragma once

// The keys of the preferences store; they are compared without regard to case.
namespace x40893_preferences::keys
{
inline constexpr const char* midiPortAutoScan      = "MidiPortAutoScan";      // bool, default true
inline constexpr const char* autoReceive           = "AutoReceive";           // bool, default true
inline constexpr const char* warnBeforeWriting     = "WarnBeforeWriting";     // bool, default true
inline constexpr const char* midiInPort            = "MidiInPort";            // text, default empty
inline constexpr const char* midiOutPort           = "MidiOutPort";           // text, default empty
inline constexpr const char* lastSavedFolder       = "LastSavedFolder";       // text, written at start-up only
inline constexpr const char* showPresetWindow      = "ShowPresetWindow";      // bool, start-up default false, readers' default true
inline constexpr const char* programListHeight     = "ProgramListHeight";     // int, start-up default 25, readers' default 0
inline constexpr const char* mainWindowPositionX   = "MainWindowPositionX";   // int, default -1
inline constexpr const char* mainWindowPositionY   = "MainWindowPositionY";   // int, default -1
inline constexpr const char* mainWindowWidth       = "MainWindowWidth";       // int, written only
inline constexpr const char* mainWindowHeight      = "MainWindowHeight";      // int, default the built height
inline constexpr const char* presetWindowPositionX = "PresetWindowPositionX"; // int, default -1
inline constexpr const char* presetWindowPositionY = "PresetWindowPositionY"; // int, default -1
inline constexpr const char* presetWindowWidth     = "PresetWindowWidth";     // int, default the built width
inline constexpr const char* presetWindowHeight    = "PresetWindowHeight";    // int, default the built height
} // namespace x40893_preferences::keys

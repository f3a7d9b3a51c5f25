#pragma once

// Shared by the tests of the program page (program list, favourites, panes) and its benchmark:
// a fresh model filled with varied programs, the list fonts registered, preferences in a
// temporary folder, a recorder in place of the instrument, a recording application link, and
// helpers that deliver the asynchronous notifications the page runs on.

#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/CurrentProgramData.h"
#include "data/CurrentValueTransmitter.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/parameters/ParameterDescriptor.h"
#include "data/SelectedProgramStatus.h"
#include "ui/ApplicationLink.h"
#include "ui/FontLibrary.h"
#include "support/MessageLoop.h"
#include "support/ScopedModifierKeys.h"
#include "support/ScopedConfigHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace programpage
{
inline x40893_data::LibraryData& library() { return x40893_data::DataCenter::getInstance()->library; }
inline application::ApplicationUndoManager& undoManager() { return *application::ApplicationUndoManager::getInstance(); }
inline ui::SelectedProgramStatus& selection() { return *ui::SelectedProgramStatus::getInstance(); }
inline x40893_data::CurrentProgramData& currentProgram() { return *x40893_data::CurrentProgramData::getInstance(); }

// The fonts the page asks for, as the start-up registers them for a row height of 25.
inline void registerPageFonts()
{
    auto* fonts = ui::FontLibrary::getInstance();
    const auto name = fonts->getDefaultFontName();

    for (const char* key : { "ProgramListNumber", "ProgramListName", "ProgramListVoiceType", "ProgramListVco1Wave",
                             "ProgramListVco2Wave", "ProgramListMultiType", "ProgramListScaleSet" })
        fonts->addFont (key, juce::Font (name, 15.0f, juce::Font::plain));

    fonts->addFont ("FavoriteDisplayNumber", juce::Font (name, 18.0f, juce::Font::plain));
    fonts->addFont ("FavoriteDisplayName", juce::Font (name, 16.0f, juce::Font::plain));
}

// Writes a one-byte list field of the program body (group 1) the way the tables read it.
inline void setBodyField (x40893_data::ProgramData& program, int index, int value)
{
    ParameterDescriptor descriptor {};
    if (findParameterDescriptor (program.binary, ParameterId { 1, (int16_t) index }, descriptor))
        program.binary[programDataBlocks[1].offset + descriptor.byteOffset] = (juce::uint8) value;
}

inline void setTuningByte (x40893_data::ProgramData& program, int value)
{
    program.binary[x40893_data::ProgramData::tuningOffset] = (juce::uint8) value;
}

// A program whose bytes and name tell where it came from.
inline x40893_data::ProgramData makeProgram (const juce::String& name, int seed)
{
    x40893_data::ProgramData program;
    program.setProgramName (name);
    setBodyField (program, 3, seed % 5);        // voice type
    setBodyField (program, 4, seed % 3);        // VCO 1 wave
    setBodyField (program, 10, (seed / 3) % 3); // VCO 2 wave
    setBodyField (program, 16, (seed / 2) % 3); // multi type
    static const int tunings[] = { 0, 3, 4, 14, 22, 128, 133, 139, 1, 0 };
    setTuningByte (program, tunings[seed % 10]);
    program.information.programmer = "Programmer " + juce::String (seed);
    program.updateHash();
    return program;
}

inline juce::String libraryProgramName (int n)
{
    static const char* words[] = { "Brass", "Pad", "Lead", "Bass", "Keys", "Strings", "Bells", "Sweep", "Pluck", "Organ" };
    return juce::String (words[n % 10]) + " " + juce::String (n + 1);
}

// Every library program distinct and named after its number; favourites as initialised (0..15).
inline void fillVariedLibrary()
{
    auto& lib = library();
    for (int n = 0; n < x40893_data::LibraryData::numPrograms; ++n)
        lib.programs[(size_t) n] = makeProgram (libraryProgramName (n), n);
}

// Installs presets whose program q of preset p is named "P<p>-<q>".
inline void installPresets (int count)
{
    auto& presets = x40893_data::DataCenter::getInstance()->presetLibrary;
    presets.clear();

    for (int p = 0; p < count; ++p)
    {
        auto preset = std::make_unique<x40893_data::PresetData>();
        preset->information.DataID = "preset-" + juce::String (p);
        preset->information.Name = "Preset " + juce::String (p + 1);
        for (int q = 0; q < 8; ++q)
            preset->programs[(size_t) q] = makeProgram ("P" + juce::String (p) + "-" + juce::String (q), p + q);
        presets.append (*preset);
    }
}

inline std::vector<juce::String> programNames (int first, int count)
{
    std::vector<juce::String> names;
    for (int n = first; n < first + count; ++n)
        names.push_back (library().getProgram (n).getProgramName().trimEnd());
    return names;
}

inline std::vector<int> favorites()
{
    std::vector<int> values;
    for (const auto& bank : library().favorites.programNumbers)
        for (auto v : bank)
            values.push_back (v);
    return values;
}

// Delivers what the page hears asynchronously: the undo manager's change message, the
// data-change broadcast, the published selection and the current program, until none is left.
inline void settle()
{
    for (int pass = 0; pass < 3; ++pass)
    {
        undoManager().dispatchPendingMessages();
        data::DataChangeBroadcaster::getInstance()->handleUpdateNowIfNeeded();
        selection().handleUpdateNowIfNeeded();
        currentProgram().handleUpdateNowIfNeeded();
    }
}

using qztest::flushMessages;
using qztest::pumpUntil;

using qztest::ScopedModifierKeys;

// A mouse event of the main mouse source on a component, as the framework delivers it.
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys mods = {}, juce::Point<float> downPosition = {},
                                    int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, downPosition, now, clicks, dragged);
}

// Stands in for the application: records the dropped files it is handed.
class RecordingApplicationLink : public ui::ApplicationLink
{
public:
    RecordingApplicationLink() { ui::ApplicationLink::connect (this); }
    ~RecordingApplicationLink() override { ui::ApplicationLink::connect (nullptr); }

    juce::ApplicationCommandManager& getCommandManager() override { return commandManager; }
    void openDroppedLibraryFile (const juce::File& file) override  { calls.add ("library " + file.getFileName()); }
    void loadDroppedProgramFile (const juce::File& file) override  { calls.add ("program " + file.getFileName()); }
    void importDroppedPresetFile (const juce::File& file) override { calls.add ("preset " + file.getFileName()); }
    void loadUserUnitFile (const juce::File& file, int, int) override { calls.add ("unit " + file.getFileName()); }

    juce::ApplicationCommandManager commandManager;
    juce::StringArray calls;
};

// The model and services of the page, fresh for each test; everything goes at the end.
class PageEnvironment
{
public:
    PageEnvironment()
    {
        x40893_preferences::PreferencesData::getInstance()->writeStartupDefaults();
        undoManager().setMaxNumberOfStoredUnits (application::ApplicationUndoManager::applicationMaxUnits,
                                                 application::ApplicationUndoManager::applicationMinTransactions);
        data::DataChangeBroadcaster::getInstance();
        registerPageFonts();
        fillVariedLibrary();
        x40893_data::CurrentValueTransmitter::connect (&transmitter);
        currentProgram();
    }

    ~PageEnvironment()
    {
        x40893_data::CurrentValueTransmitter::disconnect (&transmitter);
        // A drag image still fading out has a window of its own; it goes while the display
        // connection is there.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
        juce::DeletedAtShutdown::deleteAll();
    }

    class Transmitter : public x40893_data::CurrentValueTransmitter
    {
    public:
        void transmitCurrentProgram (const x40893_data::ProgramData& program) override { programs.push_back (program); }
        void transmitCurrentTuneScale (const x40893_data::TuneScaleData&) override {}
        void transmitCurrentTuneOct (const x40893_data::TuneOctData&) override {}
        std::vector<x40893_data::ProgramData> programs;
    };

    ScopedConfigHome configHome;
    Transmitter transmitter;
};
} // namespace programpage

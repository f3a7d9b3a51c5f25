#pragma once

// Shared by the tests of the tuning page, its dialogs and the Scala commands: a fresh model and
// tuning globals per test, the fonts the page names, a stand-in for the application behind
// ui::ApplicationLink (a command manager whose target records every command and carries out
// undo, redo and the Scala commands), a scripted user for the file choosers, mouse events for
// the sliders and a window to put the page in.

#include "app/commands/TuningImportExportCommands.h"
#include "base/DataEditStatus.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/tuning/CurrentTuneOctData.h"
#include "data/tuning/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "data/tuning/TuningGlobals.h"
#include "files/scala/KeyboardMap.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/notes/MidiNoteReceiveTask.h"
#include "midi/CQRVMidiTestSupport.h"
#include "tuning_ui/TuningEditorSlider.h"
#include "ui/ApplicationLink.h"
#include "ui/FontLibrary.h"
#include "ui/ModalDialogState.h"
#include "ui/ModalLoopDriver.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

namespace tuningtest
{
inline x40893_data::LibraryData& library() { return Singleton<x40893_data::DataCenter>::getInstance()->library; }
inline application::ApplicationUndoManager& undoManager() { return *Singleton<application::ApplicationUndoManager>::getInstance(); }
inline bool libraryEdited() { return Singleton<application::DataEditStatus>::getInstance()->isEdited(); }
inline bool modalFlag() { return Singleton<ui::ModalDialogState>::getInstance()->isModalDialogOpen(); }

using qzmiditest::pumpUntil;

// Lets every message already posted run (asynchronous updates, change messages).
inline void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

inline TuningNote makeNote (int noteValue, int fraction)
{
    TuningNote note;
    note.note = (juce::uint8) (noteValue & 0x7F);
    note.setFraction (fraction);
    return note;
}

// The main tab bar's six tabs, the tuning page's tab last (index 5).
inline void addMainTabs (juce::TabbedButtonBar& tabs)
{
    tabs.addTab ("PROGRAM", juce::Colours::black, 0);
    for (int i = 1; i <= 5; ++i)
        tabs.addTab ("TAB " + juce::String (i), juce::Colours::black, i);
}

// The command target of the stand-in application: records every command, undoes and redoes
// (19, 20) and runs the Scala commands (11, 12, 13). Like the application's, every command is
// disabled while a modal dialog is open.
class RecordingCommandTarget : public juce::ApplicationCommandTarget
{
public:
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }

    void getAllCommands (juce::Array<juce::CommandID>& commands) override
    {
        commands.addArray ({ 11, 12, 13, 18, 19, 20, 25, 30, 31 });
    }

    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo ("Command " + juce::String (id), {}, "Test", 0);
        if (id == 19)
            info.addDefaultKeypress ('z', juce::ModifierKeys::commandModifier);
        if (id == 20)
            info.addDefaultKeypress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
        info.setActive (! modalFlag());
    }

    bool perform (const InvocationInfo& info) override
    {
        performed.push_back (info.commandID);
        switch (info.commandID)
        {
            case 11: x40893_menu::importScalaTuning(); break;
            case 12: x40893_menu::importTuningMap(); break;
            case 13: x40893_menu::exportTuning(); break;
            case 19: undoManager().undo(); break;
            case 20: undoManager().redo(); break;
            default: break;
        }
        return true;
    }

    std::vector<int> performed;
};

class FakeApplicationLink : public ui::ApplicationLink
{
public:
    FakeApplicationLink()
    {
        commandManager.registerAllCommandsForTarget (&target);
        commandManager.setFirstCommandTarget (&target);
        connect (this);
    }

    ~FakeApplicationLink() override
    {
        if (get() == this)
            connect (nullptr);
        commandManager.setFirstCommandTarget (nullptr);
    }

    juce::ApplicationCommandManager& getCommandManager() override { return commandManager; }
    void openDroppedLibraryFile (const juce::File&) override {}
    void loadDroppedProgramFile (const juce::File&) override {}
    void importDroppedPresetFile (const juce::File&) override {}
    void loadUserUnitFile (const juce::File&, int, int) override {}

    // What the application connects: the free operations behind commands 11 and 12.
    void importScalaTuning() override { x40893_menu::importScalaTuning(); }
    void importTuningMap() override  { x40893_menu::importTuningMap(); }

    RecordingCommandTarget target;
    juce::ApplicationCommandManager commandManager;
};

// The user at the file choosers: hands out the files queued, one per chooser (a default File
// cancels), and notes what each chooser and error showed.
class ScriptedUser : public x40893_menu::TuningCommandInteraction
{
public:
    ScriptedUser()  { x40893_menu::setTuningCommandInteraction (this); }
    ~ScriptedUser() override { x40893_menu::setTuningCommandInteraction (nullptr); }

    struct Chooser
    {
        juce::String title, wildcard;
        bool save;
        bool modalFlagWhileOpen;
    };

    juce::File chooseFileToOpen (const juce::String& title, const juce::String& wildcard) override { return next (title, wildcard, false); }
    void showReadError (int code) override  { readErrors.push_back (code); }
    void showWriteError (int code) override { writeErrors.push_back (code); }
    void showWriteError (int code, const juce::StringArray& lines) override
    {
        writeErrors.push_back (code);
        notes.push_back (lines);
    }
    void showExportNote (const juce::String&, const juce::StringArray& lines) override { notes.push_back (lines); }

    std::deque<juce::File> files;
    std::vector<Chooser> choosers;
    std::vector<int> readErrors, writeErrors;
    std::vector<juce::StringArray> notes;   // of every export message that has them

private:
    juce::File next (const juce::String& title, const juce::String& wildcard, bool save)
    {
        choosers.push_back ({ title, wildcard, save, modalFlag() });
        if (files.empty())
            return {};
        auto file = files.front();
        files.pop_front();
        return file;
    }
};

// A mouse event on a component at a position of its own.
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition,
                                      bool dragged, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, downPosition, now, 1, dragged);
}

// A vertical drag on a slider: press in its middle, move by dy pixels (down is positive), release.
inline void dragSlider (TuningEditor::Slider& slider, float dy)
{
    const juce::Point<float> down (slider.getWidth() / 2.0f, slider.getHeight() / 2.0f);
    slider.mouseDown (mouseEventOn (slider, down, down, false));
    if (dy != 0.0f)
        slider.mouseDrag (mouseEventOn (slider, down + juce::Point<float> (0.0f, dy), down, true));
    slider.mouseUp (mouseEventOn (slider, down + juce::Point<float> (0.0f, dy), down, dy != 0.0f, {}));
}

// A drag that passes through the given offsets before it is let go at the last one.
inline void dragSliderThrough (TuningEditor::Slider& slider, std::initializer_list<float> offsets)
{
    const juce::Point<float> down (slider.getWidth() / 2.0f, slider.getHeight() / 2.0f);
    slider.mouseDown (mouseEventOn (slider, down, down, false));
    float last = 0.0f;
    for (auto dy : offsets)
    {
        slider.mouseDrag (mouseEventOn (slider, down + juce::Point<float> (0.0f, dy), down, true));
        last = dy;
    }
    slider.mouseUp (mouseEventOn (slider, down + juce::Point<float> (0.0f, last), down, true, {}));
}

// One notch of the wheel, up (+1) or down (-1).
inline void wheelSlider (TuningEditor::Slider& slider, int direction)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.25f * (float) direction;
    const juce::Point<float> at (slider.getWidth() / 2.0f, slider.getHeight() / 2.0f);
    slider.mouseWheelMove (mouseEventOn (slider, at, at, false, {}), wheel);
}

// Types a text into a slider's value box and presses return.
inline void typeIntoSlider (TuningEditor::Slider& slider, const juce::String& text)
{
    auto* box = slider.getValueBox();
    ASSERT_NE (box, nullptr);
    box->showEditor();
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, false);
    box->hideEditor (false);
}

// The steps of a modal dialog's test, one per tick of the loop driver. A step never runs the
// message loop itself (which could call the driver again from inside the step); what it posts,
// a button click for one, runs in the dialog's own loop before the next step: the next step
// waits for a message posted after the step, which the queue delivers after the step's own
// (a timer tick already queued would otherwise run it first on a busy machine). The first step
// waits the same way for what the dialog posted while it was built (its own async updates): the
// driver's timer, due since before the dialog, may tick before they have run.
template <typename Content>
qztest::ModalLoopDriver::Step dialogSteps (std::vector<std::function<void (Content&, juce::Component& window)>> steps)
{
    enum class Queue { unseen, settling, settled };
    auto next = std::make_shared<size_t> (0);
    auto queue = std::make_shared<Queue> (Queue::unseen);
    const auto settle = [queue]
    {
        *queue = Queue::settling;
        juce::MessageManager::callAsync ([queue] { *queue = Queue::settled; });
    };

    return [steps, next, queue, settle] (juce::Component& modal)
    {
        auto* window = dynamic_cast<juce::DialogWindow*> (&modal);
        auto* content = window != nullptr ? dynamic_cast<Content*> (window->getContentComponent()) : nullptr;
        if (content == nullptr || *next >= steps.size())
            return content != nullptr;

        if (*queue == Queue::unseen)
            settle();
        if (*queue != Queue::settled)
            return false;

        steps[(*next)++] (*content, modal);
        settle();
        return *next >= steps.size();
    };
}

// A top-level window that routes command keys to the command manager, as the main window does.
class TestWindow : public juce::Component
{
public:
    TestWindow (juce::Component& content, juce::ApplicationCommandManager* commands)
    {
        setOpaque (true);
        addAndMakeVisible (content);
        setSize (content.getWidth(), content.getHeight());
        if (commands != nullptr)
            addKeyListener (commands->getKeyMappings());
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~TestWindow() override
    {
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    // A key as the window system would hand it over.
    bool pressKey (const juce::KeyPress& key)
    {
        auto* peer = getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }
};

// Every test starts from fresh singletons, the tuning page's start-up values, the fonts the page
// names, a recorder in place of the background senders and the stand-in application.
class TuningUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetEverything();
        auto* fonts = Singleton<ui::FontLibrary>::getInstance();
        fonts->addFont ("TuningSliderCent", juce::Font ("DejaVu Sans", 13.0f, juce::Font::plain));
        fonts->addFont ("HeaderModeButton", juce::Font ("DejaVu Sans", 11.0f, juce::Font::plain));
        fonts->addFont ("ImageTextButton", juce::Font ("DejaVu Sans", 13.0f, juce::Font::plain));
        fonts->addFont ("Label", juce::Font ("DejaVu Sans", 14.0f, juce::Font::plain));
        undoManager().setMaxNumberOfStoredUnits (100000000, 10000);
        link = std::make_unique<FakeApplicationLink>();
        useRecorder();
    }

    void TearDown() override
    {
        link.reset();
        resetEverything();
    }

    void useRecorder()
    {
        recorder = &Singleton<x40893_midi::MidiCommunicationManager>::getInstance()->useTransmitter (
            std::make_unique<x40893_midi::MidiCommunicationManager::RecordingTransmitter>());
    }

    static void resetEverything()
    {
        juce::DeletedAtShutdown::deleteAll();
        currentTuningSlot = 6;
        tuningPageActive = 0;
        displayedOctave = 5;
        std::memset (noteOnFlags, 0, sizeof (noteOnFlags));
        std::memset (pitchClassOnFlags, 0, sizeof (pitchClassOnFlags));
        std::memset (x40893_data::tuneScaleEditBuffer, 0, sizeof (x40893_data::tuneScaleEditBuffer));
        std::memset (x40893_data::tuneOctEditBuffer, 0, sizeof (x40893_data::tuneOctEditBuffer));
        x40893_file::keyboardMap = {};
        x40893_file::currentKeyboardMapFileName.clear();
    }

    std::unique_ptr<FakeApplicationLink> link;
    x40893_midi::MidiCommunicationManager::RecordingTransmitter* recorder = nullptr;
};
} // namespace tuningtest

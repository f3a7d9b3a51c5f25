#include "app/InstanceHandOver.h"
#include "app/qzRezudadidApplication.h"
#include "base/DataEditStatus.h"
#include "base/PreferencesData.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/actions/SetProgramNameAction.h"
#include "files/LibraryFileWriter.h"
#include "files/presets/PresetFileManager.h"
#include "files/WriteErrorCode.h"
#include "platform/SingleInstanceChannel.h"
#include "support/SingleInstanceChannelNames.h"

#include "files/ZipTestSupport.h"
#include "support/ApplicationShellFixture.h"
#include "support/InstrumentOnPorts.h"
#include "support/LibraryFiles.h"
#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"
#include "support/Snapshot.h"

#include <cstring>
#include <future>

using Request = qztest::SimulatedInstrument::Request;
using x40893_preferences::PreferencesData;
using x40893_ui::MainWindowManager;

namespace
{
// The application object itself, started and stopped as the framework would, in a temporary
// preferences folder and on virtual MIDI ports.
class ApplicationObjectTest : public qztest::ApplicationShellFixture
{
protected:
    ApplicationObjectTest() { initialiseInSetUp = false; }

    // No search and no receive: the start-up completes at once with the ports closed.
    void startQuietly (qzRezudadidApplication& app)
    {
        PreferencesData::getInstance()->setBool ("MidiPortAutoScan", false);
        PreferencesData::getInstance()->setBool ("AutoReceive", false);
        app.initialise ({});
        ASSERT_TRUE (pumpUntil ([&] { return app.getStartupProcess().isDone(); }));
    }

    MainAppWindow* window() { return MainWindowManager::getInstance()->getMainWindow(); }

    juce::String nameOf (int n) { return x40893_data::DataCenter::getInstance()->library.getProgram (n).getProgramName().trim(); }

    // This process as the running instance: its channel hands later starts' lines over.
    void listenForLaterStarts (platform::SingleInstanceChannel& channel)
    {
        ASSERT_EQ (channel.start ({}, [] (const juce::String& line) { return x40893_application::InstanceHandOver::getInstance().receive (line); }),
                   platform::SingleInstanceChannel::StartResult::listening);
    }

    // A library file whose first program has the given name.
    juce::File writeLibrary (const juce::String& fileName, const juce::String& firstProgramName)
    {
        const auto file = tmp / fileName;
        EXPECT_EQ (qztest::writeLibrary (file, firstProgramName), WriteErrorCode::NoError);
        return file;
    }

    ziptest::TempFolder tmp;
};
} // namespace

TEST_F (ApplicationObjectTest, AFirstStartBuildsTheWindowInstallsThePresetsAndReceivesOnce)
{
    qztest::InstrumentOnPorts instrument { *midiBackend };
    {
        qzRezudadidApplication app;
        app.initialise ({});

        ASSERT_NE (window(), nullptr);
        EXPECT_TRUE (window()->isVisible());
        EXPECT_EQ (window()->getName(), "parvoline qz Raruv Rezudadid - Untitled");
        EXPECT_EQ (window()->getWidth(), 870);
        EXPECT_EQ (x40893_file::PresetFileManager::getInstance()->catalogue->getNumChildElements(), 1);
        EXPECT_FALSE (PreferencesData::getInstance()->getBool ("ShowPresetWindow", true));

        // The search finds the instrument; the library and then the user data arrive, each as
        // one undo step, once.
        ASSERT_TRUE (pumpUntil ([&] { return app.getStartupProcess().isDone() && ! midiDeviceScanning
                                             && ! ui::ModalDialogState::getInstance()->isModalDialogOpen(); }, 60000));
        EXPECT_EQ (instrument.requests (Request::deviceSearch), 1);
        EXPECT_EQ (instrument.requests (Request::programRequest), 500);
        EXPECT_EQ (instrument.requests (Request::unitStatus), 48);
        auto* undo = application::ApplicationUndoManager::getInstance();
        EXPECT_EQ (undo->getUndoDescription(), "Receive UserData");
        EXPECT_EQ (std::memcmp (x40893_data::DataCenter::getInstance()->library.getProgram (0).binary,
                                instrument.sim->programs[0].data(), 1024), 0);

        pump();
        EXPECT_TRUE (window()->getName().endsWith (text ("CommonWindowTitleModified")));
        EXPECT_TRUE (qztest::writeSnapshot (*window(), "main-window-after-receive"));

        const auto bounds = window()->getBounds();
        app.shutdown();

        EXPECT_EQ (window(), nullptr);
        auto* preferences = PreferencesData::getInstance();
        EXPECT_EQ (preferences->getInt ("MainWindowPositionX", -5), bounds.getX());
        EXPECT_EQ (preferences->getInt ("MainWindowPositionY", -5), bounds.getY());
        EXPECT_EQ (preferences->getInt ("MainWindowHeight", -5), bounds.getHeight());
    }
}

TEST_F (ApplicationObjectTest, TheCloseButtonIsTheQuitRequestWithItsQuestion)
{
    qzRezudadidApplication app;
    startQuietly (app);

    auto* undo = application::ApplicationUndoManager::getInstance();
    undo->beginNewTransaction ("Rename");
    undo->perform (new x40893_action::SetProgramNameAction (0, "Edited"));

    for (const int button : { 0, 2 })
    {
        SCOPED_TRACE (button);
        AlertAnswer answer;
        answer.button = button;
        auto driver = answerAlerts (answer);
        window()->closeButtonPressed();
        EXPECT_EQ (answer.shown, 1);
        EXPECT_EQ (answer.title, text ("FileDiscardCheckTitle"));
        // The window never closes itself; Cancel keeps the program running.
        ASSERT_NE (window(), nullptr);
        EXPECT_EQ (quitRequests, button == 2 ? 1 : 0);
    }

    app.shutdown();
}

TEST_F (ApplicationObjectTest, ALaterStartHandsItsLibraryToTheRunningWindow)
{
    ScopedEnvironment runtime ("XDG_RUNTIME_DIR", tmp.folder.getFullPathName().toRawUTF8());
    platform::SingleInstanceChannel channel;
    ASSERT_NO_FATAL_FAILURE (listenForLaterStarts (channel));
    const auto file = writeLibrary ("handed over.pvlnqzlib", "Handed Over");
    const auto lateFile = writeLibrary ("too late.pvlnqzlib", "Too Late");

    {
        qzRezudadidApplication app;
        startQuietly (app);

        // The program started a second time with the file: it hands the file over and ends, once
        // this message loop has taken it.
        juce::ChildProcess second;
        ASSERT_TRUE (second.start (juce::StringArray { QZ_APPLICATION, file.getFullPathName() }));
        const bool ended = pumpUntil ([&] { return ! second.isRunning(); }, 20000);
        if (! ended)
            second.kill();
        ASSERT_TRUE (ended);
        EXPECT_EQ (second.getExitCode(), 0u);

        ASSERT_TRUE (pumpUntil ([&] { return window()->getName().endsWith ("handed over.pvlnqzlib"); }));
        EXPECT_EQ (nameOf (0), "Handed Over");
        EXPECT_EQ (window()->getName(), "parvoline qz Raruv Rezudadid - handed over.pvlnqzlib");

        app.shutdown();

        // A command line that arrives after the shut-down is dropped, not kept for later.
        using x40893_application::InstanceHandOver;
        InstanceHandOver::getInstance().receive (InstanceHandOver::makeCommandLine ({ lateFile.getFullPathName() }, tmp.folder));
    }

    // Not even an application started again in this process opens it.
    qzRezudadidApplication again;
    startQuietly (again);
    ASSERT_TRUE (qztest::flushMessages());
    EXPECT_FALSE (window()->getName().endsWith ("too late.pvlnqzlib"));
    EXPECT_NE (nameOf (0), "Too Late");
    again.shutdown();
}

TEST_F (ApplicationObjectTest, AfterTheCloseButtonsQuitALaterStartsLineIsRefused)
{
    ScopedEnvironment runtime ("XDG_RUNTIME_DIR", tmp.folder.getFullPathName().toRawUTF8());
    platform::SingleInstanceChannel channel;
    ASSERT_NO_FATAL_FAILURE (listenForLaterStarts (channel));
    const auto file = writeLibrary ("handed over.pvlnqzlib", "Handed Over");

    qzRezudadidApplication app;
    startQuietly (app);

    // The line is on its way while the quit is asked for (the framework's quit is only counted
    // here, so the application would take it if the quit did not close the hand-over).
    using platform::SingleInstanceChannel;
    auto answer = std::async (std::launch::async, [&]
    {
        using x40893_application::InstanceHandOver;
        return SingleInstanceChannel::handOver (channel.getSocketFile(), InstanceHandOver::makeCommandLine ({ file.getFullPathName() }, tmp.folder), 20000);
    });
    window()->closeButtonPressed();
    ASSERT_EQ (quitRequests, 1);

    ASSERT_TRUE (pumpUntil ([&] { return answer.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }, 30000));
    EXPECT_EQ (answer.get(), SingleInstanceChannel::Answer::refused);
    ASSERT_TRUE (qztest::flushMessages());
    EXPECT_NE (nameOf (0), "Handed Over");
    app.shutdown();
}

#include "app/qzRezudadidApplication.h"

#include "base/CQRVResource.h"
#include "base/CurrentLanguageModel.h"
#include "base/DataEditStatus.h"
#include "base/LastSavedFileStatus.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "base/PreferencesDataChangeBroadcaster.h"
#include "data/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "midi/MidiCommunicationManager.h"
#include "midi/MidiDeviceManager.h"
#include "ui/MidiCommunicationDialogRunner.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/SelectedUserRevFXStatus.h"

namespace
{
constexpr int undoUnitLimit = 2000000;
constexpr int undoMinTransactions = 20;
constexpr int deviceFamilyCode = 0x151;
} // namespace

void initialiseApplicationData()
{
    using x40893_preferences::PreferencesData;

    // Created first among the data singletons, so it is deleted after every window has
    // stored its bounds in it.
    PreferencesData::getInstance()->writeStartupDefaults();

    // Every model singleton that follows listens to the undo manager, so it must be created
    // (and therefore deleted) before them all.
    application::ApplicationUndoManager::getInstance();

    CQRVResource::getInstance();
    application::PreferencesDataChangeBroadcaster::getInstance();
    x40893_data::DataCenter::getInstance();

    ui::SelectedProgramStatus::getInstance();
    ui::SelectedUserOscStatus::getInstance();
    ui::SelectedUserModFXStatus::getInstance();
    ui::SelectedUserDelFXStatus::getInstance();
    ui::SelectedUserRevFXStatus::getInstance();

    application::DataEditStatus::getInstance();
    application::LastSavedFileStatus::getInstance();

    application::ApplicationUndoManager::getInstance()->setMaxNumberOfStoredUnits (undoUnitLimit, undoMinTransactions);

    x40893_data::DataCenter::getInstance()->library.initialise();

    midi::MidiDeviceManager::getInstance()->setDeviceFamilyCode (deviceFamilyCode);
    x40893_application::ApplicationStartupProcess::applyMidiPortPreferences();

    // From here on the model's current values reach the instrument (the manager connects itself
    // as their transmitter when it is built), and transfers run under the progress dialog.
    x40893_midi::MidiCommunicationManager::getInstance()
        ->setCommunicationRunner (std::make_unique<ui::MidiCommunicationDialogRunner>());
}

//==============================================================================
qzRezudadidApplication::MainWindow::MainWindow (const juce::String& name, bool placeOnDesktop)
    : DocumentWindow (name, juce::Colour (0xff111111), DocumentWindow::allButtons, placeOnDesktop)
{
    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();

    const int x = preferences->getInt (keys::mainWindowPositionX, -1);
    const int y = preferences->getInt (keys::mainWindowPositionY, -1);
    const int height = juce::jlimit (minHeight, maxHeight, preferences->getInt (keys::mainWindowHeight, minHeight));

    setUsingNativeTitleBar (true);

    // A position partly beyond the left or top screen edge is not restored.
    if (x < 0 || y < 0)
    {
        centreWithSize (width, height);
    }
    else
    {
        setResizeLimits (width, minHeight, width, maxHeight);
        setBounds (x, y, width, height);
    }

    setResizable (true, false);
    rememberBounds();

    if (placeOnDesktop)
        setVisible (true);
}

qzRezudadidApplication::MainWindow::~MainWindow()
{
    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();
    preferences->setInt (keys::mainWindowPositionX, lastBounds.getX());
    preferences->setInt (keys::mainWindowPositionY, lastBounds.getY());
    preferences->setInt (keys::mainWindowWidth, lastBounds.getWidth());
    preferences->setInt (keys::mainWindowHeight, lastBounds.getHeight());
}

void qzRezudadidApplication::MainWindow::resized()
{
    DocumentWindow::resized();
    rememberBounds();
}

void qzRezudadidApplication::MainWindow::moved()
{
    DocumentWindow::moved();
    rememberBounds();
}

void qzRezudadidApplication::MainWindow::rememberBounds()
{
    lastBounds = getBounds();
}

void qzRezudadidApplication::MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}

//==============================================================================
void qzRezudadidApplication::initialise (const juce::String&)
{
    auto* language = x40893_application::CurrentLanguageModel::getInstance();
    language->chooseFromSystemLocale();

    initialiseApplicationData();

    mainWindow = std::make_unique<MainWindow> (getApplicationName());

    // In automatic mode this starts the device search, whose end opens the ports; otherwise
    // the named ports open now and the start-up completes when the message loop runs.
    auto* devices = midi::MidiDeviceManager::getInstance();
    devices->openPorts();
    if (! devices->isAutoScan())
        startupProcess.triggerAsyncUpdate();
}

void qzRezudadidApplication::shutdown()
{
    midi::MidiDeviceManager::getInstance()->closePorts();

    // The window stores its bounds in the preferences, which are written after it.
    mainWindow = nullptr;
}

void qzRezudadidApplication::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->toFront (true);

    // The search holds the MIDI devices open; quitting waits until it has ended.
    if (midiDeviceScanning)
        return;

    quit();
}

void qzRezudadidApplication::anotherInstanceStarted (const juce::String&) {}

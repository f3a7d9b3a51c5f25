#include "app/ApplicationInitialisation.h"

#include "app/ApplicationShellLink.h"
#include "app/FactoryPresetInstaller.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "app/menu/ApplicationMenuManager.h"
#include "base/CQRVResource.h"
#include "base/CurrentLanguageModel.h"
#include "base/DataEditStatus.h"
#include "base/DebugModeModel.h"
#include "base/LastSavedFileStatus.h"
#include "base/PreferenceKeys.h"
#include "base/PreferencesData.h"
#include "base/PreferencesDataChangeBroadcaster.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "data/SelectedProgramStatus.h"
#include "midi/communication/MidiCommunicationManager.h"
#include "midi/device/MidiDeviceManager.h"
#include "ui/FontLibrary.h"
#include "ui/MidiCommunicationDialogRunner.h"
#include "ui/ModalDialogState.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/SelectedUserRevFXStatus.h"
#include "ui/widgets/ListRowHeight.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace x40893_application
{
namespace
{
constexpr int deviceFamilyCode = 0x151;
constexpr float listFontFactor = 0.6f;

struct FontKey
{
    const char* key;
    float height;
};

// In this order; a key given twice keeps its first height.
const FontKey fontKeys[] = {
    { "ProgramListNumber", 16 },       { "ProgramListName", 18 },        { "ProgramListCategory", 16 },
    { "ProgramListLike", 16 },         { "ProgramListVoiceType", 16 },   { "ProgramListVco1Wave", 16 },
    { "ProgramListVco2Wave", 16 },     { "ProgramListSliderAssign", 16 }, { "ProgramListMultiType", 16 },
    { "ProgramListExpMain", 16 },      { "FavoriteDisplayNumber", 18 },  { "FavoriteDisplayName", 16 },
    { "ProgramListScaleSet", 16 },     { "PresetListItemPresetData", 16 }, { "PresetListItemProgram", 16 },
    { "MidiCommunicationDialogStatus", 18 }, { "MidiCommunicationDialogDetail", 16 },
    { "HeaderModeButton", 12 },        { "HeaderProgDisplay", 20 },      { "TabBarButton", 12 },
    { "PopupMenu", 16 },               { "TextButton", 16 },             { "ImageTextButton", 16 },
    { "Label", 16 },                   { "AlertWindow", 16 },            { "AlertWindowTitle", 18 },
    { "AlertWindowMessage", 16 },      { "TabButton", 18 },              { "DialogText", 20 },
    { "TuningDisplayNumber", 16 },     { "UserScaleButton", 16 },        { "TabBarButton", 16 },
    { "TuningSliderCent", 16 },        { "TuningSliderNote", 16 },
};

static_assert (sizeof (fontKeys) / sizeof (fontKeys[0]) == 34, "34 registrations");

// The keys whose height follows the list row height.
const char* const listFontKeys[] = {
    "ProgramListNumber", "ProgramListName", "ProgramListCategory", "ProgramListLike", "ProgramListVoiceType",
    "ProgramListVco1Wave", "ProgramListVco2Wave", "ProgramListSliderAssign", "ProgramListMultiType",
    "ProgramListExpMain", "PresetListItemPresetData", "PresetListItemProgram", "ProgramListScaleSet"
};

// The framework's translation format; keys compare with regard to case.
const char* const japaneseFrameworkTexts =
    u8"language: Japanese\n"
    u8"countries: ja\n"
    u8"\n"
    u8"\"Cut\" = \"カット\"\n"
    u8"\"Copy\" = \"コピー\"\n"
    u8"\"Paste\" = \"ペースト\"\n"
    u8"\"Delete\" = \"クリア\"\n"
    u8"\"Select All\" = \"すべてを選択\"\n"
    u8"\"Undo\" = \"元に戻す\"\n"
    u8"\"Redo\" = \"やり直す\"\n"
    u8"\"OK\" = \"OK\"\n"
    u8"\"Cancel\" = \"キャンセル\"\n"
    u8"\"Yes\" = \"はい\"\n"
    u8"\"No\" = \"いいえ\"\n";
} // namespace

juce::StringArray getFallbackTypefaceNames()
{
    // The framework finds only single-face font files (.ttf, .otf), so a collection such as the
    // CJK Noto fonts (.ttc) is never seen; IPAex Gothic is a single file with both scripts.
    return { "IPAexGothic", "IPAGothic", "Noto Sans CJK JP", "DejaVu Sans" };
}

void setUpLanguageAndFonts()
{
    auto* language = CurrentLanguageModel::getInstance();
    language->chooseFromSystemLocale();

    auto* fonts = ui::FontLibrary::getInstance();
    const auto typeface = ui::FontLibrary::chooseInstalledTypeface (requestedTypefaceName, getFallbackTypefaceNames(),
                                                                    juce::Font::findAllTypefaceNames());
    fonts->setDefaultFontName (typeface);

    if (language->isJapanese())
    {
        const float heights[] = { 12, 14, 16, 18, 20, 22 };
        for (int i = 0; i < ui::FontLibrary::numFontHeights; ++i)
            fonts->setFontHeightAt (i, heights[i]);
    }

    fonts->rebuildDefaultFont (fonts->getFontHeightAt (2));

    language->typefaceName = typeface;
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (typeface);
}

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
    midi::MidiDeviceManager::getInstance();
    application::PreferencesDataChangeBroadcaster::getInstance();
    x40893_data::DataCenter::getInstance();

    readMarkerFiles();

    ui::SelectedProgramStatus::getInstance();
    ui::SelectedUserOscStatus::getInstance();
    ui::SelectedUserModFXStatus::getInstance();
    ui::SelectedUserDelFXStatus::getInstance();
    ui::SelectedUserRevFXStatus::getInstance();
    x40893_data::CurrentProgramData::getInstance();
    ui::ModalDialogState::getInstance();
    x40893_menu::ApplicationMenuManager::getInstance();
    data::DataChangeBroadcaster::getInstance();
    data::PresetDataChangeBroadcaster::getInstance();
    application::DataEditStatus::getInstance();
    application::LastSavedFileStatus::getInstance();

    midi::MidiDeviceManager::getInstance()->setDeviceFamilyCode (deviceFamilyCode);
    registerFontKeys();
    applyMidiPortPreferences();
    applyListFontHeight();

    installFactoryPresetsIfNoneInstalled();

    if (CurrentLanguageModel::getInstance()->isJapanese())
        installJapaneseFrameworkTexts();

    application::ApplicationUndoManager::getInstance()->setMaxNumberOfStoredUnits (
        application::ApplicationUndoManager::applicationMaxUnits, application::ApplicationUndoManager::applicationMinTransactions);

    x40893_data::DataCenter::getInstance()->library.initialise();
    rebuildPresetList();

    // From here on the model's current values reach the instrument (the manager connects itself
    // as their transmitter when it is built), transfers run under the progress dialog, and the
    // windows reach the commands and file operations.
    x40893_midi::MidiCommunicationManager::getInstance()
        ->setCommunicationRunner (std::make_unique<ui::MidiCommunicationDialogRunner>());
    ApplicationShellLink::connect();
}

void registerFontKeys()
{
    auto* fonts = ui::FontLibrary::getInstance();
    const auto typeface = fonts->getDefaultFontName();

    for (const auto& entry : fontKeys)
        fonts->addFont (entry.key, juce::Font (typeface, entry.height, juce::Font::plain));
}

void applyMidiPortPreferences()
{
    using namespace x40893_preferences;
    auto* preferences = PreferencesData::getInstance();
    auto* manager = midi::MidiDeviceManager::getInstance();

    if (preferences->getBool (keys::midiPortAutoScan, true))
    {
        manager->setAutoScan (true);
        return;
    }

    manager->setAutoScan (false);
    manager->setPortNames (preferences->getString (keys::midiInPort, {}),
                           preferences->getString (keys::midiOutPort, {}));
}

void applyListFontHeight()
{
    // The row height as the lists take it: a stored value out of range sizes no font of its own.
    const int rowHeight = ui::getListRowHeight();
    const int fontHeight = static_cast<int> (static_cast<float> (rowHeight) * listFontFactor);

    auto* fonts = ui::FontLibrary::getInstance();
    for (const auto* key : listFontKeys)
        fonts->setFontHeight (key, fontHeight);

    application::PreferencesDataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
}

void startDeviceSearch()
{
    midi::MidiDeviceManager::getInstance()->startDeviceScan();
}

void installJapaneseFrameworkTexts()
{
    juce::LocalisedStrings::setCurrentMappings (
        new juce::LocalisedStrings (juce::String::fromUTF8 (japaneseFrameworkTexts), false));
}

void readMarkerFiles()
{
    const auto folder = x40893_preferences::PreferencesData::getPreferencesFolder();
    auto* modes = DebugModeModel::getInstance();

    // Only their existence counts.
    modes->developerMode = folder.getChildFile ("DeveloperMode_40893.txt").exists();
    modes->debugWindow = folder.getChildFile ("DebugMode.txt").exists();
}
} // namespace x40893_application

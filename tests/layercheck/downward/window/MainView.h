#pragma once
// The main window composes both page folders and uses every layer below: the layer check accepts these.
#include "window/Header.h"
#include "tuning_ui/TuningPage.h"
#include "units_ui/UnitPage.h"
#include "ui/FontLibrary.h"
#include "midi/device/MidiDeviceManager.h"
#include "files/FileReader.h"
#include "data/LibraryData.h"
#include "base/Singleton.h"
#include "platform/PreferencesFolder.h"
#include <juce_core/juce_core.h>

#pragma once
// Includes from its own layer and every layer below it: the layer check accepts these.
#include "ui/FontLibrary.h"
#include "midi/device/MidiDeviceManager.h"
#include "files/FileReader.h"
#include "data/LibraryData.h"
#include "base/Singleton.h"
#include "platform/PreferencesFolder.h"
#include <juce_core/juce_core.h>

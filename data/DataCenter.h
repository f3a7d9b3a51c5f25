#pragma once

#include "data/LibraryData.h"
#include "data/PresetLibrary.h"
#include "base/Singleton.h"
#include "data/userunits/UserData.h"
#include <juce_events/juce_events.h>

namespace x40893_data
{

// Owner of the whole device model: the library the user works on, the installed presets and
// the user-unit slots. They are never replaced, only changed in place, so callers may keep
// references to them for the life of the application.
class DataCenter : public Singleton<DataCenter>,
                   public juce::DeletedAtShutdown
{
public:
    DataCenter() = default;
    ~DataCenter() override = default;

    LibraryData library;
    PresetLibrary presetLibrary;
    UserData userData;

    JUCE_DECLARE_NON_COPYABLE (DataCenter)
};

} // namespace x40893_data

#pragma once

#include "base/ListenerHolder.h"
#include "data/ProgramData.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

namespace x40893_data
{
class CurrentProgramDataObserver
{
public:
    virtual ~CurrentProgramDataObserver() = default;
    virtual void currentProgramDataChanged() = 0;
};

// The one current program: a library program, a program of an installed preset, or none.
// Callers set it with one of the three setters and then call transmitAndNotify(), which sends it
// to the instrument as its current sound and tells the observers. Message thread only.
class CurrentProgramData : public Singleton<CurrentProgramData>,
                           public ListenerHolder<CurrentProgramDataObserver>,
                           public juce::AsyncUpdater,
                           public juce::DeletedAtShutdown,
                           public juce::ChangeListener
{
public:
    enum Source : juce::int32
    {
        NoProgram = 0,
        LibraryProgram = 1,
        PresetProgram = 2
    };

    // Takes the program list's selection when it holds exactly one program.
    CurrentProgramData();
    ~CurrentProgramData() override;

    void selectLibraryProgram (int programIndex);
    void selectPresetProgram (int presetIndex, int programIndex);
    void clearProgram();

    // Hands the current program (if any) to the background sender, then notifies asynchronously.
    void transmitAndNotify();

    // The current program; the fixed fallback program when there is none or an index is beyond
    // its list.
    const ProgramData& getProgramData() const;

    // The undo manager changed the model: tell the observers (without sending) while a library
    // program is current. Also called by whoever replaced the library outside the undo manager.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void handleAsyncUpdate() override;

    juce::int32 source = NoProgram;
    juce::int32 presetIndex = -1;
    juce::int32 programIndex = -1;

private:
    JUCE_DECLARE_NON_COPYABLE (CurrentProgramData)
};
} // namespace x40893_data

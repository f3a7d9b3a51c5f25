#pragma once

// The simulated instrument in a process of its own (tests/midi/socket_instrument.py), listening
// on a socket in a private folder, and the socket back end chosen as the process's MIDI back
// end, so that the program's port lists show the socket's ports. The process ends when the
// helper goes.

#include "platform/MidiSystem.h"

#include "support/FolderRemoval.h"
#include "support/ScopedEnvironment.h"

#include <juce_core/juce_core.h>

namespace qztest
{
class SocketInstrumentProcess
{
public:
    SocketInstrumentProcess()
        : folder (juce::File::createTempFile ("qzsocketinstrument")),
          socketPath (folder.getChildFile ("midi"))
    {
        if (! folder.createDirectory())
            return;

        if (! process.start (juce::StringArray { "python3", QZ_SOURCE_DIR "/tests/midi/socket_instrument.py",
                                                 socketPath.getFullPathName() }, 0))
            return;

        // As long as the simulator runs: a busy machine can take many seconds to start the interpreter.
        const auto startedAt = juce::Time::getMillisecondCounter();
        while (! socketPath.exists() && process.isRunning() && juce::Time::getMillisecondCounter() - startedAt < 120000)
            juce::Thread::sleep (10);

        ready = socketPath.exists();
    }

    ~SocketInstrumentProcess()
    {
        if (process.isRunning())
            process.kill();
        // The killed simulator's socket is still there when nobody reached it.
        removeFolder (folder);
    }

    // Makes the socket back end the one the next MIDI use chooses; true when it did.
    bool selectSocketBackend() const
    {
        ScopedEnvironment env (platform::MidiSystem::socketEnvironmentVariable, socketPath.getFullPathName().toRawUTF8());
        platform::MidiSystem::setBackend (nullptr);
        return platform::MidiSystem::getBackend()->getBackendName() == "socket";
    }

    const juce::File folder, socketPath;
    juce::ChildProcess process;
    bool ready = false;
};
} // namespace qztest

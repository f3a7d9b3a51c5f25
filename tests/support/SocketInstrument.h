#pragma once

#include "platform/MidiSocketBackend.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace qztest
{
// The simulated instrument (tests/midi/socket_instrument.py) in a process of its own, listening
// on a private socket. What it held at the start is in held(); what it holds now, with how many
// requests of each function came, is read on demand (readState). It ends when the connection
// that the back end opened to it closes: the owner drops every back end first (the test's
// tear-down does), then this waits for the process.
class SocketInstrument
{
public:
    static constexpr size_t heldSize = 500 * 1024 + 80 + 6 * 384 + 6 * 36;

    explicit SocketInstrument (const juce::StringArray& options = {})
        : folder (juce::File::createTempFile ("qzinstrument")),
          socketPath (folder.getChildFile ("midi")),
          dumpFile (folder.getChildFile ("held.bin")),
          stateFile (folder.getChildFile ("state.json"))
    {
        if (! folder.createDirectory())
        {
            whyNotStarted = "the folder " + folder.getFullPathName() + " could not be created";
            return;
        }

        // A Unix socket's address holds at most this many bytes of its path: a temporary folder
        // deeper than that cannot hold the simulator's socket.
        constexpr size_t maxSocketPath = sizeof (sockaddr_un::sun_path) - 1;
        if ((size_t) socketPath.getFullPathName().getNumBytesAsUTF8() > maxSocketPath)
        {
            whyNotStarted = "its socket path " + socketPath.getFullPathName() + " is "
                          + juce::String ((int) socketPath.getFullPathName().getNumBytesAsUTF8())
                          + " bytes long, more than the " + juce::String ((int) maxSocketPath)
                          + " a Unix socket takes: set TMPDIR to a shorter folder";
            return;
        }

        juce::StringArray command { "python3", QZ_SOURCE_DIR "/tests/midi/socket_instrument.py",
                                    socketPath.getFullPathName(), "--dump", dumpFile.getFullPathName(),
                                    "--state", stateFile.getFullPathName() };
        command.addArray (options);
        started = process.start (command, 0) && waitForSocket() && dumpFile.loadFileAsData (heldBytes)
                  && heldBytes.getSize() == heldSize;
        pid = (pid_t) stateFile.getSiblingFile ("state.json.pid").loadFileAsString().getIntValue();
        if (! started)
            whyNotStarted = "it did not listen on " + socketPath.getFullPathName() + " or did not write what it holds";
    }

    ~SocketInstrument()
    {
        // It unlinks its socket once it has been reached; one that nobody reached still waits.
        // One that never came up (the test has failed on that already) is stopped outright.
        if (! started)
            process.kill();
        else if (socketPath.exists() && pid > 0)
            ::kill (pid, SIGTERM);
        if (process.isRunning())
            EXPECT_TRUE (process.waitForProcessToFinish (30000)) << "the simulator did not end";
        process.kill();

        // The folder cannot go while the socket is in it: the framework does not remove sockets.
        ::unlink (socketPath.getFullPathName().toRawUTF8());
        folder.deleteRecursively();
    }

    // The simulator listens (again) on its socket. Its start (an interpreter that builds all it
    // holds) takes seconds on a busy machine, so the wait is long and ends with the process.
    bool waitForSocket() const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitLimitMs;
        while (! socketPath.exists() && process.isRunning() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (10);
        return socketPath.exists();
    }

    // A back end that reaches this simulator.
    std::shared_ptr<platform::MidiSocketBackend> makeBackend() const
    {
        return std::make_shared<platform::MidiSocketBackend> (socketPath.getFullPathName());
    }

    // What it held at the start: 500 programs, the global data, 6 scales and 6 octaves.
    const uint8_t* held() const { return static_cast<const uint8_t*> (heldBytes.getData()); }
    const uint8_t* heldProgram (int n) const { return held() + n * 1024; }
    const uint8_t* heldGlobal() const        { return held() + 500 * 1024; }
    const uint8_t* heldScale (int n) const   { return heldGlobal() + 80 + n * 384; }
    const uint8_t* heldOctave (int n) const  { return heldGlobal() + 80 + 6 * 384 + n * 36; }

    // What it holds now (an empty object when it does not answer): "programs", "scales",
    // "octaves" (arrays of hexadecimal texts), "global", "currentScale", "currentOctave",
    // "units" (module code -> slot -> record) and "counts" (function code "1C" -> requests).
    juce::var readState() const
    {
        stateFile.deleteFile();
        if (pid <= 0 || ::kill (pid, SIGUSR1) != 0)
            return {};
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitLimitMs;
        while (! stateFile.exists() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);
        return juce::JSON::parse (stateFile);
    }

    // Lets an acknowledgement held by "--ack-fault FN:held" go; whether the simulator was told.
    bool releaseHeldAcknowledgement() const { return pid > 0 && ::kill (pid, SIGUSR2) == 0; }

    static juce::MemoryBlock bytesOf (const juce::var& hexText)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (hexText.toString());
        return block;
    }

    static int countOf (const juce::var& state, const char* function)
    {
        return (int) state["counts"][function];
    }

    // How long the simulator may take to come up or to write its state (real time, polled).
    static constexpr int waitLimitMs = 60000;

    const juce::File folder, socketPath, dumpFile, stateFile;
    juce::ChildProcess process;
    juce::MemoryBlock heldBytes;
    pid_t pid = 0;
    bool started = false;
    juce::String whyNotStarted;   // when it did not start
};
} // namespace qztest

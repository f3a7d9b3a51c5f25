#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <sys/types.h>
#include <thread>

namespace platform
{
// Keeps the application to one running instance per user and hands the command line of every
// later start to it (the framework cannot do this on Linux).
//
// The first start takes an exclusive lock on "<folder>/<name>.lock" (held for its whole life,
// so the kernel drops it when the process ends, however it ends) and listens on the Unix-domain
// stream socket "<folder>/<name>.socket". A later start finds the lock taken, connects, sends
// its command line and gets a one-byte acknowledgement; its caller then exits. A socket file
// left behind by a crash is replaced by the next start that gets the lock, so it never blocks
// starting; two starts at the same moment cannot both listen, since only one gets the lock.
//
// Wire format: the command line's length as 4 bytes little-endian, then the command line as
// UTF-8 (at most maxMessageSize bytes, no NUL); the listener answers with the byte 0x06 once
// the whole message arrived, was valid and the callback took it. Anything else (too long,
// invalid UTF-8, silence beyond the client timeout, another user's process, a command line the
// application no longer takes because it is ending) closes that connection without an answer;
// the listener goes on with the next one. A later start left unanswered keeps trying: once the
// ending instance has released the lock, it becomes the instance itself.
//
// The callback runs on the listener thread, once per valid message, in arrival order, before
// the answer: true when the application takes the command line. It may wait for the application
// to decide (later starts wait meanwhile), for less than a later start waits for its answer
// (Timing::answerTimeoutMs), and must stay callable until this object is destroyed. One that
// throws has not taken the line. A later start refused by an instance that is ending gives that
// instance handOverTimeoutMs from then to go.
class SingleInstanceChannel
{
public:
    using CommandLineCallback = std::function<bool (const juce::String& commandLine)>;

    enum class StartResult
    {
        listening,  // this is the first instance: the listener runs
        handedOver, // a running instance took the command line: this start should end
        failed      // neither (no usable folder, path too long, a running instance that does not answer)
    };

    struct Timing
    {
        int clientTimeoutMs = 2000;    // how long the listener waits for one client's whole message
        int handOverTimeoutMs = 5000;  // how long a later start keeps trying to reach the first
        int answerTimeoutMs = 60000;   // how long a later start waits for the answer to its message
    };

    static constexpr size_t maxMessageSize = 64 * 1024;
    static constexpr juce::uint8 acknowledgement = 0x06;
    static constexpr const char* defaultName = "parvoline-qz-rezudadid";

    // The channel of the application: defaultName in getDefaultFolder().
    SingleInstanceChannel();
    SingleInstanceChannel (const juce::File& folder, const juce::String& name);
    SingleInstanceChannel (const juce::File& folder, const juce::String& name, Timing timing);

    // Stops the listener, removes the socket file and releases the lock.
    ~SingleInstanceChannel();

    // Becomes the listening instance, or hands the command line over to the one that listens.
    // Call once; later calls return the first result.
    StartResult start (const juce::String& commandLine, CommandLineCallback callback);

    bool isListening() const noexcept { return listenSocket >= 0; }

    juce::File getSocketFile() const { return folder.getChildFile (name + ".socket"); }
    juce::File getLockFile() const { return folder.getChildFile (name + ".lock"); }

    // $XDG_RUNTIME_DIR when it names an existing absolute folder (it is private to the user),
    // else the preferences folder.
    static juce::File getDefaultFolder();

    // One hand-over attempt to whatever listens at the socket; true once it acknowledged.
    static bool sendCommandLine (const juce::File& socketFile, const juce::String& commandLine, int timeoutMs);

    // How a hand-over attempt went.
    enum class Answer
    {
        acknowledged, // the running instance took the command line
        refused,      // it closed the connection without an answer (it is ending, or could not take the line)
        unreachable   // nobody listens, or no answer in time
    };
    static Answer handOver (const juce::File& socketFile, const juce::String& commandLine, int timeoutMs);

    // The bytes that cross the socket for a command line (length and UTF-8 text).
    static juce::MemoryBlock makeMessage (const juce::String& commandLine);

private:
    bool listen();
    void run();
    void serveClient (int client);
    // Whether the callback takes the command line (without a callback every one is taken).
    bool takenByTheApplication (const juce::String& commandLine);

    const juce::File folder;
    const juce::String name;
    const Timing timing;

    CommandLineCallback callback;
    int lockFile = -1;
    int listenSocket = -1;
    int wakePipe[2] { -1, -1 };
    dev_t socketDevice = 0;
    ino_t socketInode = 0;
    bool started = false;
    StartResult result = StartResult::failed;
    std::thread listener;

    JUCE_DECLARE_NON_COPYABLE (SingleInstanceChannel)
};
} // namespace platform

/*
 * Exercises SingleInstanceChannel, which elects one listening instance per folder and name through
 * a lock file and a Unix socket, and lets later starts hand their command line over to it. Each
 * case runs in its own temporary folder. Received gathers the lines that reach the listener's
 * callback, under a mutex that the listener thread shares with the test. RawClient talks to the
 * socket directly so that it can send malformed frames. A frame is a four-byte little-endian
 * length followed by UTF-8 text, and a taken line is answered with one byte.
 */
#include "platform/PreferencesFolder.h"
#include "platform/SingleInstanceChannel.h"
#include "support/SingleInstanceChannelNames.h"
#include "support/ScopedConfigHome.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::SingleInstanceChannel;

namespace
{
// A fresh folder for the socket and lock of one case.
struct ScopedFolder
{
    // The nonexistent sibling of a temp file is a fresh path, made a directory here and removed
    // with everything in it on destruction.
    ScopedFolder() : folder (juce::File::createTempFile ("qz-inst").getNonexistentSibling()) { folder.createDirectory(); }
    ~ScopedFolder() { folder.deleteRecursively(); }
    juce::File folder;
};

// Collects the command lines a listening channel hands to its callback (listener thread).
struct Received
{
    SingleInstanceChannel::CommandLineCallback callback()
    {
        // Captures this, so the Received must outlive any channel that holds the callback.
        // Returning true takes the line, and a taken line is acknowledged to the sender.
        return [this] (const juce::String& line)
        {
            std::lock_guard<std::mutex> lock (mutex);
            lines.add (line);
            // Wakes waitFor, which checks the count under the same mutex.
            changed.notify_all();
            return true;
        };
    }

    // Waits for at least n lines; false after 10 s.
    bool waitFor (int n)
    {
        std::unique_lock<std::mutex> lock (mutex);
        // The predicate covers spurious wakeups and lines that arrived before the wait began.
        return changed.wait_for (lock, std::chrono::seconds (10), [&] { return lines.size() >= n; });
    }

    juce::StringArray snapshot()
    {
        std::lock_guard<std::mutex> lock (mutex);
        // Copies the lines under the lock, so the test never reads them while the listener thread
        // appends.
        return lines;
    }

    std::mutex mutex;
    std::condition_variable changed;
    juce::StringArray lines;
};

// A raw client socket connected to the channel's socket, for clients that misbehave.
struct RawClient
{
    explicit RawClient (const juce::File& socketFile)
    {
        fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The address is zeroed and one byte is kept back, so the path stays NUL-terminated; a
        // longer path is cut off.
        std::strncpy (address.sun_path, socketFile.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
        // A failed connect is recorded rather than reported, so tests can check for a missing or
        // refused socket.
        connected = ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    }

    ~RawClient() { ::close (fd); }

    // What the listener answers before closing: -1 when it closes without a byte.
    int answer()
    {
        // The receive timeout keeps the test from hanging if the listener neither answers nor
        // closes.
        timeval limit { 10, 0 };
        ::setsockopt (fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof (limit));
        juce::uint8 byte = 0;
        // recv gives 0 on an orderly close and -1 on timeout or error, and both map to -1.
        return ::recv (fd, &byte, 1, 0) == 1 ? byte : -1;
    }

    int fd = -1;
    bool connected = false;
};

// Lines with spaces, quotes, backslashes, non-ASCII UTF-8 and the empty string show that a frame
// carries the text byte for byte.
const juce::String awkwardLines[] = {
    "--open \"/tmp/my library.pvlnqzlib\"",
    "'single quoted' \"double \\\"escaped\\\"\" back\\slash  two  spaces ",
    juce::String::fromUTF8 ("\xc3\x9c" "bung \xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab.pvlnqzprog"),
    "",
};
} // namespace

TEST (SingleInstanceChannel, SecondStartHandsItsCommandLineToTheFirst)
{
    ScopedFolder dir;
    Received received;
    SingleInstanceChannel first (dir.folder, "qz");
    // Nothing listens in the fresh folder yet, so this start wins and serves on its socket.
    ASSERT_EQ (first.start ("first", received.callback()), SingleInstanceChannel::StartResult::listening);
    EXPECT_TRUE (first.isListening());
    EXPECT_TRUE (first.getSocketFile().exists());

    for (const auto& line : awkwardLines)
    {
        // Each second channel is destroyed at the end of its iteration, once it has handed its
        // line over.
        SingleInstanceChannel second (dir.folder, "qz");
        bool called = false;
        // The callback of a channel that hands over is never called; only the listener's callback
        // is.
        EXPECT_EQ (second.start (line, [&] (const juce::String&) { called = true; return true; }),
                   SingleInstanceChannel::StartResult::handedOver);
        EXPECT_FALSE (second.isListening());
        EXPECT_FALSE (called);
    }

    // The lines must arrive in sending order, because each start returns before the next one
    // begins.
    ASSERT_TRUE (received.waitFor ((int) std::size (awkwardLines)));
    const auto lines = received.snapshot();
    ASSERT_EQ (lines.size(), (int) std::size (awkwardLines));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ (lines[i], awkwardLines[i]) << i;

    // The ended second instances took nothing with them.
    EXPECT_TRUE (first.getSocketFile().exists());
}

TEST (SingleInstanceChannel, CommandLineFromAnotherProcessArrivesIntact)
{
    ScopedFolder dir;
    Received received;
    SingleInstanceChannel first (dir.folder, "qz");
    ASSERT_EQ (first.start ({}, received.callback()), SingleInstanceChannel::StartResult::listening);

    // A client in another language and process speaks the same framing.
    const juce::String line = awkwardLines[0] + " " + awkwardLines[1] + " " + awkwardLines[2];
    // The child is a Python client that sends one frame and prints the answer byte in hex.
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray {
        "python3", "-c",
        "import socket, struct, sys\n"
        "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
        "s.connect(sys.argv[1])\n"
        "d = sys.argv[2].encode('utf-8')\n"
        "s.sendall(struct.pack('<I', len(d)) + d)\n"
        "print(s.recv(1).hex())\n",
        first.getSocketFile().getFullPathName(), line }));

    // 06 is the answer byte that a taken line gets back.
    EXPECT_EQ (child.readAllProcessOutput().trim(), "06");
    ASSERT_TRUE (received.waitFor (1));
    EXPECT_EQ (received.snapshot()[0], line);
}

TEST (SingleInstanceChannel, SecondInstanceProcessHandsOverAndEnds)
{
    ScopedFolder dir;
    Received received;
    SingleInstanceChannel first (dir.folder, "qz");
    ASSERT_EQ (first.start ({}, received.callback()), SingleInstanceChannel::StartResult::listening);

    // The argument reaches the child as one argv entry, quotes and spaces included.
    const juce::String line = awkwardLines[1] + awkwardLines[2];
    juce::ChildProcess child;
    // The probe runs a hand-over start with the given folder, name and line, and is expected to
    // print the result and exit with 0.
    ASSERT_TRUE (child.start (juce::StringArray { QZ_PLATFORM_PROBE, "hand-over", dir.folder.getFullPathName(), "qz", line }));
    EXPECT_EQ (child.readAllProcessOutput().trim(), "handedOver");
    EXPECT_EQ (child.getExitCode(), 0u);

    ASSERT_TRUE (received.waitFor (1));
    EXPECT_EQ (received.snapshot()[0], line);
}

TEST (SingleInstanceChannel, StaleSocketFileDoesNotBlockStarting)
{
    ScopedFolder dir;
    // The socket file is named after the channel name with .socket, inside the folder.
    const auto socketFile = dir.folder.getChildFile ("qz.socket");

    // What a crashed instance leaves: a bound socket file nobody listens on.
    {
        RawClient probe (socketFile);
        // Nothing exists at this path yet, so the first connect fails.
        EXPECT_FALSE (probe.connected);
        int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy (address.sun_path, socketFile.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
        // Binding creates the socket file; closing without ever listening leaves that file behind.
        ASSERT_EQ (::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
        ::close (fd);
        ASSERT_TRUE (socketFile.exists());
        EXPECT_FALSE (RawClient (socketFile).connected); // connection refused
    }

    Received received;
    // The new start must treat the leftover file as refused, take over the path and listen.
    SingleInstanceChannel first (dir.folder, "qz", { 2000, 500 });
    ASSERT_EQ (first.start ({}, received.callback()), SingleInstanceChannel::StartResult::listening);

    SingleInstanceChannel second (dir.folder, "qz");
    // A start that only hands over may pass a null callback.
    EXPECT_EQ (second.start ("after the crash", nullptr), SingleInstanceChannel::StartResult::handedOver);
    ASSERT_TRUE (received.waitFor (1));
    EXPECT_EQ (received.snapshot()[0], "after the crash");
}

TEST (SingleInstanceChannel, MisbehavingClientsDoNotStopTheListener)
{
    ScopedFolder dir;
    Received received;
    SingleInstanceChannel first (dir.folder, "qz", { 200, 5000 });
    ASSERT_EQ (first.start ({}, received.callback()), SingleInstanceChannel::StartResult::listening);
    const auto socketFile = first.getSocketFile();

    {
        // Connects and says nothing: the listener gives up on it and serves the next start.
        RawClient silent (socketFile);
        ASSERT_TRUE (silent.connected);
        EXPECT_TRUE (SingleInstanceChannel::sendCommandLine (socketFile, "after silence", 5000));
        // The silent client is closed without any answer byte.
        EXPECT_EQ (silent.answer(), -1);
    }

    // Each sends these bytes, then closes its sending side.
    auto frame = [] (juce::uint32 declaredLength, const std::string& body)
    {
        // The header holds the length as four bytes, least significant first, the same layout as
        // struct.pack('<I') in the Python client.
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += (char) (declaredLength >> (8 * i));
        return bytes + body;
    };
    // Each frame breaks one rule: a length over maxMessageSize, bytes that are not UTF-8, an
    // embedded NUL, a body shorter than declared, or a header under four bytes.
    const struct
    {
        const char* what;
        std::string bytes;
    } badMessages[] = {
        { "length far beyond the limit", frame (0xffffffffu, "abc") },
        { "one byte over the limit", frame ((juce::uint32) SingleInstanceChannel::maxMessageSize + 1,
                                            std::string (SingleInstanceChannel::maxMessageSize + 1, 'x')) },
        { "invalid UTF-8", frame (4, "a\xff\xfe" "b") },
        { "a NUL inside", frame (3, std::string ("a\0b", 3)) },
        { "closes before the end", frame (10, "abc") },
        { "header cut short", std::string ("\x05\x00", 2) },
    };

    for (const auto& bad : badMessages)
    {
        RawClient client (socketFile);
        ASSERT_TRUE (client.connected) << bad.what;
        // The listener may close before all of it is sent; that is its answer.
        ::send (client.fd, bad.bytes.data(), bad.bytes.size(), MSG_NOSIGNAL);
        ::shutdown (client.fd, SHUT_WR);
        // Every bad frame is dropped without an answer byte.
        EXPECT_EQ (client.answer(), -1) << bad.what;

        // A well-formed send after each bad client must still be taken, which shows the listener
        // survived that client.
        EXPECT_TRUE (SingleInstanceChannel::sendCommandLine (socketFile, juce::String ("after ") + bad.what, 5000)) << bad.what;
    }

    // The largest allowed message still passes.
    const juce::String largest = juce::String::repeatedString ("y", (int) SingleInstanceChannel::maxMessageSize);
    // Exactly maxMessageSize one-byte characters must pass, so the limit includes its own value.
    EXPECT_TRUE (SingleInstanceChannel::sendCommandLine (socketFile, largest, 5000));

    // One line after the silent client, one after each bad frame, and the largest line; the bad
    // frames themselves never reach the callback.
    const int expected = 1 + (int) std::size (badMessages) + 1;
    ASSERT_TRUE (received.waitFor (expected));
    const auto lines = received.snapshot();
    ASSERT_EQ (lines.size(), expected);
    EXPECT_EQ (lines[0], "after silence");
    for (size_t i = 0; i < std::size (badMessages); ++i)
        EXPECT_EQ (lines[(int) i + 1], juce::String ("after ") + badMessages[i].what);
    EXPECT_EQ (lines[expected - 1], largest);
}

TEST (SingleInstanceChannel, CallbackThatThrowsDoesNotStopTheListener)
{
    ScopedFolder dir;
    Received received;
    // The throwing wrapper records each line first, so the line it fails on still shows up in
    // received.
    auto record = received.callback();
    SingleInstanceChannel first (dir.folder, "qz");
    ASSERT_EQ (first.start ({}, [&] (const juce::String& line)
                            {
                                record (line);
                                if (line == "throw")
                                    throw std::runtime_error ("application failure");
                                return true;
                            }),
               SingleInstanceChannel::StartResult::listening);

    // A line the application failed on is not acknowledged: it was not taken.
    EXPECT_FALSE (SingleInstanceChannel::sendCommandLine (first.getSocketFile(), "throw", 5000));
    // The listener keeps serving after an exception left the callback.
    EXPECT_TRUE (SingleInstanceChannel::sendCommandLine (first.getSocketFile(), "next", 5000));
    ASSERT_TRUE (received.waitFor (2));
    EXPECT_EQ (received.snapshot(), juce::StringArray ({ "throw", "next" }));
}

TEST (SingleInstanceChannel, ALaterStartThatTheEndingInstanceNoLongerTakesBecomesTheInstance)
{
    ScopedFolder dir;
    // These are atomics because the callback runs on the listener thread while the test changes
    // taking.
    std::atomic<bool> taking { true };
    std::atomic<int> taken { 0 };
    auto first = std::make_unique<SingleInstanceChannel> (dir.folder, "qz");
    ASSERT_EQ (first->start ({}, [&] (const juce::String&)
                             {
                                 if (! taking)
                                     return false;
                                 ++taken;
                                 return true;
                             }),
               SingleInstanceChannel::StartResult::listening);
    // This line is taken while taking is true, and it is the only one that counts in taken.
    EXPECT_TRUE (SingleInstanceChannel::sendCommandLine (first->getSocketFile(), "while it runs", 5000));

    // The application has begun to end: it takes no more lines, and none is acknowledged, so a
    // later start does not end on a line that nobody opens.
    taking = false;
    EXPECT_FALSE (SingleInstanceChannel::sendCommandLine (first->getSocketFile(), "while it ends", 5000));
    SingleInstanceChannel impatient (dir.folder, "qz", { 2000, 300 });
    // With a short timing, this start can neither hand its line over nor listen while the first
    // still holds the lock, so it fails.
    EXPECT_EQ (impatient.start ("while it ends", nullptr), SingleInstanceChannel::StartResult::failed);

    // One that keeps trying becomes the instance once the ending one has released the lock.
    SingleInstanceChannel later (dir.folder, "qz", { 2000, 60000 });
    auto result = SingleInstanceChannel::StartResult::failed;
    std::thread starting ([&] { result = later.start ("after it ended", nullptr); });
    // The sleep lets the start begin while the first still runs, so it meets refusals before the
    // lock comes free.
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    // Destroying the first releases its lock, which lets the waiting start become the listener.
    first.reset();
    starting.join();
    EXPECT_EQ (result, SingleInstanceChannel::StartResult::listening);
    EXPECT_TRUE (later.isListening());
    // Refused lines are never counted, so only the first line was taken.
    EXPECT_EQ (taken.load(), 1);
}

// The running application may take longer to decide on a line than a later start tries to reach
// it (it waits for its message thread): the later start waits for the answer. Taken, it ends;
// refused, it gives the ending instance its time again and becomes the instance once that is gone.
TEST (SingleInstanceChannel, ALaterStartWaitsForAnAnswerThatTakesLongerThanItsHandOverTime)
{
    constexpr int handOverMs = 2000;
    // Runs the case twice: once the slow answer takes the line, once it refuses it.
    for (const bool take : { true, false })
    {
        SCOPED_TRACE (take ? "taken" : "refused");
        ScopedFolder dir;
        std::mutex lock;
        std::condition_variable changed;
        bool answered = false;
        auto first = std::make_unique<SingleInstanceChannel> (dir.folder, "qz");
        ASSERT_EQ (first->start ({}, [&] (const juce::String&)
                                 {
                                     // Once the slow answer has come, every retry is refused, so a
                                     // refused start is never taken later.
                                     if (answered)
                                         return false;   // the later start trying again while the instance ends
                                     // The answer comes 300 ms after handOverMs has passed, so it
                                     // arrives later than the later start's hand-over time.
                                     std::this_thread::sleep_for (std::chrono::milliseconds (handOverMs + 300));
                                     const std::lock_guard<std::mutex> guard (lock);
                                     answered = true;
                                     changed.notify_all();
                                     return take;
                                 }),
                   SingleInstanceChannel::StartResult::listening);

        // The middle timing value is the hand-over time that the slow answer overruns.
        SingleInstanceChannel later (dir.folder, "qz", { 2000, handOverMs, 60000 });
        auto result = SingleInstanceChannel::StartResult::failed;
        std::thread starting ([&] { result = later.start ("slow", nullptr); });
        {
            std::unique_lock<std::mutex> guard (lock);
            // Waits for the slow answer, so the first is destroyed only after it has refused the
            // line.
            ASSERT_TRUE (changed.wait_for (guard, std::chrono::seconds (30), [&] { return answered; }));
        }
        if (! take)
            first.reset();
        starting.join();
        EXPECT_EQ (result, take ? SingleInstanceChannel::StartResult::handedOver : SingleInstanceChannel::StartResult::listening);
    }
}

TEST (SingleInstanceChannel, SimultaneousStartsElectExactlyOneListener)
{
    ScopedFolder dir;
    // Eight starts are released together to race for the lock.
    constexpr int count = 8;
    std::vector<std::unique_ptr<SingleInstanceChannel>> channels;
    std::vector<std::unique_ptr<Received>> receivers;
    for (int i = 0; i < count; ++i)
    {
        channels.push_back (std::make_unique<SingleInstanceChannel> (dir.folder, "qz"));
        receivers.push_back (std::make_unique<Received>());
    }

    std::mutex gate;
    std::condition_variable opened;
    bool go = false;
    std::vector<SingleInstanceChannel::StartResult> results (count, SingleInstanceChannel::StartResult::failed);
    std::vector<std::thread> threads;

    for (int i = 0; i < count; ++i)
        threads.emplace_back ([&, i]
        {
            {
                std::unique_lock<std::mutex> lock (gate);
                // Every thread blocks here until go is set, so the starts begin as close together
                // as possible.
                opened.wait (lock, [&] { return go; });
            }
            // Each start gets its own receiver, so the winner's lines can be told apart.
            results[(size_t) i] = channels[(size_t) i]->start ("start " + juce::String (i), receivers[(size_t) i]->callback());
        });

    {
        std::lock_guard<std::mutex> lock (gate);
        go = true;
    }
    opened.notify_all();
    for (auto& t : threads)
        t.join();

    int listening = -1;
    for (int i = 0; i < count; ++i)
    {
        // Exactly one result may be listening, and every other one must be handedOver.
        if (results[(size_t) i] == SingleInstanceChannel::StartResult::listening)
        {
            EXPECT_EQ (listening, -1) << "two instances listen";
            listening = i;
        }
        else
        {
            EXPECT_EQ (results[(size_t) i], SingleInstanceChannel::StartResult::handedOver) << i;
        }
    }
    ASSERT_GE (listening, 0);

    auto& winner = *receivers[(size_t) listening];
    // The winner gets one line from each of the other starts, in no fixed order, so both lists are
    // sorted before they are compared.
    ASSERT_TRUE (winner.waitFor (count - 1));
    auto lines = winner.snapshot();
    lines.sort (false);
    juce::StringArray expected;
    for (int i = 0; i < count; ++i)
        if (i != listening)
            expected.add ("start " + juce::String (i));
    expected.sort (false);
    EXPECT_EQ (lines, expected);
}

TEST (SingleInstanceChannel, EndedInstanceRemovesItsSocketAndTheNextStartListens)
{
    ScopedFolder dir;
    juce::File socketFile;
    {
        SingleInstanceChannel first (dir.folder, "qz");
        ASSERT_EQ (first.start ({}, nullptr), SingleInstanceChannel::StartResult::listening);
        // Copied out so the path can still be checked after the channel is gone.
        socketFile = first.getSocketFile();
        ASSERT_TRUE (socketFile.exists());
    }
    // Destroying the listening channel removes its socket file.
    EXPECT_FALSE (socketFile.exists());
    // With no socket left, the send fails within its 500 ms.
    EXPECT_FALSE (SingleInstanceChannel::sendCommandLine (socketFile, "nobody", 500));

    SingleInstanceChannel next (dir.folder, "qz");
    EXPECT_EQ (next.start ({}, nullptr), SingleInstanceChannel::StartResult::listening);
    EXPECT_EQ (next.start ({}, nullptr), SingleInstanceChannel::StartResult::listening); // a second call repeats the result
}

TEST (SingleInstanceChannel, StartFailsWhereNoChannelCanBeMade)
{
    ScopedFolder dir;

    // A folder that does not exist cannot hold the lock or the socket.
    SingleInstanceChannel missingFolder (dir.folder.getChildFile ("absent"), "qz");
    EXPECT_EQ (missingFolder.start ({}, nullptr), SingleInstanceChannel::StartResult::failed);

    // A 120-character name makes the socket path too long for sun_path.
    SingleInstanceChannel longPath (dir.folder, juce::String::repeatedString ("n", 120));
    EXPECT_EQ (longPath.start ({}, nullptr), SingleInstanceChannel::StartResult::failed);

    // An instance that holds the lock but never answers: the start gives up after its time.
    const int lock = ::open (dir.folder.getChildFile ("qz.lock").getFullPathName().toRawUTF8(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE (lock, 0);
    // Holding an exclusive flock on the lock file, with no socket behind it, stands for an
    // instance that never answers.
    ASSERT_EQ (::flock (lock, LOCK_EX), 0);
    SingleInstanceChannel blocked (dir.folder, "qz", { 200, 300 });
    EXPECT_EQ (blocked.start ("waiting", nullptr), SingleInstanceChannel::StartResult::failed);
    EXPECT_FALSE (blocked.isListening());
    ::close (lock);

    // Once the lock comes free the next start listens.
    SingleInstanceChannel after (dir.folder, "qz");
    // After close drops the flock, the lock file left behind does not stop a new listener.
    EXPECT_EQ (after.start ({}, nullptr), SingleInstanceChannel::StartResult::listening);
}

TEST (SingleInstanceChannel, DefaultFolderPrefersTheRuntimeFolder)
{
    ScopedFolder dir;
    ScopedConfigHome config; // the fallback creates the preferences folder
    {
        // An existing absolute XDG_RUNTIME_DIR is used as it is.
        ScopedEnvironment runtime ("XDG_RUNTIME_DIR", dir.folder.getFullPathName().toRawUTF8());
        EXPECT_EQ (SingleInstanceChannel::getDefaultFolder(), dir.folder);
    }
    // A relative, nonexistent or unset value makes the default fall back to the preferences
    // folder.
    for (const char* unusable : { "relative/folder", "/no/such/folder/anywhere", (const char*) nullptr })
    {
        ScopedEnvironment runtime ("XDG_RUNTIME_DIR", unusable);
        EXPECT_EQ (SingleInstanceChannel::getDefaultFolder(), platform::getPreferencesFolder()) << (unusable ? unusable : "unset");
    }
}

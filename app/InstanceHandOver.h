#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace x40893_application
{
// Carries the command lines that later starts hand to this instance (they arrive on the
// single-instance channel's listener thread) to the application's message thread, where the
// application opens them like its own.
//
// A later start ends once its line is taken, so a line is taken only when the application acts
// on it: on the message thread, as its call runs, while the hand-over is open and no quit has
// been asked for (a quit signal that has come counts, even before its call has run). The
// listener waits for that answer. Lines that arrive before the application is ready wait until it
// is; a quit asked for meanwhile, the close, or a message thread that does not come to a line
// within the hand-over's time refuses it, and the later start, left unanswered, becomes the
// instance once this one has gone.
class InstanceHandOver
{
public:
    using Receiver = std::function<void (const juce::String& commandLine)>;
    // Has a call run on the message thread later; false when it cannot be posted (the message
    // loop has ended).
    using Poster = std::function<bool (std::function<void()> call)>;

    // How long a line waits for the message thread before it is refused: beyond a start that
    // takes long to open the hand-over, short of how long a later start waits for its answer.
    static constexpr int answerTimeoutMs = 30000;

    // Hands each line to the receiver on the message thread, through the poster.
    explicit InstanceHandOver (Receiver receiver, Poster poster = postToMessageThread, int timeoutMs = answerTimeoutMs);
    // Closes: a line still waiting is refused, since the receiver may be gone too.
    ~InstanceHandOver();

    // The application's: its lines go to the running application's anotherInstanceStarted.
    static InstanceHandOver& getInstance();

    // Any thread but the message thread: one command line from a later start. Waits for the
    // answer: true once the message thread has taken it (the later start may end), false when it
    // was refused (see above).
    bool receive (const juce::String& commandLine);

    // Message thread: the application can take command lines now (the waiting ones follow).
    void open();
    // The application is ending (a quit is asked for, or it shuts down): the lines waiting are
    // refused, and so is every one that arrives until the next open().
    void close();

    // The command line of this start as the running instance should see it: the arguments
    // joined as the framework joins them, with relative paths made absolute here, since the
    // running instance has a working folder of its own.
    static juce::String makeCommandLine (const juce::StringArray& arguments, const juce::File& workingFolder);

    // The framework's asynchronous call.
    static bool postToMessageThread (std::function<void()> call);

private:
    struct Line
    {
        enum class Answer { none, taken, refused };

        juce::String text;
        Answer answer = Answer::none;
        bool posted = false;
    };
    using Lines = std::vector<std::shared_ptr<Line>>;

    // Shared with the calls on their way, which may outlive the hand-over.
    struct State : std::enable_shared_from_this<State>
    {
        enum class Phase { starting, open, closed };

        std::mutex lock;
        std::condition_variable answered;
        Phase phase = Phase::starting;
        Lines unanswered;
        Receiver receiver;
        Poster poster;

        void postWaiting();                                        // with the lock held
        void answer (const std::shared_ptr<Line>& line, Line::Answer answer); // with the lock held
        void deliver (const Lines& lines);                         // message thread
    };

    std::shared_ptr<State> state;
    const int timeoutMs;

    JUCE_DECLARE_NON_COPYABLE (InstanceHandOver)
};
} // namespace x40893_application

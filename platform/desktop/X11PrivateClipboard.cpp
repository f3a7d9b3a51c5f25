/*
 * Runs one X selection through a single servicing thread that alone uses its own xcb connection.
 * Callers build a ClipboardRequest; submit queues it, writes a byte to a wake pipe and waits on
 * the condition variable until the thread marks it done or the deadline plus a grace passes. The
 * thread loop in run answers incoming SelectionRequest and SelectionClear events between requests,
 * and also while a publish or fetch waits for its own answer, through waitForEvent. Publish and
 * fetch both first get a server timestamp from an empty property append. The owner flag sits under
 * the mutex so any thread can read it; content and ownedSince belong to the servicing thread
 * alone.
 */
#include "platform/desktop/X11PrivateClipboard.h"

#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace platform
{
namespace
{
using Clock = std::chrono::steady_clock;

// libxcb allocates replies and events with malloc and leaves them to the caller, so they are
// released with free.
struct FreeDeleter
{
    void operator() (void* p) const noexcept { std::free (p); }
};

// Owning pointers, so every reply and event is freed on each early return below.
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;
using XcbEvent = std::unique_ptr<xcb_generic_event_t, FreeDeleter>;

// Rounds down to whole milliseconds for poll: a deadline 2.7 ms away gives 2, and one 0.7 ms away
// or already past gives 0, which waitForEvent treats as expired.
int millisecondsUntil (Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
    return left > 0 ? (int) left : 0;
}

// The room a ChangeProperty request leaves for data: its header (with the big-request length
// word) and some slack.
constexpr size_t changePropertyOverhead = 64;
} // namespace

// A publish or fetch handed to the servicing thread; its caller waits for 'done'.
struct ClipboardRequest
{
    // Chooses whether execute() calls publish() or fetch().
    enum class Kind { publish, fetch };

    Kind kind = Kind::fetch;
    std::string target;             // fetch: the target's name
    std::vector<uint8_t> data;      // publish: the content; fetch: the answer
    std::string typeName;           // fetch: the type of the answer
    std::vector<std::string> atomNames; // fetch: the answer's names, when it is a list of atoms
    // Both sides keep to it: the thread while waiting for events, the caller with a 200 ms grace
    // on top.
    Clock::time_point deadline;

    bool done = false;              // guarded by the object's mutex, as are the two below
    bool succeeded = false;
    bool cancelled = false;         // the caller stopped waiting
};

struct X11PrivateClipboard::Impl
{
    Impl (const std::string& selectionName, const std::string& targetName);
    ~Impl();

    // Called from the callers' threads; blocks until the servicing thread has finished the request
    // or the time is up.
    bool submit (const std::shared_ptr<ClipboardRequest>& request);

    // Servicing thread only from here on.
    void run();
    void execute (ClipboardRequest& request);
    bool publish (ClipboardRequest& request);
    bool fetch (ClipboardRequest& request);
    bool getServerTime (Clock::time_point deadline, xcb_timestamp_t& time);
    XcbEvent waitForEvent (const std::function<bool (const xcb_generic_event_t&)>& wanted, Clock::time_point deadline);
    void dispatchQueuedEvents();
    void handle (const xcb_generic_event_t& event);
    void answer (const xcb_selection_request_event_t& request);
    bool waitForConnectionOrWake (int timeoutMs);
    void drainWakePipe();
    xcb_atom_t intern (const std::string& name) const;
    std::string atomName (xcb_atom_t atom) const;

    const std::string targetName;
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
    // Interned once in the constructor; XCB_NONE means the server did not answer.
    xcb_atom_t selection = XCB_NONE, target = XCB_NONE, targetsAtom = XCB_NONE, timestampAtom = XCB_NONE;
    xcb_atom_t incrAtom = XCB_NONE, dataProperty = XCB_NONE, timeProperty = XCB_NONE;
    // The request length minus changePropertyOverhead; stays 0 whenever the constructor gives up,
    // which is what getMaximumDataSize reports.
    size_t maximumDataSize = 0;
    // The read end is polled together with the X connection so that submit and the destructor can
    // interrupt a wait; the write end is written only by them.
    int wakePipe[2] { -1, -1 };
    std::thread servicer;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<ClipboardRequest>> queue;
    bool stopping = false;
    bool owner = false;              // written by the servicing thread under the mutex

    // Servicing thread only.
    std::vector<uint8_t> content;
    // The server time of the publish that made this the owner; requests stamped earlier are
    // refused in answer().
    xcb_timestamp_t ownedSince = XCB_CURRENT_TIME;
};

// Every failure path leaves connection null and starts no thread, so isAvailable() is false and
// submit() refuses at once.
X11PrivateClipboard::Impl::Impl (const std::string& selectionName, const std::string& privateTarget)
    : targetName (privateTarget)
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    int screenNumber = 0;
    connection = xcb_connect (nullptr, &screenNumber);
    // xcb_connect returns a connection object even when it fails, so it must still be
    // disconnected.
    if (xcb_connection_has_error (connection))
    {
        xcb_disconnect (connection);
        connection = nullptr;
        return;
    }

    auto screens = xcb_setup_roots_iterator (xcb_get_setup (connection));
    // Walks to the screen that DISPLAY names; for ":0.1" screenNumber is 1 and one screen is
    // skipped.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next (&screens);

    // Non-blocking, so drainWakePipe's read loop stops once the pipe is empty instead of hanging.
    if (screens.rem <= 0 || ::pipe2 (wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        xcb_disconnect (connection);
        connection = nullptr;
        return;
    }

    // An unmapped input-only window: the owner and requestor identity, and where answers land.
    window = xcb_generate_id (connection);
    // Property notices on this window are what getServerTime waits for.
    const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window (connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                       XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);

    selection = intern (selectionName);
    target = intern (targetName);
    targetsAtom = intern ("TARGETS");
    timestampAtom = intern ("TIMESTAMP");
    incrAtom = intern ("INCR");
    dataProperty = intern ("QZ_SELECTION_DATA");
    timeProperty = intern ("QZ_SERVER_TIME");

    // The server gives the limit in 4-byte units; 65535 units, for instance, give 262140 bytes and
    // a data limit of 262076.
    const size_t requestBytes = (size_t) xcb_get_maximum_request_length (connection) * 4;
    maximumDataSize = requestBytes > changePropertyOverhead ? requestBytes - changePropertyOverhead : 0;

    if (xcb_connection_has_error (connection) || selection == XCB_NONE || target == XCB_NONE)
    {
        xcb_disconnect (connection);
        connection = nullptr;
        maximumDataSize = 0;
        return;
    }

    // Sends the window creation and everything before it before the thread starts waiting.
    xcb_flush (connection);
    // Started last: run() reads the fields set above without the mutex.
    servicer = std::thread ([this] { run(); });
}

X11PrivateClipboard::Impl::~Impl()
{
    // Stops the thread before disconnecting, because the thread uses the connection until it
    // returns.
    if (servicer.joinable())
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        const char stop = 1;
        // Retries only on EINTR; a write that fails because the pipe is full still leaves bytes
        // there that wake the thread.
        while (::write (wakePipe[1], &stop, 1) < 0 && errno == EINTR) {}
        servicer.join();
    }

    if (connection != nullptr)
    {
        // Closing the connection also gives up the selection and destroys the window.
        xcb_disconnect (connection);
    }

    // The pipe outlives the thread, which polls and drains it until join returns.
    for (int& fd : wakePipe)
        if (fd >= 0)
            ::close (fd);
}

// A blocking round trip that creates the atom if the server does not have it yet; XCB_NONE when no
// reply came.
xcb_atom_t X11PrivateClipboard::Impl::intern (const std::string& name) const
{
    XcbReply<xcb_intern_atom_reply_t> reply (
        xcb_intern_atom_reply (connection, xcb_intern_atom (connection, 0, (uint16_t) name.size(), name.c_str()), nullptr));
    return reply != nullptr ? reply->atom : (xcb_atom_t) XCB_NONE;
}

// An empty string when no reply came.
std::string X11PrivateClipboard::Impl::atomName (xcb_atom_t atom) const
{
    XcbReply<xcb_get_atom_name_reply_t> reply (xcb_get_atom_name_reply (connection, xcb_get_atom_name (connection, atom), nullptr));
    if (reply == nullptr)
        return {};
    return std::string (xcb_get_atom_name_name (reply.get()), (size_t) xcb_get_atom_name_name_length (reply.get()));
}

bool X11PrivateClipboard::Impl::submit (const std::shared_ptr<ClipboardRequest>& request)
{
    // A missing connection also means no servicing thread, so nothing would ever take the request.
    if (connection == nullptr)
        return false;

    std::unique_lock<std::mutex> lock (mutex);
    if (stopping)
        return false;

    queue.push_back (request);
    const char wake = 1;
    // The byte is written while the mutex is held, after the push, so the thread finds the request
    // once it wakes.
    while (::write (wakePipe[1], &wake, 1) < 0 && errno == EINTR) {}

    // The servicing thread keeps to the deadline itself; the grace covers handing back the result.
    const auto limit = request->deadline + std::chrono::milliseconds (200);
    // With a 1000 ms timeout the caller waits at most 1200 ms. The request stays alive through the
    // queue's shared pointer after the caller leaves, and cancelled is set under the same mutex
    // that execute() and publish() check.
    if (! changed.wait_until (lock, limit, [&] { return request->done; }))
    {
        request->cancelled = true;
        return false;
    }
    return request->succeeded;
}

void X11PrivateClipboard::Impl::run()
{
    for (;;)
    {
        // Events come first in each round so that requests from other clients are answered before
        // a queued request starts.
        dispatchQueuedEvents();

        std::shared_ptr<ClipboardRequest> request;
        {
            std::lock_guard<std::mutex> lock (mutex);
            if (stopping)
                return;
            if (! queue.empty())
            {
                request = queue.front();
                queue.pop_front();
            }
        }

        if (request != nullptr)
        {
            execute (*request);
            continue;
        }

        // Once the connection has failed its descriptor gives nothing more, so only the wake pipe
        // is waited on; queued requests still reach execute(), which fails them on the same error
        // check.
        if (xcb_connection_has_error (connection))
        {
            // The server went away: nothing more can be served; fail what comes until stopped.
            {
                std::lock_guard<std::mutex> lock (mutex);
                owner = false;
            }
            // Wakes waitUntilOwnershipLost callers, since ownership ends with the connection.
            changed.notify_all();
            pollfd p { wakePipe[0], POLLIN, 0 };
            ::poll (&p, 1, -1);
            drainWakePipe();
            continue;
        }

        // Waits without limit until the server sends something or submit writes to the pipe.
        waitForConnectionOrWake (-1);
    }
}

void X11PrivateClipboard::Impl::execute (ClipboardRequest& request)
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        // A request whose caller has given up is dropped without running; its done flag is never
        // set because nobody is waiting on it.
        if (request.cancelled)
            return;
    }

    // A failed connection makes the request fail without calling publish() or fetch().
    const bool succeeded = ! xcb_connection_has_error (connection)
                        && (request.kind == ClipboardRequest::Kind::publish ? publish (request) : fetch (request));

    {
        std::lock_guard<std::mutex> lock (mutex);
        request.succeeded = succeeded;
        request.done = true;
    }
    changed.notify_all();
}

bool X11PrivateClipboard::Impl::publish (ClipboardRequest& request)
{
    // Repeats the public check so that publish() keeps the limit on its own.
    if (request.data.size() > maximumDataSize)
        return false;

    // The conventions ask for a real server time rather than CurrentTime.
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    if (! getServerTime (request.deadline, time))
        return false;

    {
        // Checked again after the wait for the time, so a caller that has gone does not make this
        // the owner.
        std::lock_guard<std::mutex> lock (mutex);
        if (request.cancelled)
            return false;
    }

    // SetSelectionOwner has no reply and the server ignores it when the time is older than the
    // current owner's, so the owner is read back to learn whether it took effect; the round trip
    // also orders the two.
    xcb_set_selection_owner (connection, window, selection, time);
    XcbReply<xcb_get_selection_owner_reply_t> reply (
        xcb_get_selection_owner_reply (connection, xcb_get_selection_owner (connection, selection), nullptr));

    if (reply == nullptr || reply->owner != window)
        return false;

    // The content and its time change only after the server confirmed ownership; a failed publish
    // keeps what was served before.
    content = std::move (request.data);
    ownedSince = time;
    {
        std::lock_guard<std::mutex> lock (mutex);
        owner = true;
    }
    return true;
}

bool X11PrivateClipboard::Impl::fetch (ClipboardRequest& request)
{
    const xcb_atom_t wantedTarget = intern (request.target);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    if (wantedTarget == XCB_NONE || ! getServerTime (request.deadline, time))
        return false;

    // Removes whatever an abandoned earlier fetch left there, so the property read below can only
    // hold this answer.
    xcb_delete_property (connection, window, dataProperty);
    xcb_convert_selection (connection, window, selection, wantedTarget, dataProperty, time);

    // The answer to this very request, recognised by its time: an earlier fetch that timed out
    // asked at an older time, and a notice meant for a vanished client whose window id the
    // server gave to this connection asked at another (mostly CurrentTime).
    auto notify = waitForEvent ([&] (const xcb_generic_event_t& event)
                                {
                                    // Masking off the high bit, which marks events sent by other
                                    // clients, lets an owner's SendEvent notice match.
                                    if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                                        return false;
                                    const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&> (event);
                                    return n.requestor == window && n.selection == selection && n.target == wantedTarget
                                        && n.time == time && (n.property == dataProperty || n.property == XCB_NONE);
                                },
                                request.deadline);

    if (notify == nullptr)
        return false;

    if (reinterpret_cast<const xcb_selection_notify_event_t*> (notify.get())->property == XCB_NONE)
        return false; // no owner, or the owner refused the target

    // One word more than the largest allowed content, so an oversized property shows up as
    // bytes_after above 0. With 262076 bytes the request asks for 65520 words.
    const uint32_t words = (uint32_t) ((maximumDataSize + 3) / 4 + 1);
    // The property is deleted as it is read, which the server does only when nothing remains after
    // what was returned.
    XcbReply<xcb_get_property_reply_t> reply (xcb_get_property_reply (
        connection, xcb_get_property (connection, 1, window, dataProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, words), nullptr));

    // Incremental transfers are not spoken: this owner never starts one, and a foreign owner
    // of the private type is not expected.
    if (reply == nullptr || reply->type == XCB_NONE || reply->type == incrAtom || reply->bytes_after != 0)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (xcb_get_property_value (reply.get()));
    // libxcb reports the length in bytes, whatever the format, so the loop below steps 4 bytes per
    // atom.
    const auto size = (size_t) xcb_get_property_value_length (reply.get());
    request.data.assign (bytes, bytes + size);
    request.typeName = atomName (reply->type);

    // Turns each atom of a TARGETS answer into its name, one round trip each.
    if (reply->type == XCB_ATOM_ATOM && reply->format == 32)
        for (size_t i = 0; i + 4 <= size; i += 4)
        {
            xcb_atom_t atom;
            std::memcpy (&atom, bytes + i, sizeof (atom));
            request.atomNames.push_back (atomName (atom));
        }
    return true;
}

bool X11PrivateClipboard::Impl::getServerTime (Clock::time_point deadline, xcb_timestamp_t& time)
{
    // Appending nothing to a property of our window makes the server report its time.
    xcb_change_property (connection, XCB_PROP_MODE_APPEND, window, timeProperty, XCB_ATOM_STRING, 8, 0, nullptr);

    auto event = waitForEvent ([this] (const xcb_generic_event_t& e)
                               {
                                   if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                                       return false;
                                   const auto& p = reinterpret_cast<const xcb_property_notify_event_t&> (e);
                                   return p.window == window && p.atom == timeProperty;
                               },
                               deadline);

    if (event == nullptr)
        return false;

    time = reinterpret_cast<const xcb_property_notify_event_t*> (event.get())->time;
    return true;
}

// Returns the first event that wanted accepts, or null on a connection error, on stopping, or at
// the deadline. Other events are handled meanwhile, which is also how a fetch from this very owner
// works: its own SelectionRequest arrives and is answered here before the SelectionNotify it waits
// for.
XcbEvent X11PrivateClipboard::Impl::waitForEvent (const std::function<bool (const xcb_generic_event_t&)>& wanted,
                                                  Clock::time_point deadline)
{
    for (;;)
    {
        // Everything else that arrives meanwhile (requests from other clients) is served as usual.
        while (XcbEvent event { xcb_poll_for_event (connection) })
        {
            if (wanted (*event))
                return event;
            handle (*event);
        }

        if (xcb_connection_has_error (connection))
            return nullptr;

        {
            std::lock_guard<std::mutex> lock (mutex);
            if (stopping)
                return nullptr;
        }

        const int left = millisecondsUntil (deadline);
        if (left <= 0)
            return nullptr;

        waitForConnectionOrWake (left);
    }
}

void X11PrivateClipboard::Impl::dispatchQueuedEvents()
{
    while (XcbEvent event { xcb_poll_for_event (connection) })
        handle (*event);
}

bool X11PrivateClipboard::Impl::waitForConnectionOrWake (int timeoutMs)
{
    // Pending requests sit in xcb's output buffer until flushed; without this the server might
    // never see what the caller is waiting on.
    xcb_flush (connection);
    pollfd fds[2] { { xcb_get_file_descriptor (connection), POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };
    const int ready = ::poll (fds, 2, timeoutMs);
    // Drained so that the next poll does not return at once for the same wake bytes.
    if (ready > 0 && fds[1].revents != 0)
        drainWakePipe();
    return ready > 0;
}

void X11PrivateClipboard::Impl::drainWakePipe()
{
    char buffer[64];
    while (::read (wakePipe[0], buffer, sizeof (buffer)) > 0) {}
}

void X11PrivateClipboard::Impl::handle (const xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7f)
    {
        case XCB_SELECTION_REQUEST:
            answer (reinterpret_cast<const xcb_selection_request_event_t&> (event));
            break;

        case XCB_SELECTION_CLEAR:
        {
            const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&> (event);
            // Only a clear for this selection and this window ends ownership; content is dropped
            // and its memory released.
            if (clear.selection == selection && clear.owner == window)
            {
                content.clear();
                content.shrink_to_fit();
                {
                    std::lock_guard<std::mutex> lock (mutex);
                    owner = false;
                }
                changed.notify_all();
            }
            break;
        }

        default:
            // Errors (response type 0) from requests made on behalf of vanished requestors,
            // late answers to abandoned fetches, property notices: nothing to do.
            break;
    }
}

void X11PrivateClipboard::Impl::answer (const xcb_selection_request_event_t& request)
{
    bool owns;
    {
        std::lock_guard<std::mutex> lock (mutex);
        owns = owner;
    }

    // Obsolete requestors name no property: the target's name is used then.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    bool served = false;

    // A request stamped before ownedSince was meant for an earlier owner and is refused;
    // CurrentTime is accepted.
    if (owns && request.selection == selection && request.owner == window
        && (request.time == XCB_CURRENT_TIME || request.time >= ownedSince))
    {
        if (request.target == targetsAtom)
        {
            // TARGETS lists exactly these three, as 32-bit atoms.
            const xcb_atom_t offered[] { targetsAtom, timestampAtom, target };
            xcb_change_property (connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                 (uint32_t) std::size (offered), offered);
            served = true;
        }
        else if (request.target == timestampAtom)
        {
            // The time the selection was taken, as one 32-bit INTEGER.
            xcb_change_property (connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_INTEGER, 32, 1, &ownedSince);
            served = true;
        }
        else if (request.target == target)
        {
            // The bytes carry the private target's own atom as their type, which fetch() on the
            // other side compares by name; their size is bounded by publish's limit.
            xcb_change_property (connection, XCB_PROP_MODE_REPLACE, request.requestor, property, target, 8,
                                 (uint32_t) content.size(), content.data());
            served = true;
        }
    }

    // The 32-byte event the requestor waits for; a vanished requestor makes the server send
    // back errors, which handle() drops.
    xcb_selection_notify_event_t notify {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // XCB_NONE tells the requestor that the request was refused.
    notify.property = served ? property : (xcb_atom_t) XCB_NONE;

    // xcb_send_event always sends exactly 32 bytes, so the notice is copied into a zeroed buffer
    // of that size.
    char event[32] {};
    static_assert (sizeof (notify) <= sizeof (event), "a selection notice is one 32-byte event");
    std::memcpy (event, &notify, sizeof (notify));
    // With no event mask the server delivers the notice to the client that created the requestor's
    // window.
    xcb_send_event (connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, event);
    xcb_flush (connection);
}

// The implementation always exists, even without a display, so every member may use impl.
X11PrivateClipboard::X11PrivateClipboard (const std::string& selectionName, const std::string& targetName)
    : impl (std::make_unique<Impl> (selectionName, targetName))
{
}

X11PrivateClipboard::~X11PrivateClipboard() = default;

bool X11PrivateClipboard::isAvailable() const noexcept
{
    return impl->connection != nullptr;
}

size_t X11PrivateClipboard::getMaximumDataSize() const noexcept
{
    return impl->maximumDataSize;
}

bool X11PrivateClipboard::publish (std::vector<uint8_t> data, int timeoutMs)
{
    // Refuses too large content before anything is queued.
    if (! isAvailable() || data.size() > impl->maximumDataSize)
        return false;

    auto request = std::make_shared<ClipboardRequest>();
    request->kind = ClipboardRequest::Kind::publish;
    request->data = std::move (data);
    request->deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
    return impl->submit (request);
}

bool X11PrivateClipboard::fetchTarget (const std::string& wanted, std::vector<uint8_t>& data, std::string& typeName, int timeoutMs)
{
    auto request = fetchRequest (wanted, timeoutMs);
    if (request == nullptr)
        return false;

    // Safe to move from: a finished request is no longer touched by the servicing thread.
    data = std::move (request->data);
    typeName = std::move (request->typeName);
    return true;
}

bool X11PrivateClipboard::fetch (std::vector<uint8_t>& data, int timeoutMs)
{
    // Only data under the private type counts: an owner that sends something else has none.
    auto request = fetchRequest (impl->targetName, timeoutMs);
    // The owner stores its bytes under the private target's atom as their type, so that name must
    // come back as typeName.
    if (request == nullptr || request->typeName != impl->targetName)
        return false;

    data = std::move (request->data);
    return true;
}

bool X11PrivateClipboard::fetchTargets (std::vector<std::string>& names, int timeoutMs)
{
    auto request = fetchRequest ("TARGETS", timeoutMs);
    // ATOM is the name of the predefined atom type that a TARGETS answer carries.
    if (request == nullptr || request->typeName != "ATOM")
        return false;

    names = std::move (request->atomNames);
    return true;
}

// Null when unavailable, for an empty target name, or when the fetch failed or ran out of time.
std::shared_ptr<ClipboardRequest> X11PrivateClipboard::fetchRequest (const std::string& wanted, int timeoutMs)
{
    if (! isAvailable() || wanted.empty())
        return nullptr;

    auto request = std::make_shared<ClipboardRequest>();
    request->kind = ClipboardRequest::Kind::fetch;
    request->target = wanted;
    request->deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);

    // Once done, the servicing thread no longer touches the request.
    return impl->submit (request) ? request : nullptr;
}

bool X11PrivateClipboard::ownsSelection() const
{
    std::lock_guard<std::mutex> lock (impl->mutex);
    return impl->owner;
}

bool X11PrivateClipboard::waitUntilOwnershipLost (int timeoutMs)
{
    std::unique_lock<std::mutex> lock (impl->mutex);
    // True at once when this object never owned the selection; SelectionClear and a lost
    // connection both clear owner and notify.
    return impl->changed.wait_for (lock, std::chrono::milliseconds (timeoutMs), [this] { return ! impl->owner; });
}
} // namespace platform

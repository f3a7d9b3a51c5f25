/*
 * Runs X11PrivateClipboard against a live X server. One instance publishes bytes under a private
 * type on a named selection, and instances on other connections fetch them. Each fixture takes a
 * selection name unique to its process and case, so test processes sharing the server do not meet.
 * The cases cover the transfer of empty, large and too-large content, the targets offered, losing
 * ownership and taking it back, requestors that vanish mid-request, concurrent fetches, and an
 * absent or unreachable display.
 */
#include "platform/desktop/X11PrivateClipboard.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using platform::X11PrivateClipboard;

namespace
{
constexpr const char* privateType = "x40893_ProgramData";

// Test processes share one X server: each case works on a selection of its own.
std::string uniqueSelection()
{
    // The pid keeps processes apart and the atomic counter keeps names apart within one process,
    // even when fixtures are built on several threads.
    static std::atomic<int> counter { 0 };
    return "QZ_TEST_SELECTION_" + std::to_string (::getpid()) + "_" + std::to_string (counter++);
}

std::vector<uint8_t> bytesOf (const std::string& text) { return { text.begin(), text.end() }; }

// Bytes vary with position, unlike a constant fill, so comparing a large transfer checks the order
// of the bytes as well as their count.
std::vector<uint8_t> patternOf (size_t size)
{
    std::vector<uint8_t> bytes (size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (uint8_t) ((i * 131) ^ (i >> 8));
    return bytes;
}

class X11PrivateClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp skips the test body as well.
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
    }

    // A member initialiser runs for each test object, so every TEST_F gets a new selection name.
    const std::string selection = uniqueSelection();
};
} // namespace

TEST_F (X11PrivateClipboardTest, PublishedBytesReachAnotherConnection)
{
    X11PrivateClipboard owner (selection, privateType);
    X11PrivateClipboard reader (selection, privateType);
    ASSERT_TRUE (owner.isAvailable());
    ASSERT_TRUE (reader.isAvailable());

    std::vector<uint8_t> data;
    // With no owner, fetch fails.
    EXPECT_FALSE (reader.fetch (data)) << "nobody owns the selection yet";
    EXPECT_FALSE (owner.ownsSelection());

    ASSERT_TRUE (owner.publish (bytesOf ("first program")));
    EXPECT_TRUE (owner.ownsSelection());
    ASSERT_TRUE (reader.fetch (data));
    EXPECT_EQ (data, bytesOf ("first program"));

    // A second copy replaces the first; the owner reads its own content the same way.
    ASSERT_TRUE (owner.publish (bytesOf ("second")));
    ASSERT_TRUE (reader.fetch (data));
    EXPECT_EQ (data, bytesOf ("second"));
    ASSERT_TRUE (owner.fetch (data));
    EXPECT_EQ (data, bytesOf ("second"));

    // Empty and large contents travel whole.
    ASSERT_TRUE (owner.publish ({}));
    ASSERT_TRUE (reader.fetch (data));
    EXPECT_TRUE (data.empty());

    const auto large = patternOf (300 * 1024);
    // Confirms that 300 KiB fits the limit, so a failure further down points at the transfer and
    // not at the size.
    ASSERT_LE (large.size(), owner.getMaximumDataSize());
    ASSERT_TRUE (owner.publish (large));
    ASSERT_TRUE (reader.fetch (data));
    EXPECT_EQ (data, large);

    // One byte past the limit is refused, and the fetch that follows still returns the 300 KiB
    // content.
    EXPECT_FALSE (owner.publish (patternOf (owner.getMaximumDataSize() + 1))) << "more than one request carries";
    ASSERT_TRUE (reader.fetch (data));
    EXPECT_EQ (data, large) << "a refused publish leaves the previous content";
}

TEST_F (X11PrivateClipboardTest, OwnerOffersOnlyThePrivateTypeAndBookkeepingTargets)
{
    X11PrivateClipboard owner (selection, privateType);
    X11PrivateClipboard reader (selection, privateType);
    ASSERT_TRUE (owner.publish (bytesOf ("program")));

    std::vector<std::string> targets;
    ASSERT_TRUE (reader.fetchTargets (targets));
    // Sorting makes the comparison independent of the order in which the owner lists its targets.
    std::sort (targets.begin(), targets.end());
    EXPECT_EQ (targets, (std::vector<std::string> { "TARGETS", "TIMESTAMP", privateType }));

    // What a text editor asks for is refused.
    for (const char* textTarget : { "UTF8_STRING", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8" })
    {
        std::vector<uint8_t> data;
        std::string type;
        EXPECT_FALSE (reader.fetchTarget (textTarget, data, type)) << textTarget;
    }

    std::vector<uint8_t> stamp;
    std::string type;
    ASSERT_TRUE (reader.fetchTarget ("TIMESTAMP", stamp, type));
    EXPECT_EQ (type, "INTEGER");
    // TIMESTAMP is answered as four bytes of type INTEGER.
    EXPECT_EQ (stamp.size(), 4u);
}

TEST_F (X11PrivateClipboardTest, AnotherOwnerTakesTheSelectionAway)
{
    X11PrivateClipboard owner (selection, privateType);
    X11PrivateClipboard reader (selection, privateType);
    ASSERT_TRUE (owner.publish (bytesOf ("program")));

    // Another program copies text.
    X11PrivateClipboard textEditor (selection, "UTF8_STRING");
    // Publishing from a third connection moves ownership of the same selection to that connection.
    ASSERT_TRUE (textEditor.publish (bytesOf ("plain text")));

    // The loss reaches the owner through the server, so the owner is given time (5000) to notice
    // it before ownsSelection is checked.
    EXPECT_TRUE (owner.waitUntilOwnershipLost (5000));
    EXPECT_FALSE (owner.ownsSelection());

    std::vector<uint8_t> data;
    EXPECT_FALSE (reader.fetch (data));
    // The former owner also fails to fetch, because it reads through the selection like any
    // reader.
    EXPECT_FALSE (owner.fetch (data));

    std::string type;
    ASSERT_TRUE (reader.fetchTarget ("UTF8_STRING", data, type));
    EXPECT_EQ (type, "UTF8_STRING");
    EXPECT_EQ (data, bytesOf ("plain text"));

    // Copying again takes it back.
    ASSERT_TRUE (owner.publish (bytesOf ("again")));
    ASSERT_TRUE (reader.fetch (data));
    EXPECT_EQ (data, bytesOf ("again"));
    EXPECT_TRUE (textEditor.waitUntilOwnershipLost (5000));
}

TEST_F (X11PrivateClipboardTest, RequestorsThatVanishDoNotHurtTheOwner)
{
    X11PrivateClipboard owner (selection, privateType);
    ASSERT_TRUE (owner.publish (patternOf (64 * 1024)));

    // Clients that ask and leave before the answer arrives: the owner's property writes and
    // notices then go to windows that no longer exist.
    for (int i = 0; i < 20; ++i)
    {
        int screenNumber = 0;
        // Each iteration opens a raw xcb connection to the default display, separate from all the
        // clipboard instances.
        xcb_connection_t* c = xcb_connect (nullptr, &screenNumber);
        ASSERT_EQ (xcb_connection_has_error (c), 0);
        auto screen = xcb_setup_roots_iterator (xcb_get_setup (c)).data;
        const xcb_window_t w = xcb_generate_id (c);
        xcb_create_window (c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                           XCB_COPY_FROM_PARENT, 0, nullptr);

        auto atom = [c] (const std::string& name)
        {
            auto* reply = xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) name.size(), name.c_str()), nullptr);
            const auto a = reply->atom;
            std::free (reply);
            return a;
        };
        const auto sel = atom (selection);
        // Even iterations ask for the private data and odd ones for TARGETS, so both kinds of
        // answer go to vanished windows.
        const auto target = atom (i % 2 == 0 ? privateType : "TARGETS");
        // Every third asks without naming a property, as obsolete clients do.
        xcb_convert_selection (c, w, sel, target, i % 3 == 0 ? (xcb_atom_t) XCB_NONE : atom ("QZ_GONE"), XCB_CURRENT_TIME);
        // The window is destroyed and the connection closed right after the request is flushed,
        // before any answer can arrive.
        xcb_destroy_window (c, w);
        xcb_flush (c);
        xcb_disconnect (c);
    }

    // The reader is created after all the requestors have gone. Its successful fetch and the
    // owner's continued ownership show that the owner kept working.
    X11PrivateClipboard reader (selection, privateType);
    std::vector<uint8_t> data;
    ASSERT_TRUE (reader.fetch (data));
    EXPECT_EQ (data, patternOf (64 * 1024));
    EXPECT_TRUE (owner.ownsSelection());
}

TEST_F (X11PrivateClipboardTest, ConcurrentCallersAreServedOneAtATime)
{
    X11PrivateClipboard owner (selection, privateType);
    X11PrivateClipboard reader (selection, privateType);
    ASSERT_TRUE (owner.publish (bytesOf ("shared")));

    // The four threads increment this counter, so it is atomic.
    std::atomic<int> good { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
        {
            for (int i = 0; i < 10; ++i)
            {
                std::vector<uint8_t> data;
                // Each fetch is given time (5000) because requests from the other threads may be
                // in progress. All 40 fetches must succeed with the right bytes.
                if (reader.fetch (data, 5000) && data == bytesOf ("shared"))
                    ++good;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (good.load(), 40);
}

TEST (X11PrivateClipboard, WithoutDisplayNothingIsAvailable)
{
    // With no display named, every operation fails and the maximum size is zero.
    ScopedEnvironment noDisplay ("DISPLAY", nullptr);
    X11PrivateClipboard clipboard ("CLIPBOARD", privateType);
    EXPECT_FALSE (clipboard.isAvailable());
    EXPECT_EQ (clipboard.getMaximumDataSize(), 0u);
    EXPECT_FALSE (clipboard.publish (bytesOf ("program")));
    EXPECT_FALSE (clipboard.ownsSelection());
    std::vector<uint8_t> data { 1, 2, 3 };
    EXPECT_FALSE (clipboard.fetch (data));
    // A failed fetch leaves the caller's vector as it was.
    EXPECT_EQ (data, (std::vector<uint8_t> { 1, 2, 3 }));

    // A display that no server answers is unavailable in the same way.
    ScopedEnvironment unreachable ("DISPLAY", ":4711");
    X11PrivateClipboard nowhere ("CLIPBOARD", privateType);
    EXPECT_FALSE (nowhere.isAvailable());
    EXPECT_FALSE (nowhere.fetch (data));
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
struct ClipboardRequest;

// One private data type on an X selection (the desktop's "CLIPBOARD" in the application):
// it takes the selection with some bytes and answers other clients' requests for them, and it
// reads the type back from whichever client owns the selection, this one included.
//
// The owner offers exactly three targets: the private one, and TARGETS and TIMESTAMP, which the
// selection conventions require; no text, so text editors find nothing to paste. When another
// client takes the selection the bytes are dropped. Like every X selection the content lives
// only as long as the owning process.
//
// It keeps its own connection to the X server (separate from the framework's) and one thread
// that alone uses it: that thread answers requests at any time and runs publish and fetch for
// their callers, who wait for the result with a deadline. Any thread may call the operations.
// Errors from the server (a requestor's window that vanished meanwhile) arrive as events on
// this connection and are dropped; nothing here installs a process-wide error handler.
//
// Without a display (no DISPLAY, unreachable server) nothing is available: publish does
// nothing and fetch finds nothing.
class X11PrivateClipboard
{
public:
    static constexpr int defaultTimeoutMs = 1000;

    X11PrivateClipboard (const std::string& selectionName, const std::string& targetName);
    ~X11PrivateClipboard();

    bool isAvailable() const noexcept;

    // Takes the selection with these bytes as the private target's content, replacing what
    // this object published before. False without a display, for more bytes than
    // getMaximumDataSize(), or when the server did not make this the owner in time.
    bool publish (std::vector<uint8_t> data, int timeoutMs = defaultTimeoutMs);

    // The private target's content from the current owner; false when there is no owner, the
    // owner does not offer the target, or no answer came in time.
    bool fetch (std::vector<uint8_t>& data, int timeoutMs = defaultTimeoutMs);

    // The same for any target, with the name of the type the owner gave the data.
    bool fetchTarget (const std::string& target, std::vector<uint8_t>& data, std::string& typeName,
                      int timeoutMs = defaultTimeoutMs);

    // The names of the targets the current owner offers.
    bool fetchTargets (std::vector<std::string>& names, int timeoutMs = defaultTimeoutMs);

    // True from a successful publish until another client takes the selection.
    bool ownsSelection() const;

    // Waits while this object owns the selection: true once it does not (another client took
    // it, or it never had it), false when it still owns it after the time.
    bool waitUntilOwnershipLost (int timeoutMs);

    // The most bytes one publish can offer (what one X request carries), 0 without a display.
    size_t getMaximumDataSize() const noexcept;

private:
    struct Impl;
    std::shared_ptr<ClipboardRequest> fetchRequest (const std::string& target, int timeoutMs);

    std::unique_ptr<Impl> impl;

    X11PrivateClipboard (const X11PrivateClipboard&) = delete;
    X11PrivateClipboard& operator= (const X11PrivateClipboard&) = delete;
};
} // namespace platform

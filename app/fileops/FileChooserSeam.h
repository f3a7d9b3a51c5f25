#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace x40893_application
{
// What a command asks of a file chooser.
struct FileChooserRequest
{
    enum class Mode
    {
        open,          // one existing file
        openSeveral,   // several may be chosen; the first one is used
        save           // a file to write; the caller asks about replacing an existing one
    };

    juce::String title;      // already translated
    juce::String patterns;   // "*.ext" entries joined by ";"
    Mode mode = Mode::open;

    // Where the chooser opens: a folder, or a file, whose folder it shows with the file's name
    // proposed. A name typed there without a folder lands in the folder shown. None: the
    // working folder.
    juce::File initialFile;
};

// The file chooser behind every file command. The application uses the framework's chooser;
// tests put one in its place that answers as they script it, so the operations behind the
// chooser run unchanged.
class FileChooserSeam
{
public:
    virtual ~FileChooserSeam() = default;

    // Runs the chooser modally; the first chosen file, or nothing when the user cancelled.
    // The caller has set the modal-dialog flag around the call.
    virtual std::optional<juce::File> choose (const FileChooserRequest& request) = 0;

    // The chooser in use: the framework's, unless one was put in its place.
    static FileChooserSeam& current();

    // Puts a chooser in place of the framework's (null goes back to the framework's). The
    // caller keeps ownership and removes it before it goes.
    static void replace (FileChooserSeam* chooser) noexcept;
};

// The framework's chooser, native where the desktop offers one. It never asks about replacing
// a file itself: the forced extension may change the name, so the caller asks about the file
// actually written.
class NativeFileChooser : public FileChooserSeam
{
public:
    std::optional<juce::File> choose (const FileChooserRequest& request) override;
};
} // namespace x40893_application

#include "app/fileops/FileChooserSeam.h"

#include <memory>

namespace x40893_application
{
namespace
{
FileChooserSeam*& replacement() noexcept
{
    static FileChooserSeam* chooser = nullptr;
    return chooser;
}
} // namespace

FileChooserSeam& FileChooserSeam::current()
{
    static NativeFileChooser native;

    if (auto* chooser = replacement())
        return *chooser;

    return native;
}

void FileChooserSeam::replace (FileChooserSeam* chooser) noexcept
{
    replacement() = chooser;
}

std::optional<juce::File> NativeFileChooser::choose (const FileChooserRequest& request)
{
    using Browser = juce::FileBrowserComponent;
    int flags = Browser::canSelectFiles;
    switch (request.mode)
    {
        case FileChooserRequest::Mode::open:        flags |= Browser::openMode; break;
        case FileChooserRequest::Mode::openSeveral: flags |= Browser::openMode | Browser::canSelectMultipleItems; break;
        case FileChooserRequest::Mode::save:        flags |= Browser::saveMode; break;
    }

    bool answered = false;

    // The desktop's own dialog where there is one, packages not treated as folders.
    auto chooser = std::make_unique<juce::FileChooser> (request.title, request.initialFile, request.patterns, true, false, nullptr);

    // A loop of our own rather than the framework's blocking call: a desktop's chooser is another
    // program, whose answer the blocking call would wait for even once the application has been
    // told to quit (a signal, the session ending). A quit ends this loop, and the chooser goes
    // with its program.
    chooser->launchAsync (flags, [&answered] (const juce::FileChooser&) { answered = true; });
    while (! answered)
        if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (50))
            break;

    if (! answered || chooser->getResults().isEmpty())
        return std::nullopt;

    return chooser->getResults().getFirst();
}
} // namespace x40893_application

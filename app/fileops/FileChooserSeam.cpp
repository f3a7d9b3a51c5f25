#include "app/fileops/FileChooserSeam.h"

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
    // The desktop's own dialog where there is one, packages not treated as folders.
    juce::FileChooser chooser (request.title, request.initialFile, request.patterns, true, false, nullptr);

    bool chosen = false;

    switch (request.mode)
    {
        case FileChooserRequest::Mode::open:        chosen = chooser.browseForFileToOpen(); break;
        case FileChooserRequest::Mode::openSeveral: chosen = chooser.browseForMultipleFilesToOpen(); break;
        case FileChooserRequest::Mode::save:        chosen = chooser.browseForFileToSave (false); break;
    }

    if (! chosen || chooser.getResults().isEmpty())
        return std::nullopt;

    return chooser.getResults().getFirst();
}
} // namespace x40893_application

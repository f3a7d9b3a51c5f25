#include "app/fileops/FileChooserSeam.h"

#include "app/fileops/ChooserFileNameKeys.h"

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

template <typename Type>
Type* findDescendant (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* found = findDescendant<Type> (*child))
            return found;
    }
    return nullptr;
}

// The framework's own chooser keeps the keyboard focus on its window, where a typed name goes
// nowhere: its file-name field takes it instead (the list of files where the field cannot be
// typed into, as when several files may be chosen), first in its order, and the window passes the
// focus on to it, now and whenever the window is given the focus. Return in the field chooses the
// file named there and Escape presses Cancel, both at once (ChooserFileNameKeys).
void focusTheFileName (juce::FileChooserDialogBox& box)
{
    auto* browser = findDescendant<juce::FileBrowserComponent> (box);
    if (browser == nullptr)
        return;

    juce::Component* target = dynamic_cast<juce::Component*> (browser->getDisplayComponent());
    for (auto* child : browser->getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && ! field->isReadOnly())
        {
            target = field;
            static ChooserFileNameKeys keys;
            field->addKeyListener (&keys);
        }
    }
    if (target == nullptr)
        return;

    target->setExplicitFocusOrder (1);
    box.setWantsKeyboardFocus (false);
    if (box.isShowing())
        target->grabKeyboardFocus();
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
    if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent()))
    {
        focusTheFileName (*box);
        // The framework's own chooser is modal: its loop waits for the next event until the chooser
        // is answered (its callback is called as its modal state ends) or a quit comes.
        box->runModalLoop();
    }
    // A desktop's chooser, another program, is looked for by a timer of its own.
    while (! answered)
        if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (50))
            break;

    if (! answered || chooser->getResults().isEmpty())
        return std::nullopt;

    return chooser->getResults().getFirst();
}
} // namespace x40893_application

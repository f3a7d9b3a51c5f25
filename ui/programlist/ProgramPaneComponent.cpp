/*
 * Lays out the program page, with the list pane above and a 200-pixel favourites pane below, and
 * routes desktop file drops and command keys to the application link. A dropped path's kind is
 * judged by its ending. Drag interest and drops are both refused while a modal dialog is open, and
 * drops are also refused when no application link exists. The pane defines no commands of its own
 * and hands command handling on to the command manager's first target.
 */
#include "ui/programlist/ProgramPaneComponent.h"

#include "ui/ApplicationLink.h"
#include "ui/ModalDialogState.h"

namespace
{
constexpr int favoritesHeight = 200;
constexpr int paneGap = 7;

// The file kinds a drop takes, in the order a name is tested against them.
enum class DroppedFileKind { none, library, program, preset };

// The endings are compared without regard to case, and the first match wins; a path matching none
// of them is ignored by both drop handlers.
DroppedFileKind kindOfDroppedFile (const juce::String& path)
{
    if (path.endsWithIgnoreCase (".pvlnqzlib"))
        return DroppedFileKind::library;
    if (path.endsWithIgnoreCase (".pvlnqzprog"))
        return DroppedFileKind::program;
    if (path.endsWithIgnoreCase (".pvlnqzpreset"))
        return DroppedFileKind::preset;
    return DroppedFileKind::none;
}

bool isModalDialogOpen()
{
    return ui::ModalDialogState::getInstance()->isModalDialogOpen();
}
} // namespace

ProgramPaneComponent::ProgramPaneComponent()
    : rightPane (std::make_unique<RightPaneComponent>())
{
    addAndMakeVisible (*rightPane);

    leftPane = std::make_unique<LeftPaneComponent>();
    addAndMakeVisible (*leftPane);

    setSize (790, 400);
}

ProgramPaneComponent::~ProgramPaneComponent()
{
    // The right pane is destroyed before the left one, which reverses the order that member
    // destruction alone would use.
    rightPane = nullptr;
    leftPane = nullptr;
}

void ProgramPaneComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}

void ProgramPaneComponent::resized()
{
    // With the initial 400-pixel height, the list takes y 0..192, a 7-pixel gap follows, and the
    // favourites fill y 200..399.
    leftPane->setBounds (0, 0, getWidth(), getHeight() - favoritesHeight - paneGap);
    rightPane->setBounds (0, getHeight() - favoritesHeight, getWidth(), favoritesHeight);
}

juce::ApplicationCommandTarget* ProgramPaneComponent::getNextCommandTarget()
{
    auto* link = ui::ApplicationLink::get();
    if (link == nullptr)
        return nullptr;

    auto* target = link->getCommandManager().getFirstCommandTarget (0);
    // Returning the pane itself would make it its own next target, so in that case the chain ends
    // instead.
    return target != this ? target : nullptr;
}

void ProgramPaneComponent::getAllCommands (juce::Array<juce::CommandID>&) {}
void ProgramPaneComponent::getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) {}
bool ProgramPaneComponent::perform (const InvocationInfo&) { return false; }

bool ProgramPaneComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (isModalDialogOpen())
        return false;

    for (const auto& path : files)
        if (kindOfDroppedFile (path) != DroppedFileKind::none)
            return true;

    return false;
}

void ProgramPaneComponent::filesDropped (const juce::StringArray& files, int, int)
{
    auto* link = ui::ApplicationLink::get();
    if (link == nullptr || isModalDialogOpen())
        return;

    for (const auto& path : files)
    {
        const juce::File file (path);

        switch (kindOfDroppedFile (path))
        {
            // Only the first recognised file is handed on: each case returns, so any later files
            // in the drop are ignored.
            case DroppedFileKind::library: link->openDroppedLibraryFile (file); return;
            case DroppedFileKind::program: link->loadDroppedProgramFile (file); return;
            case DroppedFileKind::preset:  link->importDroppedPresetFile (file); return;
            case DroppedFileKind::none:    break;
        }
    }
}

juce::ChangeListener* ProgramPaneComponent::getTabBarListener()
{
    return &leftPane->getProgramList();
}

/*
 * Lays out one user-unit page: a UserListComponent that fills the pane, drawn with the
 * program-list look and feel, with rows as high as the current preferences ask. A file drag is
 * accepted only while no modal dialog is open and only when a path has a unit-package extension. A
 * drop maps the pointer to a row through getRowAt and passes the file, that row and this pane's
 * module to the application link. The pane registers no commands and hands command handling on to
 * the command manager's first target.
 */
#include "units_ui/UserUnitPaneBase.h"

#include "files/FileExtensions.h"
#include "ui/ApplicationLink.h"
#include "ui/ModalDialogState.h"
#include "ui/widgets/DragTypeNames.h"
#include "ui/widgets/ListRowHeight.h"

namespace
{
bool isModalDialogOpen()
{
    return ui::ModalDialogState::getInstance()->isModalDialogOpen();
}
} // namespace

UserUnitPaneBase::UserUnitPaneBase (ui::UserListViewInterface* view, ui::UserListControllerInterface* controller,
                                    int unitModule, const juce::String& listName)
    : module (unitModule),
      list (std::make_unique<UserListComponent> (view, controller)),
      preferencesRegistration (*application::PreferencesDataChangeBroadcaster::getInstance(), *this)
{
    addAndMakeVisible (*list);
    list->setName (listName);

    auto& table = list->getTable();
    table.setRowHeight (ui::getListRowHeight());
    table.setHeaderHeight (headerHeight);
    list->dragTypeName = ui::dragTypeNames::userList;
    table.setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    list->setLookAndFeel (&lookAndFeel);
    list->insertLineColour = juce::Colour (0xff333333);
    list->copyTargetColour = juce::Colour (0xdd333333);

    setSize (790, 530);
}

UserUnitPaneBase::~UserUnitPaneBase()
{
    // The look and feel is detached and the list destroyed in the body, before any member,
    // lookAndFeel among them, is torn down.
    list->setLookAndFeel (nullptr);
    list = nullptr;
}

void UserUnitPaneBase::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}

void UserUnitPaneBase::resized()
{
    list->setBounds (getLocalBounds());
}

juce::ApplicationCommandTarget* UserUnitPaneBase::getNextCommandTarget()
{
    auto* link = ui::ApplicationLink::get();
    if (link == nullptr)
        return nullptr;

    auto* target = link->getCommandManager().getFirstCommandTarget (0);
    // Naming this pane as its own next target would make the chain loop, so that case ends the
    // chain with null.
    return target != this ? target : nullptr;
}

void UserUnitPaneBase::getAllCommands (juce::Array<juce::CommandID>&) {}
void UserUnitPaneBase::getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) {}
bool UserUnitPaneBase::perform (const InvocationInfo&) { return false; }

bool UserUnitPaneBase::isUserUnitFile (const juce::String& path)
{
    // A case-insensitive suffix test, so an upper-case extension still matches.
    for (const auto* extension : { &ostinaveUserUnitFileExtension, &userUnitFileExtension, &kavritUserUnitFileExtension })
        if (path.endsWithIgnoreCase (*extension))
            return true;

    return false;
}

bool UserUnitPaneBase::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (isModalDialogOpen())
        return false;

    for (const auto& path : files)
        if (isUserUnitFile (path))
            return true;

    return false;
}

int UserUnitPaneBase::getRowAt (juce::Point<int> position)
{
    auto& table = list->getTable();
    auto* viewport = table.getViewport();
    if (viewport == nullptr)
        return -1;

    // Over the header the framework's lookup would still name a row (its division rounds
    // towards zero), and over a horizontal scroll bar a row the user cannot see.
    const auto p = table.getLocalPoint (this, position);
    if (p.y < viewport->getY() || p.y >= viewport->getY() + viewport->getMaximumVisibleHeight())
        return -1;

    // Rows are counted from the viewport's scroll position, so in a scrolled list this is the row
    // drawn at that point.
    return table.getRowContainingPosition (p.x, p.y);
}

void UserUnitPaneBase::filesDropped (const juce::StringArray& files, int x, int y)
{
    auto* link = ui::ApplicationLink::get();
    if (link == nullptr || isModalDialogOpen())
        return;

    for (const auto& path : files)
    {
        if (! isUserUnitFile (path))
            continue;

        // One drop loads one unit, into the slot it was dropped on, wherever the package
        // stands among the dropped files.
        const int slot = getRowAt ({ x, y });
        // A point on no row gives -1 and loads nothing, yet the loop still ends here, so later
        // packages in the drop are never tried.
        if (juce::isPositiveAndBelow (slot, list->getNumRows()))
            link->loadUserUnitFile (juce::File (path), slot, module);
        return;
    }
}

void UserUnitPaneBase::preferencesDataChanged()
{
    auto& table = list->getTable();
    table.setRowHeight (ui::getListRowHeight());
    // After the new height is set, a look-and-feel change makes the rows repaint, and
    // updateContent then refreshes them.
    table.sendLookAndFeelChange();
    table.updateContent();
}

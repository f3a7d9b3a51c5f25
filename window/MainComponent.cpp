/*
 * Builds the main window content as a header strip above a tabbed component with six pages, each
 * page sized on creation. While adding pages the constructor collects each page's tab-bar change
 * listener and attaches them to the tab bar only after every tab exists. The destructor detaches
 * them before the tabs go away. The component defines no commands of its own and passes command
 * routing on to the application's first command target. Dropped files are sorted by extension, and
 * the first recognised one goes to the application link unless a modal dialog is open.
 */
#include "window/MainComponent.h"

#include "files/FileExtensions.h"
#include "tuning_ui/TuningPaneComponent.h"
#include "tuning_ui/TuningPanePageModel.h"
#include "units_ui/UserDelFXPaneComponent.h"
#include "units_ui/UserModFXPaneComponent.h"
#include "units_ui/UserOscPaneComponent.h"
#include "units_ui/UserRevFXPaneComponent.h"
#include "ui/ApplicationLink.h"
#include "ui/ModalDialogState.h"
#include "ui/programlist/ProgramPaneComponent.h"

namespace
{
enum class DroppedKind { none, library, program, preset };

// Extensions are tested in this order, so a name matching several counts as a library first.
DroppedKind kindOfDroppedFile (const juce::String& path)
{
    if (path.endsWithIgnoreCase (libraryFileExtension)) return DroppedKind::library;
    if (path.endsWithIgnoreCase (programFileExtension)) return DroppedKind::program;
    if (path.endsWithIgnoreCase (presetFileExtension))  return DroppedKind::preset;
    return DroppedKind::none;
}

// Both drag handlers check this, so drops are refused while any modal dialog is showing.
bool isModalDialogOpen()
{
    return Singleton<ui::ModalDialogState>::getInstance()->isModalDialogOpen();
}
} // namespace

MainComponent::MainComponent()
{
    header = std::make_unique<HeaderComponent>();
    addAndMakeVisible (*header);

    tabs = std::make_unique<ui::CustomTabbedComponent>();
    addAndMakeVisible (*tabs);
    tabs->setTabBarDepth (tabBarDepth);

    addPage<ProgramPaneComponent> ("PROGRAM", 790, 400);
    addPage<UserOscPaneComponent> ("USER OSCILLATORS", 790, 530);
    addPage<UserModFXPaneComponent> ("USER MODULATION FX", 790, 530);
    addPage<UserDelFXPaneComponent> ("USER DELAY FX", 790, 530);
    addPage<UserRevFXPaneComponent> ("USER REVERB FX", 790, 530);

    // Asks for the tuning page model instance before the tuning page is built; the returned
    // pointer is not used.
    x40893_ui::TuningPanePageModel::getInstance();
    addPage<TuningPaneComponent> ("MICROTUNING", 940, 450);

    tabs->setCurrentTabIndex (0, true);
    tabs->getTabbedButtonBar().setLookAndFeel (&lookAndFeel);

    setSize (870, 590);

    // The listeners gathered by addPage are attached here, once all six tabs have been added.
    for (auto* listener : tabBarListeners)
        tabs->getTabbedButtonBar().addChangeListener (listener);
}

MainComponent::~MainComponent()
{
    // Detached first because the listeners came from pages that the tabbed component owns and
    // deletes along with itself.
    for (auto* listener : tabBarListeners)
        tabs->getTabbedButtonBar().removeChangeListener (listener);

    header = nullptr;
    // Clears the member look and feel from the tab bar before the tabs are destroyed, undoing the
    // constructor's assignment.
    tabs->getTabbedButtonBar().setLookAndFeel (nullptr);
    tabs = nullptr;
}

template <typename Page>
void MainComponent::addPage (const juce::String& name, int width, int height)
{
    // Passing true as addTab's last argument hands ownership of this raw page to the tabbed
    // component, which deletes it with its tab.
    auto* page = new Page();
    page->setSize (width, height);
    tabBarListeners.push_back (page->getTabBarListener());
    tabs->addTab (name, juce::Colour (tabColour), page, true);
}

juce::StringArray MainComponent::getTabNames()
{
    // Kept in step by hand with the addPage calls in the constructor; a renamed or reordered tab
    // must be changed in both places.
    return { "PROGRAM", "USER OSCILLATORS", "USER MODULATION FX", "USER DELAY FX", "USER REVERB FX", "MICROTUNING" };
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x80262626));
}

void MainComponent::resized()
{
    // The header always spans the full width at a fixed height of headerHeight (85), and the tabs
    // take whatever height is left.
    header->setBounds (0, 0, getWidth(), headerHeight);
    // The pages end at the component's bottom edge, so none of them is cut off.
    tabs->setBounds (0, headerHeight, getWidth(), juce::jmax (0, getHeight() - headerHeight));
}

// Returns nullptr when there is no application link or when the first target is this component,
// which ends the chain.
juce::ApplicationCommandTarget* MainComponent::getNextCommandTarget()
{
    // The application's command target; never this component again, which would make a loop.
    if (auto* link = ui::ApplicationLink::get())
        if (auto* target = link->getCommandManager().getFirstCommandTarget (0); target != this)
            return target;
    return nullptr;
}

// This component contributes no commands, and perform reports every invocation that reaches it as
// unhandled.
void MainComponent::getAllCommands (juce::Array<juce::CommandID>&) {}
void MainComponent::getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) {}
bool MainComponent::perform (const InvocationInfo&) { return false; }

bool MainComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (isModalDialogOpen())
        return false;

    // One recognised file is enough to accept the whole drag, even if the others are unrecognised.
    for (const auto& path : files)
        if (kindOfDroppedFile (path) != DroppedKind::none)
            return true;

    return false;
}

void MainComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // Checked again at drop time because a dialog may have opened after the drag was accepted.
    if (isModalDialogOpen())
        return;

    auto* link = ui::ApplicationLink::get();
    if (link == nullptr)
        return;

    // Only the first recognised file is acted on; for example, an unrecognised file followed by a
    // program file and then a library file loads only the program file.
    for (const auto& path : files)
    {
        const juce::File file (path);

        switch (kindOfDroppedFile (path))
        {
            case DroppedKind::library: link->openDroppedLibraryFile (file); return;
            case DroppedKind::program: link->loadDroppedProgramFile (file); return;
            case DroppedKind::preset:  link->importDroppedPresetFile (file); return;
            case DroppedKind::none:    break;
        }
    }
}

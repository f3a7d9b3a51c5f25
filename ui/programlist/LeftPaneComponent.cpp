/*
 * Builds the program list pane over the data center's library. The view and the controller are
 * declared before the list, so both exist when the list is built holding pointers to them. On a
 * preferences change the table takes the new row height and redraws with the current look and
 * feel.
 */
#include "ui/programlist/LeftPaneComponent.h"

#include "data/DataCenter.h"
#include "ui/widgets/DragTypeNames.h"
#include "ui/widgets/ListRowHeight.h"

LeftPaneComponent::LeftPaneComponent()
    : view (x40893_data::DataCenter::getInstance()->library),
      controller (x40893_data::DataCenter::getInstance()->library),
      programList (std::make_unique<ProgramListComponent> (&view, &controller)),
      preferencesRegistration (*application::PreferencesDataChangeBroadcaster::getInstance(), *this)
{
    auto& list = *programList;
    list.setName ("Program List");
    list.getListBox().setRowHeight (ui::getListRowHeight());
    list.getListBox().setHeaderHeight (headerHeight);
    list.programDragTypeName = ui::dragTypeNames::programList;
    list.presetDragTypeName = ui::dragTypeNames::presetData;
    list.getListBox().setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    list.setLookAndFeel (&lookAndFeel);
    list.insertMarkerColour = juce::Colour (0xff333333);
    list.copyTargetColour = juce::Colour (0xdd333333);
    addAndMakeVisible (list);

    setSize (1110, 450);
}

LeftPaneComponent::~LeftPaneComponent()
{
    // The list goes here, while the view, controller and look and feel it points at still exist.
    programList->setLookAndFeel (nullptr);
    programList = nullptr;
}

void LeftPaneComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}

void LeftPaneComponent::resized()
{
    programList->setBounds (getLocalBounds());
}

void LeftPaneComponent::preferencesDataChanged()
{
    auto& table = programList->getListBox();
    table.setRowHeight (ui::getListRowHeight());
    // The rows and cells receive a look-and-feel change so they pick up changed fonts;
    // updateContent then lays the rows out at the new height.
    table.sendLookAndFeelChange();
    table.updateContent();
}

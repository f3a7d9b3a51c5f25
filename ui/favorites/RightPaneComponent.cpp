/*
 * Hosts the right pane's page in a viewport with no scroll bars. pageChanged reads the page model
 * at construction and on each page notification. For page 0 it gives the viewport a new favourites
 * page, which the viewport owns and deletes when replaced.
 */
#include "ui/favorites/RightPaneComponent.h"

#include "ui/favorites/FavoriteEditComponent.h"

RightPaneComponent::RightPaneComponent()
    : pageRegistration (*x40893_ui::RightPanePageModel::getInstance(), *this)
{
    addAndMakeVisible (viewport);
    viewport.setScrollBarsShown (false, false, false, false);
    pageChanged();
    setSize (1100, 200);
}

RightPaneComponent::~RightPaneComponent() = default;

void RightPaneComponent::pageChanged()
{
    viewport.setVisible (true);

    if (x40893_ui::RightPanePageModel::getInstance()->page == 0)
        viewport.setViewedComponent (new FavoriteEditComponent(), true);
}

void RightPaneComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}

void RightPaneComponent::resized()
{
    viewport.setBounds (getLocalBounds());
}

/*
 * Checks the two page models of the panes against their observers: the right pane's model starts
 * on page 0, and several async triggers pending before handleUpdateNowIfNeeded reach each
 * registered observer as a single pageChanged call. The second test shows that triggering one
 * model never calls the other model's observers. Each test opens its own GUI initialiser, removes
 * its observers and deletes the model instances itself.
 */
#include "tuning_ui/TuningPanePageModel.h"
#include "ui/RightPanePageModel.h"

#include <gtest/gtest.h>

namespace
{
struct CountingObserver : x40893_ui::RightPanePageModelObserver
{
    int calls = 0;
    void pageChanged() override { ++calls; }
};

struct TuningObserver : x40893_ui::TuningPanePageModelObserver
{
    int calls = 0;
    void pageChanged() override { ++calls; }
};
} // namespace

TEST (PageModel, StartsOnPageZeroAndCollapsesTriggersIntoOneCall)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto* model = x40893_ui::RightPanePageModel::getInstance();
    EXPECT_EQ (model->page, 0);

    CountingObserver first, second;
    model->addListener (&first);
    model->addListener (&second);
    // Two triggers before the update is handled still give each observer one call, not two.
    model->triggerAsyncUpdate();
    model->triggerAsyncUpdate();
    model->handleUpdateNowIfNeeded();
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 1);

    model->removeListener (&first);
    model->removeListener (&second);
    EXPECT_EQ (model->getNumListeners(), 0);
    delete model;
}

TEST (PageModel, TheTwoPanesHaveModelsOfTheirOwn)
{
    juce::ScopedJuceInitialiser_GUI gui;
    auto* right = x40893_ui::RightPanePageModel::getInstance();
    auto* tuning = x40893_ui::TuningPanePageModel::getInstance();

    TuningObserver observer;
    tuning->addListener (&observer);
    // A trigger on the right pane's model reaches none of the tuning model's observers, so the
    // count stays at 0 until the tuning model itself is triggered.
    right->triggerAsyncUpdate();
    right->handleUpdateNowIfNeeded();
    EXPECT_EQ (observer.calls, 0);

    tuning->triggerAsyncUpdate();
    tuning->handleUpdateNowIfNeeded();
    EXPECT_EQ (observer.calls, 1);

    tuning->removeListener (&observer);
    delete right;
    delete tuning;
}

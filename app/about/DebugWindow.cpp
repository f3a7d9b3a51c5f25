/*
 * Creates the debug window around an owned white content of 600 by 400, and leaves its deletion to
 * the manager.
 */
#include "app/about/DebugWindow.h"

#include "app/about/DebugMainComponent.h"
#include "app/about/DebugWindowManager.h"

namespace x40893_debug
{
DebugWindow::DebugWindow()
    : DocumentWindow ("Debug Window", juce::Colours::white, DocumentWindow::closeButton, true)
{
    auto* content = new DebugMainComponent();
    content->setSize (contentWidth, contentHeight);
    setContentOwned (content, true);
    setUsingNativeTitleBar (false);
    setVisible (true);
    setResizable (true, false);
}

DebugWindow::~DebugWindow()
{
    clearContentComponent();
}

// The window never deletes itself; the manager's handleAsyncUpdate() resets its owning pointer,
// which destroys this window.
void DebugWindow::closeButtonPressed()
{
    // Deleted once this click has been handled.
    DebugWindowManager::getInstance()->triggerAsyncUpdate();
}
} // namespace x40893_debug

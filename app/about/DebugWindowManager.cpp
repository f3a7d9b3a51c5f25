/*
 * Owns at most one debug window: a second open is refused, and both the queued close and the
 * explicit delete reset the pointer.
 */
#include "app/about/DebugWindowManager.h"

namespace x40893_debug
{
DebugWindowManager::~DebugWindowManager()
{
    deleteDebugWindow();
}

void DebugWindowManager::deleteDebugWindow()
{
    // Drops a close still queued by the window's button, so that it does not run after this.
    cancelPendingUpdate();
    debugWindow = nullptr;
}

bool DebugWindowManager::openDebugWindow()
{
    if (debugWindow != nullptr)
        return false;

    debugWindow = std::make_unique<DebugWindow>();
    return true;
}

void DebugWindowManager::handleAsyncUpdate()
{
    debugWindow = nullptr;
}
} // namespace x40893_debug

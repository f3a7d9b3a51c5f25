// Tells whether the framework's X connection is up and which display was asked for; the define
// before the include makes the framework's X window system class visible here.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/desktop/WindowSystem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace ui
{
bool WindowSystem::isOpen()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    return windowSystem != nullptr && windowSystem->isX11Available() && windowSystem->getDisplay() != nullptr;
}

juce::String WindowSystem::getDisplayName()
{
    // The framework's own choice when the variable is empty.
    const char* name = std::getenv ("DISPLAY");
    return name != nullptr && name[0] != 0 ? juce::String::fromUTF8 (name) : juce::String (":0.0");
}
} // namespace ui

#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui
{
// A picture carried in the program, by its resource name ("HeaderLogo_png" for
// resources/HeaderLogo.png). An invalid image when the program carries no such picture.
juce::Image loadResourceImage (const char* resourceName);
} // namespace ui

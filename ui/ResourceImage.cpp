/*
 * Looks up a compiled-in resource by name and decodes it through the image cache; any failure
 * gives a null image.
 */
#include "ui/ResourceImage.h"

#if QZ_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

namespace ui
{
juce::Image loadResourceImage (const char* resourceName)
{
   #if QZ_HAS_BINARY_DATA
    int size = 0;
    // A missing or zero-sized resource falls through to the null image.
    if (const char* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
        return juce::ImageCache::getFromMemory (data, size);
   #else
    juce::ignoreUnused (resourceName);
   #endif
    return {};
}
} // namespace ui

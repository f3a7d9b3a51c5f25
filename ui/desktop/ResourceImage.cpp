#include "ui/desktop/ResourceImage.h"

#if QZ_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

#include <map>
#include <mutex>
#include <string>

namespace ui
{
namespace
{
// The pictures decoded so far. The framework's image cache would do, but it looks at its pictures
// every two seconds for as long as one is in use (here: for the whole run), which keeps an idle
// program awake; this one lets go of pictures nobody else holds when the next one is asked for.
class DecodedPictures
{
public:
    juce::Image get (const char* resourceName)
    {
       #if QZ_HAS_BINARY_DATA
        const auto now = juce::Time::getMillisecondCounter();
        const std::lock_guard<std::mutex> guard (lock);

        for (auto it = pictures.begin(); it != pictures.end();)
        {
            auto& [image, lastUse] = it->second;
            if (image.getReferenceCount() > 1)
                lastUse = now;   // held elsewhere: in use
            if (now - lastUse > keptUnusedMs)
                it = pictures.erase (it);
            else
                ++it;
        }

        if (auto found = pictures.find (resourceName); found != pictures.end())
        {
            found->second.lastUse = now;
            return found->second.image;
        }

        int size = 0;
        const char* data = BinaryData::getNamedResource (resourceName, size);
        if (data == nullptr || size <= 0)
            return {};
        auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        if (image.isValid())
            pictures[resourceName] = { image, now };
        return image;
       #else
        juce::ignoreUnused (resourceName);
        return {};
       #endif
    }

private:
    // As long as the framework's cache kept an unused picture.
    static constexpr juce::uint32 keptUnusedMs = 5000;

    struct Entry
    {
        juce::Image image;
        juce::uint32 lastUse;
    };

    std::mutex lock;
    std::map<std::string, Entry> pictures;
};
} // namespace

juce::Image loadResourceImage (const char* resourceName)
{
    static DecodedPictures pictures;
    return pictures.get (resourceName);
}
} // namespace ui

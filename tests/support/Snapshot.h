#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qztest
{

// Writes a picture to <build>/snapshots/<name>.png for people to look at; false when it
// could not be written.
inline bool writeSnapshot (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (QZ_SNAPSHOT_DIR);
    if (! folder.createDirectory() || ! image.isValid())
        return false;

    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();

    juce::FileOutputStream stream (file);
    if (! stream.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, stream);
}

// Writes a picture of the component (with its children) to <build>/snapshots/<name>.png for
// people to look at. Pictures are never compared by a test; a failure to write is reported
// as false so the caller can assert that the snapshot exists.
inline bool writeSnapshot (juce::Component& component, const juce::String& name)
{
    if (component.getWidth() <= 0 || component.getHeight() <= 0)
        return false;

    return writeSnapshot (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), name);
}

} // namespace qztest

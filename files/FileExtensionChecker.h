#pragma once

#include <juce_core/juce_core.h>

namespace file
{
// Forces one extension onto a file name chosen by the user, so a saved file always
// carries the extension of its kind.
class FileExtensionChecker
{
public:
    explicit FileExtensionChecker (const juce::String& extension);
    virtual ~FileExtensionChecker() = default;

    // The file in the same folder, named without its last extension plus this one.
    // A name whose only dot is its first character counts as having no extension.
    juce::File check (const juce::File& file) const;

    const juce::String& getExtension() const noexcept { return extension; }

private:
    juce::String extension;
};
} // namespace file

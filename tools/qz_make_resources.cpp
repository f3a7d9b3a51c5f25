// Makes the application's generated resources: every picture and the factory preset archive.
// Usage: qz_make_resources <output folder>
// The same build writes the same bytes every time; scripts/make_resources.sh runs it into
// resources/, where the results are kept under version control.

#include "tools/FactoryPresetGenerator.h"
#include "tools/ResourceImages.h"

#include "files/presets/PresetFileWriter.h"
#include "files/WriteErrorCode.h"

#include <cstdio>
#include <juce_events/juce_events.h>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile(); // the stream would append to an old file
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

bool writeFactoryPresets (const juce::File& file)
{
    const auto preset = FactoryPresetGenerator::make();

    for (size_t i = 0; i < preset.programs.size(); ++i)
    {
        juce::String problem;
        if (! FactoryPresetGenerator::isWithinParameterRanges (preset.programs[i], problem))
        {
            std::fprintf (stderr, "program %d out of range: %s\n", (int) i + 1, problem.toRawUTF8());
            return false;
        }
    }

    return x40893_file::PresetFileWriter (&preset).write (file) == WriteErrorCode::NoError;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs ("usage: qz_make_resources <output folder>\n", stderr);
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework; // the image and text code expects it
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    bool ok = true;
    for (const auto& named : ResourceImages::makeAll())
    {
        const auto file = folder.getChildFile (named.fileName);
        const bool written = writePng (named.image, file);
        std::printf ("%-28s %4d x %-4d %8lld bytes%s\n", named.fileName.toRawUTF8(), named.image.getWidth(),
                     named.image.getHeight(), (long long) file.getSize(), written ? "" : "  FAILED");
        ok = ok && written;
    }

    const auto presets = folder.getChildFile ("FactoryPresets.pvlnqzpreset");
    const bool written = writeFactoryPresets (presets);
    std::printf ("%-28s %11s %8lld bytes%s\n", presets.getFileName().toRawUTF8(), "500 programs",
                 (long long) presets.getSize(), written ? "" : "  FAILED");

    return ok && written ? 0 : 1;
}

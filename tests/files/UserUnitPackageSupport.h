/*
 * Builds in-memory user-unit packages for tests: a JSON manifest text, a payload whose first four
 * bytes are a magic tag, and a zip archive that holds both in one folder. unitOf combines
 * manifest, params and payload for a named module, and Package::writeTo turns the members into an
 * archive file through the zip test helpers.
 */
#pragma once

#include "ZipTestSupport.h"

// User-unit packages made in memory: a manifest, a payload and the zip archive around them.
namespace unitpackage
{
inline juce::String manifest (const juce::String& module, const juce::String& extra = {}, const juce::String& name = "Wave")
{
    // extra is pasted inside the header object right after the name field, so it must be empty or
    // begin with a comma, as params' result does.
    return "{ \"header\": { \"platform\": \"parvoline-qz\", \"module\": \"" + module + "\", \"api\": \"1.2-3\","
           " \"dev_id\": 305419896, \"prg_id\": 1, \"version\": \"2.10-4\", \"name\": \"" + name + "\"" + extra + " } }";
}

inline juce::MemoryBlock payload (const char* magic, size_t size)
{
    juce::MemoryBlock b (size, true);
    for (size_t i = 0; i < size; ++i)
        b[i] = (char) (i < 4 ? magic[i] : (char) (i & 0x7f));
    return b;
}

inline juce::String params (int count)
{
    juce::StringArray items;
    for (int i = 0; i < count; ++i)
        items.add ("[\"p" + juce::String (i) + "\", -100, 100, \"%\"]");
    return ", \"num_param\": " + juce::String (count) + ", \"params\": [" + items.joinIntoString (", ") + "]";
}

struct Package
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> members;

    static Package unit (const juce::String& manifestText, const juce::MemoryBlock& bin, const juce::String& folder = "unit/")
    {
        // The folder comes first as an empty member whose name ends in a slash, then manifest.json
        // and payload.bin inside it.
        return { { { folder, {} }, { folder + "manifest.json", ziptest::bytesOf (manifestText) }, { folder + "payload.bin", bin } } };
    }

    juce::File writeTo (const juce::File& file) const { return ziptest::writeFile (file, ziptest::makeArchive (members)); }
};

// A proper package of one module ("osc", "modfx", "delfx", "revfx") with its payload's magic.
inline Package unitOf (const juce::String& module, const juce::String& name = "Wave")
{
    // Any module other than the first three gets the UREV magic, and only osc gets parameters (two
    // of them).
    const char* magic = module == "osc" ? "UOSC" : module == "modfx" ? "UMOD" : module == "delfx" ? "UDEL" : "UREV";
    return Package::unit (manifest (module, module == "osc" ? params (2) : juce::String(), name), payload (magic, 64));
}
} // namespace unitpackage

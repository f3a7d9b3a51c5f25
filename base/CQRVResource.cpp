/*
 * Holds the text table, parsed in the constructor from the application's "LocalizableStrings" XML
 * resource through the guarded parser, and answers lookups against it. loadResource fetches a
 * resource by name and type, reports its size and copies as much as fits. loadTable calls it
 * twice: first for the size, then into a buffer that is kept.
 */
#include "base/CQRVResource.h"
#include "base/GuardedXmlParser.h"

#include "platform/ResourceLocator.h"

#include <cstring>
#include <limits>

CQRVResource::CQRVResource()
{
    loadTable();
}

int CQRVResource::loadResource (const juce::String& name, const juce::String& type,
                                void* destination, int destinationSize, int* fileSize)
{
    juce::MemoryBlock data;
    // A resource larger than the int range counts as missing, so the int size and the int count
    // cannot overflow.
    const bool found = platform::loadApplicationResource (name, type, data)
                       && data.getSize() <= (size_t) std::numeric_limits<int>::max();

    if (fileSize != nullptr)
        *fileSize = found ? (int) data.getSize() : -1;

    if (! found || destination == nullptr || destinationSize <= 0)
        return 0;

    // A 25-byte resource read into a 10-byte destination copies 10 bytes and still reports 25
    // through fileSize.
    const auto count = juce::jmin ((size_t) destinationSize, data.getSize());
    std::memcpy (destination, data.getData(), count);
    return (int) count;
}

void CQRVResource::loadTable()
{
    table.reset();

    int size = -1;
    loadResource ("LocalizableStrings", "xml", nullptr, 0, &size);
    // With no resource or an empty one, the table stays null and every lookup returns empty.
    if (size <= 0)
        return;

    if (bufferSize < size)
    {
        buffer.malloc ((size_t) size);
        bufferSize = size;
    }

    const int read = loadResource ("LocalizableStrings", "xml", buffer.get(), bufferSize, nullptr);
    loadTableFromText (juce::String::fromUTF8 (buffer.get(), juce::jmin (read, size)));
}

bool CQRVResource::loadTableFromText (const juce::String& xmlText)
{
    table = GuardedXmlParser::parseText (xmlText).element;
    return table != nullptr;
}

juce::String CQRVResource::getLocalizedString (const juce::String& key)
{
    const auto* resource = getInstance();
    if (resource->table == nullptr)
        return {};

    // Only the first entry whose tag matches decides: if it has no "Text" attribute, later
    // matching entries are not tried.
    for (auto* entry : resource->table->getChildIterator())
    {
        // Compared by hand: the framework's own tag comparison complains about case-only differences.
        if (! entry->getTagName().equalsIgnoreCase (key))
            continue;

        for (int i = 0; i < entry->getNumAttributes(); ++i)
            if (entry->getAttributeName (i) == "Text")
                return entry->getAttributeValue (i);

        return {};
    }

    return {};
}

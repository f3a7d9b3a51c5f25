/*
 * Reads a favourites chunk stream: the stream must parse and carry the favourites' main tag, then
 * the target is reset to defaults and each favourite document section is restored into it in
 * stream order.
 */
#include "data/chunks/FavoriteDataDeserializer.h"
#include "data/chunks/ChunkXml.h"
#include "data/chunks/SerializedSectionDataReader.h"

namespace x40893_data
{

int FavoriteDataDeserializer::deserialize (const data::SerializedData& source)
{
    data::SerializedSectionDataReader reader (source);
    if (! reader.read())
        return unreadableStream;

    if (reader.getMainTag() != FavoriteData::mainTag)
        return wrongMainTag;

    // Defaults are set only after both checks pass, so the two early failures leave the target
    // untouched.
    favorites->setDefaults();

    for (const auto& section : reader.getSections())
    {
        // Sections with other tags are skipped, so a stream with no favourite section leaves just
        // the defaults.
        if (section.tag != FavoriteData::sectionTag)
            continue;

        auto xml = data::parseSectionXml (section.data);
        if (xml == nullptr || ! favorites->restoreFromXml (*xml))
            return badSection;
    }

    return success;
}

} // namespace x40893_data

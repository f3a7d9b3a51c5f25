/*
 * Writes the favourites as a section stream with a single section holding their XML. The section
 * is left out when no XML is produced, and the stream is closed under the favourites' main tag.
 */
#include "data/FavoriteDataSerializer.h"
#include "data/ChunkXml.h"
#include "data/SerializedSectionDataWriter.h"

namespace x40893_data
{

void FavoriteDataSerializer::serialize (data::SerializedData& target) const
{
    data::SerializedSectionDataWriter writer (target);

    if (auto xml = favorites->createXml())
        writer.addSection (FavoriteData::sectionTag, data::xmlToSectionBytes (*xml));

    writer.finish (FavoriteData::mainTag);
}

} // namespace x40893_data

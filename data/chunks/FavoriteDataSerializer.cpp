/*
 * Writes the favourites as a chunk stream holding at most one XML section.
 */
#include "data/chunks/FavoriteDataSerializer.h"
#include "data/chunks/ChunkXml.h"
#include "data/chunks/SerializedSectionDataWriter.h"

namespace x40893_data
{

void FavoriteDataSerializer::serialize (data::SerializedData& target) const
{
    data::SerializedSectionDataWriter writer (target);

    // When createXml yields null no section is written, and the main header then records zero
    // sections.
    if (auto xml = favorites->createXml())
        writer.addSection (FavoriteData::sectionTag, data::xmlToSectionBytes (*xml));

    writer.finish (FavoriteData::mainTag);
}

} // namespace x40893_data

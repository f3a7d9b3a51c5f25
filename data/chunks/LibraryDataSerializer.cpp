/*
 * Writes the whole library as one chunk stream: each member is serialized into its own stream and
 * stored as one section.
 */
#include "data/chunks/LibraryDataSerializer.h"
#include "data/chunks/SerializedSectionDataWriter.h"

namespace x40893_data
{

void LibraryDataSerializer::serialize (data::SerializedData& target) const
{
    data::SerializedSectionDataWriter writer (target);

    // The order matters to the reader, which assigns programs, scales and octaves to slots by
    // their position among sections of the same kind; scales and octaves share a stored tag and
    // are told apart only by their inner stream's main tag.
    for (const auto& program : library->programs)
        writer.addSection (LibraryData::programTag, program.serialize().getMemoryBlock());

    writer.addSection (LibraryData::favoriteTag, library->favorites.serialize().getMemoryBlock());

    for (const auto& scale : library->tuneScales)
        writer.addSection (LibraryData::tuneScaleTag, scale.serialize().getMemoryBlock());

    for (const auto& octave : library->tuneOcts)
        writer.addSection (LibraryData::tuneOctTag, octave.serialize().getMemoryBlock());

    writer.finish (LibraryData::mainTag);
}

} // namespace x40893_data

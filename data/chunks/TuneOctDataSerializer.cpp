/*
 * Writes one user octave as a chunk stream: the note bytes as a fixed-size section, then the
 * information document when the octave yields one.
 */
#include "data/chunks/TuneOctDataSerializer.h"
#include "data/chunks/ChunkXml.h"
#include "data/chunks/SerializedSectionDataWriter.h"

namespace x40893_data
{

void TuneOctDataSerializer::serialize (data::SerializedData& target) const
{
    data::SerializedSectionDataWriter writer (target);
    writer.addSection (TuneOctData::binaryTag, octave->binary, (size_t) TuneOctData::binarySize);

    // No information section is written when createInformationXml returns null.
    if (auto xml = octave->createInformationXml())
        writer.addSection (TuneOctData::informationTag, data::xmlToSectionBytes (*xml));

    writer.finish (TuneOctData::mainTag);
}

} // namespace x40893_data

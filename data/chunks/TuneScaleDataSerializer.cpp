/*
 * Writes one user scale as a chunk stream: the note bytes as a fixed-size section, then the
 * information document when the scale yields one.
 */
#include "data/chunks/TuneScaleDataSerializer.h"
#include "data/chunks/ChunkXml.h"
#include "data/chunks/SerializedSectionDataWriter.h"

namespace x40893_data
{

void TuneScaleDataSerializer::serialize (data::SerializedData& target) const
{
    data::SerializedSectionDataWriter writer (target);
    writer.addSection (TuneScaleData::binaryTag, scale->binary, (size_t) TuneScaleData::binarySize);

    // No information section is written when createInformationXml returns null.
    if (auto xml = scale->createInformationXml())
        writer.addSection (TuneScaleData::informationTag, data::xmlToSectionBytes (*xml));

    writer.finish (TuneScaleData::mainTag);
}

} // namespace x40893_data

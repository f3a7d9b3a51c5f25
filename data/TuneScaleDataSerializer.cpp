/*
 * Writes a user scale as sections under the scale's main tag, with the note bytes first and then
 * its information as XML.
 */
#include "data/TuneScaleDataSerializer.h"
#include "data/ChunkXml.h"
#include "data/SerializedSectionDataWriter.h"

namespace x40893_data
{

void TuneScaleDataSerializer::serialize (data::SerializedData& target) const
{
    data::SerializedSectionDataWriter writer (target);
    writer.addSection (TuneScaleData::binaryTag, scale->binary, (size_t) TuneScaleData::binarySize);

    // When no XML comes back, the information section is left out.
    if (auto xml = scale->createInformationXml())
        writer.addSection (TuneScaleData::informationTag, data::xmlToSectionBytes (*xml));

    writer.finish (TuneScaleData::mainTag);
}

} // namespace x40893_data

/*
 * Writes one program as a chunk stream: its fixed-size byte block as one section and, when the
 * program yields an information document, that document as a second.
 */
#include "data/chunks/ProgramDataSerializer.h"
#include "data/chunks/ChunkXml.h"
#include "data/chunks/SerializedSectionDataWriter.h"

namespace x40893_data
{

void ProgramDataSerializer::serialize (data::SerializedData& target) const
{
    data::SerializedSectionDataWriter writer (target);
    writer.addSection (ProgramData::binaryTag, program->binary, (size_t) ProgramData::binarySize);

    // No information section is written when createInformationXml returns null.
    if (auto xml = program->createInformationXml())
        writer.addSection (ProgramData::informationTag, data::xmlToSectionBytes (*xml));

    writer.finish (ProgramData::mainTag);
}

} // namespace x40893_data

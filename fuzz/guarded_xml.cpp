// The guarded XML parser that every outside document goes through, on raw bytes and as the
// section XML of a chunk stream.
#include "FuzzSupport.h"

#include "base/GuardedXmlParser.h"
#include "data/chunks/ChunkXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto result = GuardedXmlParser::parseBytes (data, size);
    QZ_FUZZ_EXPECT ((result.element != nullptr) == (result.refusal == GuardedXmlParser::Refusal::none));

    const auto section = data::parseSectionXml ({ data, size });
    if (section != nullptr)
        (void) section->toString();
    return 0;
}

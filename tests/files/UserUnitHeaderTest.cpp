/*
 * Tests building a unit header from a manifest's JSON header object, packing and printing version
 * numbers, and assembling and validating a unit record from a header and a payload. Manifest holds
 * each header field as text and renders the JSON, so a test can change one field and pass the
 * result through boost's property tree parser to parseUnitManifest. The parser returns a header or
 * null, and writes refusals and warnings to the status text, which failureOf returns for
 * comparison. Records come from UserUnitRecord::assemble; they are checked, damaged and checked
 * again with validate.
 */
#include "data/userunits/UserUnitHeader.h"
#include "files/userunits/UserUnitRecord.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// read_json throws its parse error on malformed JSON; every text used here is well formed, so each
// rejection comes from parseUnitManifest.
boost::property_tree::ptree parseJson (const std::string& json)
{
    std::istringstream stream (json);
    boost::property_tree::ptree tree;
    boost::property_tree::read_json (stream, tree);
    return tree;
}

// A manifest whose header fields can be replaced one at a time; "params" is raw JSON.
struct Manifest
{
    // The defaults form a manifest that parses. devId, prgId and numParam go into the JSON
    // unquoted as numbers, so a test can put a quoted string in their place.
    std::string platform = "parvoline-qz", module = "osc", api = "1.2-3", devId = "305419896", prgId = "7",
                version = "1.0-0", name = "Wave", numParam = "0", params = "[]";

    std::string json() const
    {
        return "{\"header\":{\"platform\":\"" + platform + "\",\"module\":\"" + module + "\",\"api\":\"" + api
             + "\",\"dev_id\":" + devId + ",\"prg_id\":" + prgId + ",\"version\":\"" + version
             + "\",\"name\":\"" + name + "\",\"num_param\":" + numParam + ",\"params\":" + params + "}}";
    }
};

std::unique_ptr<UserUnitHeader> build (const Manifest& manifest, juce::String& status)
{
    return parseUnitManifest (parseJson (manifest.json()), status);
}

// Fails the test if a header was built, then hands back whatever the parser wrote to status.
std::string failureOf (const Manifest& manifest)
{
    juce::String status;
    auto header = build (manifest, status);
    EXPECT_EQ (header, nullptr) << manifest.json();
    return status.toStdString();
}

juce::MemoryBlock payloadOf (const char* text, size_t size)
{
    return juce::MemoryBlock (text, size);
}
} // namespace

TEST (UserUnitHeader, BuildsEveryFieldOfAnOscillatorHeader)
{
    Manifest manifest;
    manifest.numParam = "3";
    // A minimum of -100 with "%" makes a signed percent, a minimum of 0 with "%" a plain percent,
    // and an empty unit a plain number; the third name is exactly thirteen characters long.
    manifest.params = "[[\"Shape\",-100,100,\"%\"],[\"Depth\",0,100,\"%\"],[\"ThirteenChars\",1,8,\"\"]]";

    juce::String status;
    const auto header = build (manifest, status);
    ASSERT_NE (header, nullptr) << status;
    EXPECT_TRUE (status.isEmpty());

    EXPECT_EQ (header->getTarget(), 0x0204);           // platform index 1 + 1, module 4
    EXPECT_EQ (header->getModule(), UserUnitModuleOsc);
    EXPECT_EQ (header->getPlatform(), 1);
    // Versions pack one byte per part with major highest: "1.2-3" gives 0x010203 and "1.0-0" gives
    // 0x010000.
    EXPECT_EQ (header->getApiVersion(), 0x010203u);
    EXPECT_EQ (header->getDeveloperId(), 0x12345678u);
    EXPECT_EQ (header->getProgramId(), 7u);
    EXPECT_EQ (header->getVersion(), 0x010000u);
    EXPECT_EQ (header->getName(), "Wave");
    EXPECT_EQ (header->getParamCount(), 3u);

    EXPECT_EQ (header->getParamMin (0), -100);
    EXPECT_EQ (header->getParamMax (0), 100);
    EXPECT_EQ (header->getParamType (0), UserUnitHeader::paramTypeSignedPercent);
    EXPECT_EQ (header->getParamName (0), "Shape");
    EXPECT_EQ (header->getParamType (1), UserUnitHeader::paramTypePercent);
    EXPECT_EQ (header->getParamType (2), UserUnitHeader::paramTypePlain);
    // Thirteen characters fill the name field without a terminator.
    EXPECT_EQ (header->getParamName (2), "ThirteenChars");
    // The name starts at byte 3 of a descriptor, so its thirteenth character sits at 3 + 12 = 15.
    EXPECT_EQ (header->getParamDescriptor (2)[3 + 12], 's');
    // The fourth descriptor was never filled and starts with zero.
    EXPECT_EQ (header->getParamDescriptor (3)[0], 0);

    // Byte 1019, the last of the 1020 bytes a record copies, stays zero.
    EXPECT_EQ (header->bytes[1019], 0);
    EXPECT_EQ (header->getPrefix().getName(), "Wave");
}

TEST (UserUnitHeader, EffectsIgnoreParameterFields)
{
    Manifest manifest;
    manifest.module = "modfx";
    manifest.numParam = "2";
    // numParam says 2, yet only one descriptor is given; for an effect this mismatch is not
    // refused.
    manifest.params = "[[\"A\",0,1,\"%\"]]";

    juce::String status;
    const auto header = build (manifest, status);
    ASSERT_NE (header, nullptr) << status;
    EXPECT_EQ (header->getModule(), UserUnitModuleModFX);
    // Everything from byte 32 on stays zero, so an effect header carries neither a count nor
    // descriptors.
    for (size_t i = 32; i < 1024; ++i)
        ASSERT_EQ (header->bytes[i], 0) << i;
}

TEST (UserUnitHeader, LongNamesAreClippedWithAWarning)
{
    Manifest manifest;
    manifest.name = "ABCDEFGHIJKLMNOPQRST";

    juce::String status;
    const auto header = build (manifest, status);
    ASSERT_NE (header, nullptr);
    // A twenty-character name keeps its first thirteen characters, and the header is still built
    // despite the warning.
    EXPECT_EQ (header->getName(), "ABCDEFGHIJKLM");
    EXPECT_EQ (header->bytes[18 + 13], 0);
    EXPECT_EQ (status, "Warning: name clipped to 13chars.\n");
}

TEST (UserUnitHeader, RefusalsCarryTheirMessages)
{
    // Each check starts from the default manifest, changes one field and compares the whole status
    // text, so a trailing newline is part of the message.
    const auto with = [] (auto change) { Manifest m; change (m); return failureOf (m); };

    EXPECT_EQ (with ([] (Manifest& m) { m.platform = "Parvoline-qz"; }), "Wrong target platform. (Parvoline-qz)");
    EXPECT_EQ (with ([] (Manifest& m) { m.module = "synth"; }), "Invalid module specifier. (synth)");
    EXPECT_EQ (with ([] (Manifest& m) { m.api = "1.2.3"; }), "Invalid API version format. (1.2.3)");
    // "1.100-0" has the right form, but its minor part of 100 is past the range.
    EXPECT_EQ (with ([] (Manifest& m) { m.api = "1.100-0"; }), "API version component out of range. (1.100-0)");
    // A part too large to convert counts as a format error, and the conversion's own text follows
    // the colon, so only the prefix is compared.
    EXPECT_EQ (with ([] (Manifest& m) { m.api = "99999999999.0-0"; }).rfind ("Invalid API version format. (99999999999.0-0) : ", 0), 0u);
    // A part that does not convert outranks an earlier part that is only too large.
    EXPECT_EQ (with ([] (Manifest& m) { m.api = "100.99999999999-0"; }).rfind ("Invalid API version format. (100.99999999999-0) : ", 0), 0u);
    // Versions take the same major.minor-patch form as the API version but carry their own
    // messages.
    EXPECT_EQ (with ([] (Manifest& m) { m.version = "1-0"; }), "Invalid version format. (1-0)");
    EXPECT_EQ (with ([] (Manifest& m) { m.version = "1.0-100"; }), "version component out of range. (1.0-100)");
    // The JSON escapes give a tab and a non-ASCII letter; both are refused as not printable ASCII,
    // as is an empty name.
    EXPECT_EQ (with ([] (Manifest& m) { m.name = "Tab\\there"; }), "Invalid name format. Expected printable ASCII.\n");
    EXPECT_EQ (with ([] (Manifest& m) { m.name = "Caf\\u00e9"; }), "Invalid name format. Expected printable ASCII.\n");
    EXPECT_EQ (with ([] (Manifest& m) { m.name = ""; }), "Invalid name format. Expected printable ASCII.\n");
    // A quoted developer id containing letters must give some refusal text; its wording is not
    // fixed here.
    EXPECT_EQ (with ([] (Manifest& m) { m.devId = "\"12x\""; }).empty(), false);
    // For an oscillator, three descriptors against a num_param of 2 are refused, unlike the effect
    // case above.
    EXPECT_EQ (with ([] (Manifest& m) { m.numParam = "2"; m.params = "[[\"A\",0,1,\"%\"],[\"B\",0,1,\"%\"],[\"C\",0,1,\"%\"]]"; }),
               "Parameter descriptor count does not match num_param field.");
    // A descriptor needs four entries: name, minimum, maximum and type.
    EXPECT_EQ (with ([] (Manifest& m) { m.numParam = "1"; m.params = "[[\"A\",0,1]]"; }),
               "Parameter descriptor #0 has invalid length.");
    // With "%" the limits are -100 and 100, so -101 as the second descriptor's minimum is refused;
    // the message counts descriptors from 0.
    EXPECT_EQ (with ([] (Manifest& m) { m.numParam = "2"; m.params = "[[\"A\",0,1,\"%\"],[\"B\",-101,1,\"%\"]]"; }),
               "Minimum value in parameter descriptor #1 exceeds value limits.\n");
    EXPECT_EQ (with ([] (Manifest& m) { m.numParam = "1"; m.params = "[[\"A\",0,101,\"%\"]]"; }),
               "Maximum value in parameter descriptor #0 exceeds value limits.\n");
    // A type the parser does not know, here "dB", is refused.
    EXPECT_EQ (with ([] (Manifest& m) { m.numParam = "1"; m.params = "[[\"A\",0,1,\"dB\"]]"; }),
               "Invalid type identifier in parameter descriptor #0.");
}

TEST (UserUnitHeader, MissingFieldsEndTheParseWithThePropertyTreesMessage)
{
    juce::String status;
    // With the module absent, the property tree's own error naming the path header.module ends up
    // in the status, and no header is returned.
    EXPECT_EQ (parseUnitManifest (parseJson ("{\"header\":{\"platform\":\"ostinave\"}}"), status), nullptr);
    EXPECT_TRUE (status.contains ("header.module")) << status;
}

TEST (UserUnitHeader, MoreParametersThanTheHeaderHoldsAreRefused)
{
    const auto manifestWith = [] (int count)
    {
        Manifest m;
        m.numParam = std::to_string (count);
        m.params = "[";
        for (int i = 0; i < count; ++i)
            m.params += std::string (i > 0 ? "," : "") + "[\"P" + std::to_string (i) + "\",0,100,\"%\"]";
        m.params += "]";
        return m;
    };

    juce::String status;
    // 61 descriptors named P0 to P60 are accepted, and the last one's name can still be read back.
    const auto fitting = build (manifestWith (61), status);
    ASSERT_NE (fitting, nullptr) << status;
    EXPECT_EQ (fitting->getParamName (60), "P60");
    EXPECT_EQ (fitting->bytes[1020], 0); // the last descriptor ends at 1012

    const auto tooMany = failureOf (manifestWith (62));
    // 62 descriptors fail with a message that contains the words checked, whatever detail
    // surrounds them.
    EXPECT_NE (tooMany.find ("Too many parameter descriptors"), std::string::npos) << tooMany;
}

TEST (UserUnitVersion, FormatsAndLimitsEachPart)
{
    // The minor part prints with two digits and no part prints above 99: 120 shows as 99, and all
    // 255s give 99.99-99.
    EXPECT_EQ (formatUnitVersion ((juce::uint8) 1, (juce::uint8) 2, (juce::uint8) 3), "1.02-3");
    EXPECT_EQ (formatUnitVersion ((juce::uint8) 1, (juce::uint8) 5, (juce::uint8) 120), "1.05-99");
    EXPECT_EQ (formatUnitVersion ((juce::uint8) 255, (juce::uint8) 255, (juce::uint8) 255), "99.99-99");
    // Packing and then formatting gives back 2.10-0.
    EXPECT_EQ (formatUnitVersion (packUnitVersion (2, 10, 0)), "2.10-0");
    EXPECT_EQ (packUnitVersion (1, 2, 3), 0x010203u);
}

TEST (UserUnitRecord, AssemblesHeaderLengthPayloadAndPadding)
{
    Manifest manifest;
    juce::String status;
    auto header = build (manifest, status);
    ASSERT_NE (header, nullptr);
    header->bytes[1021] = 0xee; // beyond the usable part: never copied

    const auto payload = payloadOf ("UOSCcode", 8);
    // The record copies 1020 header bytes, holds the payload from offset 1024, and adds 1156 -
    // 1024 = 132 zero bytes after it: 8 + 1156 = 1164 bytes here.
    const auto record = UserUnitRecord::assemble (*header, payload);

    ASSERT_EQ (record.getSize(), 8u + 1156u);
    EXPECT_EQ (0, std::memcmp (record.getData(), header->bytes.data(), 1020));
    EXPECT_EQ (UserUnitRecord::getPayloadLength (record), 8u);
    EXPECT_EQ (0, std::memcmp (static_cast<const char*> (record.getData()) + 1024, "UOSCcode", 8));
    // From 1024 + 8 = 1032 to the end, every byte is padding.
    for (size_t i = 1032; i < record.getSize(); ++i)
        ASSERT_EQ (static_cast<const juce::uint8*> (record.getData())[i], 0) << i;

    // The header's module is osc and the payload starts with UOSC, so the record is valid.
    EXPECT_EQ (UserUnitRecord::validate (record), UserUnitRecord::Validity::valid);
    EXPECT_EQ (UserUnitRecord::getHeader (record).getName(), "Wave");
}

TEST (UserUnitRecord, ValidationRefusesWrongMagicShortPayloadsAndDamagedHeaders)
{
    Manifest manifest;
    juce::String status;
    const auto header = build (manifest, status);
    ASSERT_NE (header, nullptr);

    // A payload whose magic belongs to another module fails against the osc header.
    const auto wrongMagic = UserUnitRecord::assemble (*header, payloadOf ("UMODcode", 8));
    EXPECT_EQ (UserUnitRecord::validate (wrongMagic), UserUnitRecord::Validity::magicMismatch);
    EXPECT_EQ (UserUnitRecord::describeFailure (wrongMagic, UserUnitRecord::Validity::magicMismatch),
               "Binary magic bytes do not match the manifest's declared target module.");

    // Three bytes cannot hold a four-byte magic, so they also count as a mismatch.
    EXPECT_EQ (UserUnitRecord::validate (UserUnitRecord::assemble (*header, payloadOf ("UOS", 3))),
               UserUnitRecord::Validity::magicMismatch);

    auto noTerminator = UserUnitRecord::assemble (*header, payloadOf ("UOSC", 4));
    // Overwriting bytes 18 to 31 fills the name and the byte after it, leaving the name without a
    // terminator.
    std::memset (static_cast<char*> (noTerminator.getData()) + 18, 'A', 14);
    EXPECT_EQ (UserUnitRecord::validate (noTerminator), UserUnitRecord::Validity::invalidHeader);
    // The description prints the unterminated name as fourteen letters, the versions in their
    // formatted form, and the developer and program ids as eight hex digits.
    EXPECT_EQ (UserUnitRecord::describeFailure (noTerminator, UserUnitRecord::Validity::invalidHeader),
               "Unit binary header is invalid.\"AAAAAAAAAAAAAA\" v1.00-0 api:1.02-3 did:12345678 uid:00000007");

    auto badModule = UserUnitRecord::assemble (*header, payloadOf ("UOSC", 4));
    // Setting the first byte to 5 gives a header the check does not accept.
    static_cast<juce::uint8*> (badModule.getData())[0] = 5;
    EXPECT_EQ (UserUnitRecord::validate (badModule), UserUnitRecord::Validity::invalidHeader);

    auto truncated = UserUnitRecord::assemble (*header, payloadOf ("UOSCcode", 8));
    // A record cut short by one byte, and an empty block, are both refused as invalid headers.
    truncated.setSize (truncated.getSize() - 1);
    EXPECT_EQ (UserUnitRecord::validate (truncated), UserUnitRecord::Validity::invalidHeader);
    EXPECT_EQ (UserUnitRecord::validate (juce::MemoryBlock()), UserUnitRecord::Validity::invalidHeader);
}

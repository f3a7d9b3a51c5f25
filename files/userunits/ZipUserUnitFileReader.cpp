/*
 * Unpacks a user-unit zip package into a validated unit record. read follows a fixed order. It
 * uncompresses, finds the top folder from the first entry and locates manifest.json and
 * payload.bin beneath it. Then it bounds and parses the manifest JSON into a header, and assembles
 * and validates the record with the payload. Each failure returns its ReadErrorCode, with status
 * explaining the later ones; the header, payload and record members keep what was read.
 */
#include "files/userunits/ZipUserUnitFileReader.h"
#include "files/ReadErrorCode.h"
#include "data/userunits/UserUnitHeader.h"
#include "files/userunits/UserUnitRecord.h"
#include "files/zip/ZipLibraryFileReader.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/regex.hpp>

#include <sstream>

namespace x40893_file
{
namespace
{
// The JSON parser recurses once per nesting level; a hostile manifest must not exhaust the stack.
bool nestsTooDeeply (const std::string& json, int limit)
{
    // Only quotes outside strings open one, and a backslash hides the next character, so brackets
    // inside string values never count. {"a":"[["} reaches depth 1 only.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : json)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
        {
            if (++depth > limit)
                return true;
        }
        else if (c == '}' || c == ']')
            --depth;
    }
    return false;
}
} // namespace

ZipUserUnitFileReader::ZipUserUnitFileReader (const juce::File& package)
    : zip (package)
{
}

int ZipUserUnitFileReader::read()
{
    // uncompressAll reports trouble as a non-empty string.
    if (zip.uncompressAll().isNotEmpty())
        return ReadErrorCode::FailedToUncompressZipFile;

    // Fewer than two entries cannot hold both a manifest and a payload.
    if (zip.getNumEntries() < 2)
        return ReadErrorCode::InvalidUserUnitFile;

    // Every member sits inside one top folder, named by the first directory entry.
    const auto firstName = zip.getEntry (0).name.toStdString();
    boost::smatch match;
    try
    {
        // "unit/manifest.json" yields the prefix "unit/". A first entry with no slash fails. A
        // regex exception is mapped to the same code.
        if (! boost::regex_match (firstName, match, boost::regex ("([^/]+/).*")))
            return ReadErrorCode::InvalidUserUnitFile;
    }
    catch (const std::exception&)
    {
        return ReadErrorCode::InvalidUserUnitFile;
    }

    const auto prefix = juce::String::fromUTF8 (match[1].str().c_str());
    manifestPath = prefix + "manifest.json";
    payloadPath = prefix + "payload.bin";

    auto manifestBytes = zip.findEntryData (manifestPath);
    // The name must be indexed and its data present; either lookup failing counts as missing.
    if (zip.getIndexOfFileName (manifestPath) < 0 || manifestBytes == zip.endOfEntryData())
        return ReadErrorCode::UserUnitFileMissingManifest;

    auto payloadBytes = zip.findEntryData (payloadPath);
    if (zip.getIndexOfFileName (payloadPath) < 0 || payloadBytes == zip.endOfEntryData())
        return ReadErrorCode::UserUnitFileMissingPayload;

    // The size is checked before decoding, so an oversized manifest is never turned into text.
    if (manifestBytes->second.getSize() > maxManifestSize)
    {
        status = "Manifest is too large.";
        return ReadErrorCode::FailedToParseUserUnitManifest;
    }

    const auto manifestText = ZipLibraryFileReader::decodeText (manifestBytes->second).toStdString();
    if (nestsTooDeeply (manifestText, maxManifestDepth))
    {
        status = "Manifest nests too deeply.";
        return ReadErrorCode::FailedToParseUserUnitManifest;
    }

    boost::property_tree::ptree manifest;
    try
    {
        std::istringstream json (manifestText);
        boost::property_tree::read_json (json, manifest);
    }
    catch (const std::exception& e)
    {
        status = juce::String::fromUTF8 (e.what());
        return ReadErrorCode::FailedToParseUserUnitManifest;
    }

    std::unique_ptr<UserUnitHeader> parsed;
    juce::String parseStatus;
    try
    {
        // parseUnitManifest reports failure as nullptr with a message. An exception from it is
        // handled the same way, with its text as the message.
        parsed = parseUnitManifest (manifest, parseStatus);
    }
    catch (const std::exception& e)
    {
        parseStatus = juce::String::fromUTF8 (e.what());
    }

    if (parsed == nullptr)
    {
        status = parseStatus;
        return ReadErrorCode::FailedToParseUserUnitManifest;
    }

    // A byte copy of the parsed header is kept next to the record.
    header = juce::MemoryBlock (parsed->bytes.data(), parsed->bytes.size());
    payload = payloadBytes->second;

    // Checked before assembling, so no record is built around an oversized payload.
    if (payload.getSize() > maxPayloadSize)
    {
        status = "Unit payload is too large.";
        return ReadErrorCode::FailedToReadUserUnitFile;
    }

    record = UserUnitRecord::assemble (*parsed, payload);

    const auto validity = UserUnitRecord::validate (record);
    if (validity != UserUnitRecord::Validity::valid)
    {
        status = UserUnitRecord::describeFailure (record, validity);
        // A record that failed validation is cleared and not kept.
        record.reset();
        return ReadErrorCode::FailedToReadUserUnitFile;
    }

    // Clears any message left by an earlier read.
    status = {};
    return ReadErrorCode::NoError;
}
} // namespace x40893_file

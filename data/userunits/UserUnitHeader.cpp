/*
 * Turns a unit manifest, given as a Boost property tree, into a 1024-byte UserUnitHeader, and
 * packs and prints unit versions. parseUnitManifest hands the tree to fillHeader, which reads the
 * header fields in a fixed order and, for an oscillator only, each parameter descriptor through
 * parseParamDescriptor. Every helper reports a fault by throwing; parseUnitManifest catches any
 * std::exception and drops the half-filled header. Warnings, such as a clipped name, go to one
 * shared stream and never stop the parse.
 */
#include "data/userunits/UserUnitHeader.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/regex.hpp>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

// A name's position is the number stored for it: a platform's index plus one goes in bits 8 and up
// of the target word and a module's index in bits 0 to 6, so the module order must match
// UserUnitModule.
const std::array<const char*, 3> unitPlatformNames { { "ostinave", "parvoline-qz", "kavrit-digital" } };
const std::array<const char*, 5> unitModuleNames   { { "global", "modfx", "delfx", "revfx", "osc" } };
const std::array<const char*, 2> unitParamTypeNames { { "%", "" } };
const std::array<const char*, 5> unitModuleMagic   { { "UGLB", "UMOD", "UDEL", "UREV", "UOSC" } };

juce::String UserUnitHeader::getParamName (int index) const
{
    // Reads up to 13 bytes of the descriptor's name field and stops at the first zero. A
    // 13-character name has no zero, so the field size is the limit. Each byte becomes one Latin-1
    // character.
    const auto* descriptor = getParamDescriptor (index);
    juce::String name;
    for (int i = 0; i < paramNameSize && descriptor[paramNameOffset + i] != 0; ++i)
        name += juce::String::charToString ((juce::juce_wchar) descriptor[paramNameOffset + i]);
    return name;
}

juce::uint32 packUnitVersion (int major, int minor, int patch) noexcept
{
    // Example: 1, 2, 3 gives 0x010203. The 7-bit mask makes a part above 127 wrap, so 130 becomes
    // 2; parseVersion refuses parts above 99 before they reach this.
    return ((juce::uint32) (major & 0x7f) << 16) | ((juce::uint32) (minor & 0x7f) << 8) | (juce::uint32) (patch & 0x7f);
}

juce::String formatUnitVersion (juce::uint8 major, juce::uint8 minor, juce::uint8 patch)
{
    // The longest text, "99.99-99", takes 8 characters plus the zero, so 12 bytes always suffice;
    // 1, 2, 3 prints as "1.02-3".
    char text[12] = {};
    std::snprintf (text, sizeof (text), "%u.%02u-%u",
                   (unsigned) juce::jmin<juce::uint8> (major, 99),
                   (unsigned) juce::jmin<juce::uint8> (minor, 99),
                   (unsigned) juce::jmin<juce::uint8> (patch, 99));
    return juce::String (text);
}

juce::String formatUnitVersion (juce::uint32 packedVersion)
{
    return formatUnitVersion ((juce::uint8) ((packedVersion >> 16) & 0x7f),
                              (juce::uint8) ((packedVersion >> 8) & 0x7f),
                              (juce::uint8) (packedVersion & 0x7f));
}

namespace
{
// Ends the parse; what() is the text the status receives.
struct ManifestError : public std::runtime_error
{
    using std::runtime_error::runtime_error;
};

int findName (const std::string& value, const char* const* names, size_t numNames)
{
    for (size_t i = 0; i < numNames; ++i)
        if (value == names[i])
            return (int) i;
    return -1;
}

// "major.minor-patch", each part 0 to 99.
juce::uint32 parseVersion (const std::string& value,
                           const std::string& formatMessage,
                           const std::string& rangeMessage)
{
    // regex_match must cover the whole text, so "1.2-3" passes while "v1.2-3" or "1.2" throws the
    // format message.
    static const boost::regex versionPattern ("([0-9]+)[.]([0-9]+)-([0-9]+)");

    boost::smatch match;
    if (! boost::regex_match (value, match, versionPattern))
        throw ManifestError (formatMessage + value + ")");

    // All three parts are converted before any is range-checked, so an unconvertible part
    // reports the format error even when an earlier part is merely too large.
    int parts[3] = {};
    try
    {
        for (int i = 0; i < 3; ++i)
            parts[i] = std::stoi (match[i + 1].str());
    }
    catch (const std::exception& e)
    {
        throw ManifestError (formatMessage + value + ") : " + e.what());
    }

    // Example: "1.100-0" converts, but its minor part 100 throws the range message.
    for (int part : parts)
        if (part > 99)
            throw ManifestError (rangeMessage + value + ")");

    return packUnitVersion (parts[0], parts[1], parts[2]);
}

// One or more printable ASCII characters; a longer text than the field holds is clipped with a warning.
std::string parsePrintableName (const std::string& value,
                                const char* formatMessage,
                                const char* clipWarning,
                                std::ostringstream& messages)
{
    // At least one character is needed, so an empty name throws; any byte outside space to tilde,
    // such as a tab, also throws.
    static const boost::regex namePattern ("([\\x20-\\x7E]+)");

    if (! boost::regex_match (value, namePattern))
        throw ManifestError (std::string (formatMessage) + "\n");

    // For a text longer than 13 characters, the first 13 are kept, a warning goes to the stream
    // and the parse carries on.
    if (value.size() > (size_t) UserUnitHeader::maxNameLength)
    {
        messages << clipWarning << UserUnitHeader::maxNameLength << "chars." << "\n";
        return value.substr (0, (size_t) UserUnitHeader::maxNameLength);
    }

    return value;
}

void parseParamDescriptor (const boost::property_tree::ptree& descriptor, int index,
                           UserUnitHeader& header, std::ostringstream& messages)
{
    // The four children are read by position: name, minimum, maximum, type.
    if (descriptor.size() != 4)
        throw ManifestError ("Parameter descriptor #" + std::to_string (index) + " has invalid length.");

    auto value = descriptor.begin();
    const auto name = parsePrintableName (value->second.get_value<std::string>(),
                                          "Invalid param name format. Expected printable ASCII.",
                                          "Warning: param name clipped to ",
                                          messages);
    ++value;
    // get_value throws when the child is not a number; parseUnitManifest catches that like any
    // other fault.
    const int minimum = value->second.get_value<int>();
    if (minimum < -100 || minimum > 100)
        throw ManifestError ("Minimum value in parameter descriptor #" + std::to_string (index) + " exceeds value limits.\n");
    ++value;
    const int maximum = value->second.get_value<int>();
    if (maximum < -100 || maximum > 100)
        throw ManifestError ("Maximum value in parameter descriptor #" + std::to_string (index) + " exceeds value limits.\n");
    ++value;
    const auto typeName = value->second.get_value<std::string>();

    // With "%", the minimum picks the kind: -50 gives signed percent (1), 0 gives percent (0). An
    // empty type gives plain (2).
    juce::uint8 type = 0;
    if (typeName == unitParamTypeNames[0])
        type = (juce::uint8) (minimum < 0 ? UserUnitHeader::paramTypeSignedPercent : UserUnitHeader::paramTypePercent);
    else if (typeName == unitParamTypeNames[1])
        type = (juce::uint8) UserUnitHeader::paramTypePlain;
    else
        throw ManifestError ("Invalid type identifier in parameter descriptor #" + std::to_string (index) + ".");

    auto* bytes = header.getParamDescriptor (index);
    // Stored as a signed byte: -5 becomes 0xFB, and getParamMin reads it back through int8.
    bytes[UserUnitHeader::paramMinOffset] = (juce::uint8) (juce::int8) minimum;
    bytes[UserUnitHeader::paramMaxOffset] = (juce::uint8) (juce::int8) maximum;
    bytes[UserUnitHeader::paramTypeOffset] = type;
    // A name of 13 characters fills the field without a terminating zero.
    for (size_t i = 0; i < name.size(); ++i)
        bytes[(size_t) UserUnitHeader::paramNameOffset + i] = (juce::uint8) name[i];
}

void fillHeader (const boost::property_tree::ptree& manifest, UserUnitHeader& header, std::ostringstream& messages)
{
    // get throws when the path is missing or its value does not convert, which ends the parse.
    const auto platform = manifest.get<std::string> ("header.platform");
    const int platformIndex = findName (platform, unitPlatformNames.data(), unitPlatformNames.size());
    if (platformIndex < 0)
        throw ManifestError ("Wrong target platform. (" + platform + ")");

    const auto module = manifest.get<std::string> ("header.module");
    const int moduleIndex = findName (module, unitModuleNames.data(), unitModuleNames.size());
    if (moduleIndex < 0)
        throw ManifestError ("Invalid module specifier. (" + module + ")");

    // The platform index is raised by one so a valid target is never zero, which the header treats
    // as empty. Platform index 1 with module 4 gives 0x0204.
    header.setTarget ((juce::uint16) (((platformIndex + 1) << 8) | moduleIndex));

    header.setApiVersion (parseVersion (manifest.get<std::string> ("header.api"),
                                        "Invalid API version format. (",
                                        "API version component out of range. ("));

    // Both ids are stored as given, with no check of their values.
    header.setDeveloperId (manifest.get<juce::uint32> ("header.dev_id"));
    header.setProgramId (manifest.get<juce::uint32> ("header.prg_id"));

    header.setVersion (parseVersion (manifest.get<std::string> ("header.version"),
                                     "Invalid version format. (",
                                     "version component out of range. ("));

    const auto name = parsePrintableName (manifest.get<std::string> ("header.name"),
                                          "Invalid name format. Expected printable ASCII.",
                                          "Warning: name clipped to ",
                                          messages);
    header.setName (name.data(), name.size());

    // Only oscillators carry parameters; for any other module the count and descriptors stay zero.
    if (moduleIndex != UserUnitModuleOsc)
        return;

    // Example: 61 descriptors occupy bytes 36 to 1011, just under the usable 1020.
    const auto numParams = manifest.get<juce::uint32> ("header.num_param");

    // Descriptors past the usable part of the header would run into the payload length.
    if (numParams > (juce::uint32) UserUnitHeader::maxParamDescriptors)
        throw ManifestError ("Too many parameter descriptors. (" + std::to_string (numParams) + ", at most "
                             + std::to_string (UserUnitHeader::maxParamDescriptors) + ")");

    header.setParamCount (numParams);
    // With no parameters the params child is never read, so the manifest may leave it out.
    if (numParams == 0)
        return;

    const auto& params = manifest.get_child ("header.params");
    // The count must match exactly; descriptors are numbered from 0 in their order in the tree.
    if (params.size() != numParams)
        throw ManifestError ("Parameter descriptor count does not match num_param field.");

    int index = 0;
    for (const auto& descriptor : params)
        parseParamDescriptor (descriptor.second, index++, header, messages);
}
} // namespace

std::unique_ptr<UserUnitHeader> parseUnitManifest (const boost::property_tree::ptree& manifest, juce::String& status)
{
    std::ostringstream messages;
    auto header = std::make_unique<UserUnitHeader>();

    try
    {
        fillHeader (manifest, *header, messages);
    }
    catch (const std::exception& e)
    {
        messages << e.what();
        // A failed parse returns null. The status keeps any warnings written before the fault,
        // followed by the error text.
        header.reset();
    }

    status = juce::String::fromUTF8 (messages.str().c_str());
    return header;
}

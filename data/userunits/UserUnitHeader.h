#pragma once

#include <juce_core/juce_core.h>

#include <boost/property_tree/ptree_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>

// Module numbers as stored in bits 0 to 6 of a unit's target word.
enum UserUnitModule
{
    UserUnitModuleGlobal = 0,
    UserUnitModuleModFX  = 1,
    UserUnitModuleDelFX  = 2,
    UserUnitModuleRevFX  = 3,
    UserUnitModuleOsc    = 4
};

// Names as they appear in a unit manifest, indexed by platform number and module number.
extern const std::array<const char*, 3> unitPlatformNames;   // "ostinave", "parvoline-qz", "kavrit-digital"
extern const std::array<const char*, 5> unitModuleNames;     // "global", "modfx", "delfx", "revfx", "osc"
extern const std::array<const char*, 2> unitParamTypeNames;  // "%", ""
extern const std::array<const char*, 5> unitModuleMagic;     // "UGLB", "UMOD", "UDEL", "UREV", "UOSC" (4 bytes each)

// Field reading shared by a whole 1024-byte header and the 32-byte copy of its start that a
// user-unit slot keeps. All numbers are little-endian.
template <size_t NumBytes>
struct UserUnitHeaderBytes
{
    static_assert (NumBytes >= 32, "the common fields take the first 32 bytes");

    static constexpr int targetOffset      = 0;
    static constexpr int apiVersionOffset  = 2;
    static constexpr int developerIdOffset = 6;
    static constexpr int programIdOffset   = 10;
    static constexpr int versionOffset     = 14;
    static constexpr int nameOffset        = 18;
    static constexpr int nameFieldSize     = 14;
    static constexpr int maxNameLength     = 13;

    std::array<juce::uint8, NumBytes> bytes {};

    juce::uint16 getTarget() const noexcept      { return juce::ByteOrder::littleEndianShort (bytes.data() + targetOffset); }
    int getModule() const noexcept               { return getTarget() & 0x7f; }
    // Index into unitPlatformNames, or -1 when the platform bits are zero.
    int getPlatform() const noexcept             { return ((getTarget() >> 8) & 0x7f) - 1; }
    juce::uint32 getApiVersion() const noexcept  { return juce::ByteOrder::littleEndianInt (bytes.data() + apiVersionOffset); }
    juce::uint32 getDeveloperId() const noexcept { return juce::ByteOrder::littleEndianInt (bytes.data() + developerIdOffset); }
    juce::uint32 getProgramId() const noexcept   { return juce::ByteOrder::littleEndianInt (bytes.data() + programIdOffset); }
    juce::uint32 getVersion() const noexcept     { return juce::ByteOrder::littleEndianInt (bytes.data() + versionOffset); }

    // The name up to its first zero byte (at most 14 bytes). Bytes are taken one by one as
    // Latin-1 so that a damaged header can never make an invalid text.
    juce::String getName() const
    {
        juce::String name;
        for (int i = 0; i < nameFieldSize && bytes[(size_t) (nameOffset + i)] != 0; ++i)
            name += juce::String::charToString ((juce::juce_wchar) bytes[(size_t) (nameOffset + i)]);
        return name;
    }

    bool nameHasTerminator() const noexcept
    {
        for (int i = 0; i < nameFieldSize; ++i)
            if (bytes[(size_t) (nameOffset + i)] == 0)
                return true;
        return false;
    }

    bool isEmpty() const noexcept { return getTarget() == 0; }

    void setTarget (juce::uint16 v) noexcept      { writeShort (targetOffset, v); }
    void setApiVersion (juce::uint32 v) noexcept  { writeInt (apiVersionOffset, v); }
    void setDeveloperId (juce::uint32 v) noexcept { writeInt (developerIdOffset, v); }
    void setProgramId (juce::uint32 v) noexcept   { writeInt (programIdOffset, v); }
    void setVersion (juce::uint32 v) noexcept     { writeInt (versionOffset, v); }

    // Stores up to 13 bytes of the name and zero-fills the rest of the field.
    void setName (const char* name, size_t length) noexcept
    {
        for (int i = 0; i < nameFieldSize; ++i)
            bytes[(size_t) (nameOffset + i)] = 0;
        for (size_t i = 0; i < length && i < (size_t) maxNameLength; ++i)
            bytes[(size_t) nameOffset + i] = (juce::uint8) name[i];
    }

    void clear() noexcept { bytes.fill (0); }

    bool operator== (const UserUnitHeaderBytes& other) const noexcept { return bytes == other.bytes; }
    bool operator!= (const UserUnitHeaderBytes& other) const noexcept { return bytes != other.bytes; }

protected:
    void writeShort (int offset, juce::uint16 v) noexcept
    {
        bytes[(size_t) offset]     = (juce::uint8) (v & 0xff);
        bytes[(size_t) offset + 1] = (juce::uint8) (v >> 8);
    }

    void writeInt (int offset, juce::uint32 v) noexcept
    {
        for (int i = 0; i < 4; ++i)
            bytes[(size_t) (offset + i)] = (juce::uint8) ((v >> (8 * i)) & 0xff);
    }
};

// The first 32 bytes of a unit header: what the instrument reports for a slot and what a
// user-unit slot keeps to show its unit.
struct UserUnitHeaderPrefix : public UserUnitHeaderBytes<32>
{
    static constexpr int size = 32;

    UserUnitHeaderPrefix() = default;

    // Copies up to 32 bytes; missing bytes stay zero.
    UserUnitHeaderPrefix (const void* data, size_t numBytes) noexcept
    {
        if (data != nullptr)
            std::memcpy (bytes.data(), data, juce::jmin (numBytes, (size_t) size));
    }
};

// The 1024-byte header that describes one user unit, built from the unit's manifest.
struct UserUnitHeader : public UserUnitHeaderBytes<1024>
{
    static constexpr int size                    = 1024;
    static constexpr int paramCountOffset        = 32;
    static constexpr int paramDescriptorsOffset  = 36;
    static constexpr int paramDescriptorSize     = 16;
    // Bytes from here on are replaced by the payload length in a record.
    static constexpr int usableSize              = 1020;
    static constexpr int maxParamDescriptors     = (usableSize - paramDescriptorsOffset) / paramDescriptorSize; // 61

    // Descriptor layout, relative to its start.
    static constexpr int paramMinOffset          = 0;
    static constexpr int paramMaxOffset          = 1;
    static constexpr int paramTypeOffset         = 2;
    static constexpr int paramNameOffset         = 3;
    static constexpr int paramNameSize           = 13;

    enum ParamType { paramTypePercent = 0, paramTypeSignedPercent = 1, paramTypePlain = 2 };

    juce::uint32 getParamCount() const noexcept { return juce::ByteOrder::littleEndianInt (bytes.data() + paramCountOffset); }
    void setParamCount (juce::uint32 v) noexcept { writeInt (paramCountOffset, v); }

    const juce::uint8* getParamDescriptor (int index) const noexcept
    {
        jassert (index >= 0 && index < maxParamDescriptors);
        return bytes.data() + paramDescriptorsOffset + paramDescriptorSize * index;
    }

    juce::uint8* getParamDescriptor (int index) noexcept
    {
        jassert (index >= 0 && index < maxParamDescriptors);
        return bytes.data() + paramDescriptorsOffset + paramDescriptorSize * index;
    }

    int getParamMin (int index) const noexcept  { return (juce::int8) getParamDescriptor (index)[paramMinOffset]; }
    int getParamMax (int index) const noexcept  { return (juce::int8) getParamDescriptor (index)[paramMaxOffset]; }
    int getParamType (int index) const noexcept { return getParamDescriptor (index)[paramTypeOffset]; }
    juce::String getParamName (int index) const;

    UserUnitHeaderPrefix getPrefix() const noexcept { return UserUnitHeaderPrefix (bytes.data(), UserUnitHeaderPrefix::size); }
};

// Packs a version as major << 16 | minor << 8 | patch, each part kept to 7 bits.
juce::uint32 packUnitVersion (int major, int minor, int patch) noexcept;

// "%u.%02u-%u" of the three parts, each first limited to 99.
juce::String formatUnitVersion (juce::uint8 major, juce::uint8 minor, juce::uint8 patch);
// The same for a packed version (bits 16-22 major, 8-14 minor, 0-6 patch).
juce::String formatUnitVersion (juce::uint32 packedVersion);

// Builds a header from a unit manifest's property tree. On failure returns nothing and
// 'status' holds the reason; on success 'status' holds the warnings, possibly none.
// An oscillator declaring more parameters than the header has room for is refused.
std::unique_ptr<UserUnitHeader> parseUnitManifest (const boost::property_tree::ptree& manifest, juce::String& status);

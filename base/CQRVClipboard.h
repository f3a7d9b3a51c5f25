#pragma once

#include "base/Singleton.h"

#include <juce_core/juce_core.h>

// The program clipboard: one program's chunk stream on the desktop clipboard under the private
// type "x40893_ProgramData", so that programs move between running copies of the application
// while text editors see nothing to paste.
//
// Layers, from the outside in: the X selection's private target, our container (the magic
// "QZPB", a format version and the payload's length, each 4 bytes, little-endian numbers), and
// the chunk stream bytes the caller hands in.
//
// The X selection needs an owner that outlives the copy command, so every CQRVClipboard object
// shares one process-wide owner, made on first use. Without an X display the clipboard is empty
// and copying does nothing. Copy and read block their caller until the X server answered, at
// most timeoutMs each.
class CQRVClipboard : public Singleton<CQRVClipboard>
{
public:
    static constexpr const char* pasteboardType = "x40893_ProgramData";
    static constexpr const char* defaultSelectionName = "CLIPBOARD";
    static constexpr int timeoutMs = 1000;

    static constexpr juce::uint32 containerMagic = 0x42505a51; // "QZPB" as little-endian bytes
    static constexpr juce::uint32 containerVersion = 1;
    static constexpr size_t containerHeaderSize = 12;

    CQRVClipboard() = default;
    ~CQRVClipboard() override = default;

    // Puts the block on the clipboard, replacing what was there. False when it did not reach
    // the clipboard (no display, too large, the server did not answer).
    bool copyToPasteboard (const juce::MemoryBlock& block);

    // The block last put on the clipboard under the private type, by this or another process;
    // false (block untouched) when the clipboard holds none or its content is not our container.
    bool readFromPasteboard (juce::MemoryBlock& block);

    static juce::MemoryBlock wrapContent (const juce::MemoryBlock& chunkStream);
    static bool unwrapContent (const void* data, size_t size, juce::MemoryBlock& chunkStream);

    // The X selection in use; tests and tools pick a private one so that they do not meet the
    // desktop's clipboard. Changing it gives up what the previous one held.
    static void setSelectionName (const juce::String& name);
    static juce::String getSelectionName();

    JUCE_DECLARE_NON_COPYABLE (CQRVClipboard)
};

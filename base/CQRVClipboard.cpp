/*
 * Frames a chunk stream in a 12-byte header and moves it through one X selection owner that the
 * whole process shares. wrapContent writes the header and the payload, and unwrapContent checks
 * them. copyToPasteboard and readFromPasteboard wrap or unwrap around publish and fetch on the
 * shared owner, each under the shared mutex. setSelectionName drops the owner, so the next copy or
 * read makes a new one for the new name.
 */
#include "base/CQRVClipboard.h"

#include "platform/desktop/X11PrivateClipboard.h"

#include <memory>
#include <mutex>

namespace
{
// The process-wide owner of the selection, shared by every CQRVClipboard object.
struct SharedClipboard
{
    std::mutex lock;
    juce::String selectionName { CQRVClipboard::defaultSelectionName };
    std::unique_ptr<platform::X11PrivateClipboard> owner;

    // Makes the owner on first use; each caller already holds lock.
    platform::X11PrivateClipboard& get()
    {
        if (owner == nullptr)
            owner = std::make_unique<platform::X11PrivateClipboard> (selectionName.toStdString(), CQRVClipboard::pasteboardType);
        return *owner;
    }
};

SharedClipboard& shared()
{
    // A function-local static, so it is built on the first call; C++11 makes that first
    // construction thread-safe.
    static SharedClipboard instance;
    return instance;
}
} // namespace

juce::MemoryBlock CQRVClipboard::wrapContent (const juce::MemoryBlock& chunkStream)
{
    juce::MemoryBlock container;
    // The stream's writeInt writes little-endian, which matches the littleEndianInt reads in
    // unwrapContent. For example a 5-byte stream becomes 17 bytes, with 5 in the length field.
    juce::MemoryOutputStream out (container, false);
    out.writeInt ((int) containerMagic);
    out.writeInt ((int) containerVersion);
    out.writeInt ((int) chunkStream.getSize());
    out.write (chunkStream.getData(), chunkStream.getSize());
    out.flush();
    return container;
}

bool CQRVClipboard::unwrapContent (const void* data, size_t size, juce::MemoryBlock& chunkStream)
{
    // Checks the size first, so the reads up to offset 11 below stay inside the data.
    if (data == nullptr || size < containerHeaderSize)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 8);

    // The length must equal exactly the bytes after the header, so extra or missing bytes reject
    // the container and leave chunkStream as it was.
    if (juce::ByteOrder::littleEndianInt (bytes) != containerMagic
        || juce::ByteOrder::littleEndianInt (bytes + 4) != containerVersion
        || (size_t) length != size - containerHeaderSize)
        return false;

    chunkStream.replaceAll (bytes + containerHeaderSize, length);
    return true;
}

bool CQRVClipboard::copyToPasteboard (const juce::MemoryBlock& block)
{
    const auto container = wrapContent (block);
    const auto* bytes = static_cast<const uint8_t*> (container.getData());

    auto& s = shared();
    std::lock_guard<std::mutex> guard (s.lock);
    return s.get().publish (std::vector<uint8_t> (bytes, bytes + container.getSize()), timeoutMs);
}

bool CQRVClipboard::readFromPasteboard (juce::MemoryBlock& block)
{
    std::vector<uint8_t> container;
    {
        auto& s = shared();
        std::lock_guard<std::mutex> guard (s.lock);
        // The lock covers only the fetch; unwrapping runs after it is released.
        if (! s.get().fetch (container, timeoutMs))
            return false;
    }
    return unwrapContent (container.data(), container.size(), block);
}

void CQRVClipboard::setSelectionName (const juce::String& name)
{
    auto& s = shared();
    std::lock_guard<std::mutex> guard (s.lock);
    // The old owner goes before the rename, and the next get() makes one for the new name.
    s.owner.reset();
    s.selectionName = name;
}

juce::String CQRVClipboard::getSelectionName()
{
    auto& s = shared();
    std::lock_guard<std::mutex> guard (s.lock);
    return s.selectionName;
}

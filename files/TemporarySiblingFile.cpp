#include "files/TemporarySiblingFile.h"
#include "files/SafeFileWriter.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const juce::String infix (".saving-");
constexpr int randomDigits = 16;

// Whole names up to this length make the stem themselves. A cut name is longer than that with its
// digest, so a stem of one never equals a stem of the other.
constexpr int longestWholeName = 180;
constexpr int cutNameBytes = 200;

bool sameFile (const struct stat& a, const struct stat& b) noexcept
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isRandomPart (const char* text) noexcept
{
    int digits = 0;
    for (; *text != 0; ++text, ++digits)
        if (! ((*text >= '0' && *text <= '9') || (*text >= 'a' && *text <= 'f')))
            return false;
    return digits == randomDigits;
}

juce::String randomPart()
{
    auto hex = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    return juce::String::repeatedString ("0", randomDigits - hex.length()) + hex;
}
} // namespace

juce::String TemporarySiblingFile::nameStemFor (const juce::String& destinationName)
{
    if ((int) destinationName.getNumBytesAsUTF8() <= longestWholeName)
        return "." + destinationName + infix;

    const auto digest = juce::SHA256 (destinationName.toRawUTF8(), destinationName.getNumBytesAsUTF8()).toHexString();
    return "." + SafeFileWriter::leadingCharacters (destinationName, cutNameBytes) + "-" + digest.substring (0, 16) + infix;
}

TemporarySiblingFile::TemporarySiblingFile (const juce::File& destination)
{
    const auto folder = destination.getParentDirectory();
    const auto stem = nameStemFor (destination.getFileName());

    // A name taken by something else, or a file that a cleaner of the same destination took in
    // the instant between its creation and its lock, is given up for another one.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto candidate = folder.getChildFile (stem + randomPart());
        const int fd = ::open (candidate.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return;
        }

        // A file system without locks keeps every temporary file: none can be told abandoned there.
        const bool locked = ::flock (fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        struct stat opened, named;
        if (locked && ::fstat (fd, &opened) == 0 && ::lstat (candidate.getFullPathName().toRawUTF8(), &named) == 0
            && sameFile (opened, named))
        {
            file = candidate;
            descriptor = fd;
            return;
        }

        ::close (fd);
    }
}

TemporarySiblingFile::~TemporarySiblingFile()
{
    if (isOpen())
        ::unlink (file.getFullPathName().toRawUTF8());
    close();
}

void TemporarySiblingFile::close()
{
    if (descriptor >= 0)
        ::close (descriptor);
    descriptor = -1;
}

bool TemporarySiblingFile::write (const void* data, size_t numBytes)
{
    auto* bytes = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        const auto written = ::write (descriptor, bytes, numBytes);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        numBytes -= (size_t) written;
    }
    return true;
}

bool TemporarySiblingFile::syncAndCheckSize (juce::int64 expectedBytes)
{
    struct stat st;
    // Short writes (full disk, file-size limits) are not always reported by write itself.
    return ::fsync (descriptor) == 0 && ::fstat (descriptor, &st) == 0 && (juce::int64) st.st_size == expectedBytes;
}

void TemporarySiblingFile::setPermissions (mode_t mode)
{
    ::fchmod (descriptor, mode);
}

bool TemporarySiblingFile::renameOnto (const juce::File& target)
{
    if (std::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return false;

    // The lock goes with the descriptor; the file is the target's now.
    close();
    return true;
}

void TemporarySiblingFile::removeAbandoned (const juce::File& destination)
{
    const auto folder = destination.getParentDirectory().getFullPathName();
    const auto stem = nameStemFor (destination.getFileName());
    const auto* stemBytes = stem.toRawUTF8();
    const auto stemLength = stem.getNumBytesAsUTF8();

    DIR* directory = ::opendir (folder.toRawUTF8());
    if (directory == nullptr)
        return;

    const int folderDescriptor = ::dirfd (directory);
    while (const auto* entry = ::readdir (directory))
    {
        if (std::strncmp (entry->d_name, stemBytes, stemLength) != 0 || ! isRandomPart (entry->d_name + stemLength))
            continue;

        const int fd = ::openat (folderDescriptor, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;

        // Only while holding its lock: a live writer holds it until its file has its final name.
        struct stat opened, named;
        if (::fstat (fd, &opened) == 0 && S_ISREG (opened.st_mode) && opened.st_uid == ::geteuid()
            && ::flock (fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat (folderDescriptor, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile (opened, named))
            ::unlinkat (folderDescriptor, entry->d_name, 0);

        ::close (fd);
    }
    ::closedir (directory);
}

/*
 * Creates a file under a random hex name that only the user can read and write, trying up to 16
 * names when one is taken. write() sends the whole block and then syncs it to disk, and the
 * destructor closes and deletes the file.
 */
#include "platform/PrivateTemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
PrivateTemporaryFile::PrivateTemporaryFile (const juce::File& folder, const juce::String& prefix,
                                            const juce::String& suffix)
{
    // Without a folder nothing is opened, so the file stays empty and isValid() is false.
    if (! folder.isDirectory())
        return;

    juce::Random random;

    // A name taken by something else (a file, a link) is never opened; another is tried.
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const auto candidate = folder.getChildFile (prefix + "-" + juce::String::toHexString (random.nextInt64()) + suffix);
        const int fd = ::open (candidate.getFullPathName().toRawUTF8(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0)
        {
            descriptor = fd;
            file = candidate;
            return;
        }

        // Any failure other than a taken name stops the attempts and leaves the object invalid.
        if (errno != EEXIST)
            return;
    }
}

PrivateTemporaryFile::~PrivateTemporaryFile()
{
    if (descriptor >= 0)
        ::close (descriptor);

    // The file is set only after a successful exclusive open, so only a file this object created
    // is deleted.
    if (isValid())
        ::unlink (file.getFullPathName().toRawUTF8());
}

bool PrivateTemporaryFile::write (const void* data, size_t numBytes)
{
    if (descriptor < 0)
        return false;

    auto* bytes = static_cast<const char*> (data);
    size_t written = 0;

    while (written < numBytes)
    {
        const auto n = ::write (descriptor, bytes + written, numBytes - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += (size_t) n;
    }

    // EINVAL from fsync means the descriptor cannot be synced, which is counted as success.
    return ::fsync (descriptor) == 0 || errno == EINVAL;
}
} // namespace platform

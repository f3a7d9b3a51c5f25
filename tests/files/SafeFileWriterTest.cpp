#include "files/SafeFileWriter.h"
#include "files/WriteErrorCode.h"
#include "ZipTestSupport.h"
#include "support/FileSizeLimit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using ziptest::TempFolder;
using ziptest::contentsOf;

namespace
{
juce::MemoryBlock randomBytes (size_t n, int seed)
{
    juce::MemoryBlock b (n);
    juce::Random r (seed);
    for (size_t i = 0; i < n; ++i)
        b[i] = (char) r.nextInt (256);
    return b;
}

// Hidden files included, so a leftover temporary file shows.
int countChildren (const juce::File& folder)
{
    return (int) folder.findChildFiles (juce::File::findFilesAndDirectories, false).size();
}

} // namespace

TEST (SafeFileWriter, WritesANewFileAndReplacesAnExistingOne)
{
    TempFolder tmp;
    const auto target = tmp / "library.pvlnqzlib";
    const auto first = randomBytes (5000, 1), second = randomBytes (300, 2);

    EXPECT_EQ (SafeFileWriter::write (target, first), WriteErrorCode::NoError);
    EXPECT_EQ (contentsOf (target), first);

    EXPECT_EQ (SafeFileWriter::write (target, second), WriteErrorCode::NoError);
    EXPECT_EQ (contentsOf (target), second); // replaced, never appended
    EXPECT_EQ (countChildren (tmp.folder), 1);

    EXPECT_EQ (SafeFileWriter::write (target, nullptr, 0), WriteErrorCode::NoError);
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
}

TEST (SafeFileWriter, KeepsTheAccessRightsOfTheReplacedFile)
{
    TempFolder tmp;
    const auto target = tmp / "a.scl";
    ASSERT_EQ (SafeFileWriter::write (target, juce::String ("one")), 0);
    ::chmod (target.getFullPathName().toRawUTF8(), 0640);
    ASSERT_EQ (SafeFileWriter::write (target, juce::String ("two")), 0);
    struct stat st;
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ (st.st_mode & 0777, 0640u);
    EXPECT_EQ (target.loadFileAsString(), "two");
}

TEST (SafeFileWriter, AFolderAtThePathCannotBeOpenedAsAFile)
{
    TempFolder tmp;
    const auto target = tmp / "taken.pvlnqzlib";
    ASSERT_TRUE (target.createDirectory());
    const auto inside = target.getChildFile ("keep.txt");
    ASSERT_TRUE (inside.replaceWithText ("precious"));

    // Not a file that could be deleted first: the path cannot be opened for writing.
    EXPECT_EQ (SafeFileWriter::write (target, randomBytes (100, 3)), WriteErrorCode::OpenFile);
    EXPECT_TRUE (target.isDirectory());
    EXPECT_EQ (inside.loadFileAsString(), "precious");
    EXPECT_EQ (countChildren (tmp.folder), 1); // no temporary file left behind
}

TEST (SafeFileWriter, AFileInAFolderThatTakesNoNewFileCannotBeReplaced)
{
    // Nobody, root included, can create a file in /proc: its existing files cannot be replaced
    // (1) and a new one cannot be made (2).
    const juce::File existing ("/proc/version");
    ASSERT_TRUE (existing.existsAsFile());
    const auto before = existing.loadFileAsString();
    EXPECT_EQ (SafeFileWriter::write (existing, juce::String ("new contents")), WriteErrorCode::DeleteFile);
    EXPECT_EQ (existing.loadFileAsString(), before);

    EXPECT_EQ (SafeFileWriter::write (juce::File ("/proc/qz-no-such-file"), juce::String ("x")), WriteErrorCode::OpenFile);
}

TEST (SafeFileWriter, ALongNameOfWideCharactersCanBeSaved)
{
    TempFolder tmp;
    // 61 four-byte characters: 244 bytes, a valid name whose temporary sibling must stay valid too.
    const auto name = juce::String::repeatedString (juce::String::fromUTF8 (u8"\U0001F3B9"), 61);
    ASSERT_EQ (name.getNumBytesAsUTF8(), 244u);
    const auto target = tmp / name;
    EXPECT_EQ (SafeFileWriter::write (target, randomBytes (64, 7)), WriteErrorCode::NoError);
    EXPECT_EQ (contentsOf (target), randomBytes (64, 7));
    EXPECT_EQ (countChildren (tmp.folder), 1);
}

// A write killed on its way (here by the file-size limit at its first byte, in a process of its
// own) leaves its temporary file behind. The next write to that name removes it, and nothing else: not another
// name's, not one a live writer still holds, no link (nor what it points to) and no folder.
TEST (SafeFileWriter, TheNextWriteRemovesWhatAKilledWriteToThatNameLeft)
{
    TempFolder tmp;
    auto newEntries = [&] (const juce::StringArray& before)
    {
        juce::Array<juce::File> found;
        for (const auto& f : tmp.folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            if (! before.contains (f.getFileName()))
                found.add (f);
        return found;
    };
    auto names = [&]
    {
        juce::StringArray list;
        for (const auto& f : tmp.folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            list.add (f.getFileName());
        return list;
    };
    auto killedWrite = [&] (const juce::File& target)
    {
        const auto before = names();
        juce::ChildProcess writer;
        EXPECT_TRUE (writer.start (juce::StringArray { QZ_PLATFORM_PROBE, "save", target.getFullPathName(), "1000", "0" }));
        EXPECT_TRUE (writer.waitForProcessToFinish (30000));
        const auto left = newEntries (before);
        EXPECT_EQ (left.size(), 1);
        EXPECT_FALSE (target.exists());
        return left.isEmpty() ? juce::File() : left[0];
    };

    // Two long names of wide characters alike in their first 200 bytes, where a temporary name
    // holds only a cut of them; the cut falls inside a character (1 + 4 k bytes).
    const auto key = juce::String::fromUTF8 (u8"\U0001F3B9");
    const auto wideA = tmp / ("a" + juce::String::repeatedString (key, 59) + "A");
    const auto wideB = tmp / ("a" + juce::String::repeatedString (key, 59) + "B");
    const auto mine = tmp / "mine.kbm";

    const auto leftByMine = killedWrite (mine), leftByA = killedWrite (wideA), leftByB = killedWrite (wideB);
    ASSERT_TRUE (leftByMine.getFileName().startsWith (".mine.kbm.saving-"));
    ASSERT_TRUE (leftByA.existsAsFile() && leftByB.existsAsFile());

    // Named as a temporary file of mine.kbm would be, each for its own reason not one to remove.
    const auto outside = tmp / "outside.txt";
    ASSERT_TRUE (outside.replaceWithText ("not the writer's"));
    const auto link = tmp / ".mine.kbm.saving-0000000000000001";
    ASSERT_TRUE (outside.createSymbolicLink (link, false));
    const auto folder = tmp / ".mine.kbm.saving-0000000000000002";
    ASSERT_TRUE (folder.createDirectory());
    const auto notRandom = tmp / ".mine.kbm.saving-000000000000003"; // one digit short
    ASSERT_TRUE (notRandom.replaceWithText ("x"));
    // A live writer holds its temporary file locked until it has its final name.
    const auto live = tmp / ".mine.kbm.saving-0000000000000004";
    const int liveDescriptor = ::open (live.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE (liveDescriptor, 0);
    ASSERT_EQ (::flock (liveDescriptor, LOCK_EX), 0);

    const auto before = names();
    EXPECT_EQ (SafeFileWriter::write (mine, randomBytes (64, 8)), WriteErrorCode::NoError);
    EXPECT_EQ (SafeFileWriter::write (wideA, randomBytes (64, 9)), WriteErrorCode::NoError);
    EXPECT_EQ (contentsOf (wideA), randomBytes (64, 9));
    ::close (liveDescriptor);

    EXPECT_FALSE (leftByMine.exists());
    EXPECT_FALSE (leftByA.exists());
    EXPECT_TRUE (leftByB.existsAsFile());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (outside.loadFileAsString(), "not the writer's");
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_TRUE (notRandom.existsAsFile());
    EXPECT_TRUE (live.existsAsFile());

    // Only the two files written came, and only the two temporary files went.
    auto after = names();
    after.removeString (mine.getFileName());
    after.removeString (wideA.getFileName());
    auto expected = before;
    expected.removeString (leftByMine.getFileName());
    expected.removeString (leftByA.getFileName());
    after.sort (false);
    expected.sort (false);
    EXPECT_EQ (after, expected);
}

TEST (SafeFileWriter, AMissingFolderCannotHoldTheNewFile)
{
    TempFolder tmp;
    const auto target = tmp.folder.getChildFile ("missing/sub/file.pvlnqzprog");
    EXPECT_EQ (SafeFileWriter::write (target, randomBytes (10, 4)), WriteErrorCode::OpenFile);
    EXPECT_FALSE (target.exists());
    EXPECT_FALSE (target.getParentDirectory().exists());
}

TEST (SafeFileWriter, AFailedWriteLeavesThePreviousFileByteForByte)
{
    TempFolder tmp;
    const auto target = tmp / "library.pvlnqzlib";
    const auto original = randomBytes (20000, 5);
    ASSERT_EQ (SafeFileWriter::write (target, original), 0);

    int result = -1;
    {
        FileSizeLimit limit (4096); // the disk "fills up" after 4 kB
        result = SafeFileWriter::write (target, randomBytes (60000, 6));
    }

    EXPECT_EQ (result, WriteErrorCode::WriteData);
    EXPECT_EQ (contentsOf (target), original);
    EXPECT_EQ (countChildren (tmp.folder), 1); // the partial temporary file is gone
}

TEST (SafeFileWriter, WritesThroughALinkToItsTarget)
{
    TempFolder tmp;
    const auto real = tmp / "real.pvlnqzlib";
    const auto link = tmp / "link.pvlnqzlib";
    ASSERT_TRUE (real.replaceWithText ("old"));
    ASSERT_TRUE (real.createSymbolicLink (link, true));

    EXPECT_EQ (SafeFileWriter::write (link, juce::String ("new")), 0);
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (real.loadFileAsString(), "new");
}

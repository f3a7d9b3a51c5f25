/*
 * These tests cover the clipboard path for a serialized program. wrapContent puts a header in
 * front of the chunk stream (magic at byte 0, version at byte 4, length from byte 8), and
 * unwrapContent refuses any block whose header or size does not match. Copy and paste go through
 * an X11 selection. The fixture gives each case its own selection name and restores the default
 * afterwards. Two cases check the transfer in both directions through a probe child process that
 * talks over stdout lines. The rest check that foreign content, or no display at all, pastes
 * nothing.
 */
#include "base/CQRVClipboard.h"
#include "data/ProgramData.h"
#include "platform/desktop/X11PrivateClipboard.h"

#include "support/ChildProcessLine.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace
{
// The process id keeps names distinct between test processes, and the atomic counter keeps them
// distinct between calls within one process.
std::string uniqueSelection()
{
    static std::atomic<int> counter { 0 };
    return "QZ_TEST_CLIPBOARD_" + std::to_string (::getpid()) + "_" + std::to_string (counter++);
}

// The program sets bytes at 122 and 600, a programmer name with XML-special characters and quotes,
// and a comment with a line break and non-ASCII UTF-8, so a round trip has to preserve all of
// these.
x40893_data::ProgramData sampleProgram (const juce::String& name)
{
    x40893_data::ProgramData program;
    program.setProgramName (name);
    program.binary[122] = 3;
    program.binary[600] = 0xa5;
    program.information.programmer = "Programmer <&> \"quoted\"";
    program.information.comment = juce::String::fromUTF8 ("Line one\nline two \xc3\xa4\xe3\x83\x95");
    program.updateHash();
    return program;
}

// This gives the raw serialized bytes, which is what the clipboard carries.
juce::MemoryBlock streamOf (const x40893_data::ProgramData& program) { return program.serialize().getMemoryBlock(); }

// Each case copies and pastes on a selection of its own: other test processes share the X server.
class CQRVClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        CQRVClipboard::setSelectionName (selection);
    }

    // The default is restored so that later tests, including the no-display test, which expects
    // the default name, start from it.
    void TearDown() override { CQRVClipboard::setSelectionName (CQRVClipboard::defaultSelectionName); }

    const juce::String selection { uniqueSelection() };
};

} // namespace

TEST (CQRVClipboardContainer, WrapsTheChunkStreamAndRefusesAnythingElse)
{
    const auto stream = streamOf (sampleProgram ("Wrapped"));
    const auto container = CQRVClipboard::wrapContent (stream);
    // The container is exactly the stream plus the fixed header.
    ASSERT_EQ (container.getSize(), stream.getSize() + CQRVClipboard::containerHeaderSize);
    EXPECT_EQ (std::memcmp (container.getData(), "QZPB\x01\x00\x00\x00", 8), 0);

    juce::MemoryBlock out;
    ASSERT_TRUE (CQRVClipboard::unwrapContent (container.getData(), container.getSize(), out));
    EXPECT_EQ (out, stream);

    // Each damaged block is a copy of the good container with one byte changed.
    auto damaged = [&] (size_t offset, juce::uint8 value)
    {
        juce::MemoryBlock copy (container);
        copy[offset] = (char) value;
        return copy;
    };
    juce::MemoryBlock shortened (container.getData(), container.getSize() - 1);
    juce::MemoryBlock longer (container);
    longer.append ("x", 1);

    // A bare chunk stream is refused too, so unwrapping never falls back to treating unheaded data
    // as a program.
    const std::pair<const char*, juce::MemoryBlock> bad[] = {
        { "other magic", damaged (0, 'X') },
        { "other version", damaged (4, 2) },
        { "length too large", damaged (8, (juce::uint8) (stream.getSize() + 1)) },
        { "one byte missing", shortened },
        { "one byte extra", longer },
        { "header only, cut", juce::MemoryBlock (container.getData(), 11) },
        { "bare chunk stream", stream },
    };
    for (const auto& [what, block] : bad)
    {
        // The "keep" block shows that a refusal leaves the output untouched.
        juce::MemoryBlock untouched ("keep", 4);
        EXPECT_FALSE (CQRVClipboard::unwrapContent (block.getData(), block.getSize(), untouched)) << what;
        EXPECT_EQ (untouched, juce::MemoryBlock ("keep", 4)) << what;
    }
    EXPECT_FALSE (CQRVClipboard::unwrapContent (nullptr, 0, out));

    juce::MemoryBlock empty;
    // An empty payload is valid: it wraps to a header alone and unwraps to zero bytes, unlike the
    // header cut to 11 bytes.
    const auto emptyContainer = CQRVClipboard::wrapContent (empty);
    ASSERT_TRUE (CQRVClipboard::unwrapContent (emptyContainer.getData(), emptyContainer.getSize(), out));
    EXPECT_EQ (out.getSize(), 0u);
}

TEST_F (CQRVClipboardTest, CopiedProgramPastesBackWhole)
{
    const auto program = sampleProgram ("Copied");
    // A fresh CQRVClipboard is built for each call; they all work on the static selection name set
    // in SetUp.
    CQRVClipboard().copyToPasteboard (streamOf (program));

    juce::MemoryBlock pasted;
    ASSERT_TRUE (CQRVClipboard().readFromPasteboard (pasted));
    EXPECT_EQ (pasted, streamOf (program));

    x40893_data::ProgramData restored;
    ASSERT_TRUE (restored.deserialize (data::SerializedData (pasted)));
    EXPECT_EQ (restored, program);

    // The second copy replaces the first.
    const auto second = sampleProgram ("Second");
    CQRVClipboard().copyToPasteboard (streamOf (second));
    ASSERT_TRUE (CQRVClipboard().readFromPasteboard (pasted));
    EXPECT_EQ (pasted, streamOf (second));
}

TEST_F (CQRVClipboardTest, ProgramCopiedHerePastesInAnotherProcess)
{
    const auto program = sampleProgram ("To Child");
    CQRVClipboard().copyToPasteboard (streamOf (program));

    juce::ChildProcess child;
    // The child pastes from the same selection and prints the stream as hex, or "none" if it found
    // nothing.
    ASSERT_TRUE (child.start (juce::StringArray { QZ_PLATFORM_PROBE, "paste", selection }));
    const auto output = child.readAllProcessOutput().trim();
    ASSERT_NE (output, "none");

    juce::MemoryBlock pasted;
    pasted.loadFromHexString (output);
    x40893_data::ProgramData restored;
    ASSERT_TRUE (restored.deserialize (data::SerializedData (pasted)));
    EXPECT_EQ (restored, program);
    // The comment is compared on its own, so that its non-ASCII text is shown to survive the hex
    // transfer.
    EXPECT_EQ (restored.information.comment, program.information.comment);
}

TEST_F (CQRVClipboardTest, ProgramCopiedInAnotherProcessPastesHere)
{
    const auto program = sampleProgram ("From Child");
    const auto stream = streamOf (program);

    juce::ChildProcess child;
    // The child copies the given hex stream and prints "ready" once it holds the selection;
    // reading before that could find nothing.
    ASSERT_TRUE (child.start (juce::StringArray { QZ_PLATFORM_PROBE, "copy", selection,
                                                  juce::String::toHexString (stream.getData(), (int) stream.getSize(), 0) }));
    ASSERT_EQ (qztest::readLine (child), "ready");

    juce::MemoryBlock pasted;
    ASSERT_TRUE (CQRVClipboard().readFromPasteboard (pasted));
    x40893_data::ProgramData restored;
    ASSERT_TRUE (restored.deserialize (data::SerializedData (pasted)));
    EXPECT_EQ (restored, program);

    // Copying here takes the clipboard from the child, which notices and ends.
    CQRVClipboard().copyToPasteboard (streamOf (sampleProgram ("Mine")));
    // The child reports losing ownership with "taken" and must then exit with code 0 within 10000
    // ms.
    EXPECT_EQ (qztest::readLine (child), "taken");
    EXPECT_TRUE (child.waitForProcessToFinish (10000));
    EXPECT_EQ (child.getExitCode(), 0u);
}

TEST_F (CQRVClipboardTest, ForeignContentPastesNothing)
{
    juce::MemoryBlock pasted ("keep", 4);
    // The selection is fresh, so it has no owner and the paste finds nothing.
    EXPECT_FALSE (CQRVClipboard().readFromPasteboard (pasted)) << "empty clipboard";

    // Another program copies text.
    platform::X11PrivateClipboard textEditor (selection.toStdString(), "UTF8_STRING");
    ASSERT_TRUE (textEditor.publish ({ 'h', 'i' }));
    EXPECT_FALSE (CQRVClipboard().readFromPasteboard (pasted));

    // Data under our type that is not our container.
    platform::X11PrivateClipboard impostor (selection.toStdString(), CQRVClipboard::pasteboardType);
    ASSERT_TRUE (impostor.publish ({ 'p', 'v', 'q', 'z' }));
    EXPECT_FALSE (CQRVClipboard().readFromPasteboard (pasted));
    EXPECT_EQ (pasted, juce::MemoryBlock ("keep", 4));

    // After a copy here, a text editor's paste still finds nothing.
    CQRVClipboard().copyToPasteboard (streamOf (sampleProgram ("Private")));
    std::vector<uint8_t> text;
    std::string type;
    // After a copy here only the program's type is offered, so neither text target can be fetched.
    EXPECT_FALSE (textEditor.fetchTarget ("UTF8_STRING", text, type));
    EXPECT_FALSE (textEditor.fetchTarget ("STRING", text, type));
}

TEST (CQRVClipboard, WithoutDisplayCopyDoesNothingAndPasteFindsNothing)
{
    EXPECT_EQ (CQRVClipboard::getSelectionName(), CQRVClipboard::defaultSelectionName);
    {
        // DISPLAY is unset for this block only and restored when the block ends.
        ScopedEnvironment noDisplay ("DISPLAY", nullptr);
        CQRVClipboard::setSelectionName (uniqueSelection()); // the owner is made again, now without a display
        CQRVClipboard().copyToPasteboard (streamOf (sampleProgram ("Nowhere")));
        juce::MemoryBlock pasted;
        EXPECT_FALSE (CQRVClipboard().readFromPasteboard (pasted));
        EXPECT_EQ (pasted.getSize(), 0u);
    }
    CQRVClipboard::setSelectionName (CQRVClipboard::defaultSelectionName);
}

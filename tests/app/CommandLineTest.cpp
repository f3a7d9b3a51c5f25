/*
 * Checks how a command line is split into tokens and which of its files the application opens.
 * Fixture set-up writes four libraries, one program and one preset into a temporary folder.
 * CommandLineProcessor, given an ApplicationStartupProcess, opens the first library, program or
 * preset it can, records fileOpened on that process, and shows an alert only for files it cannot
 * read. Further cases cover relative paths, the absolute form a later start hands over, and the
 * question asked when the library has been edited.
 */
#include "app/ApplicationStartupProcess.h"
#include "app/CommandLineProcessor.h"
#include "app/InstanceHandOver.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "files/presets/PresetFileManager.h"
#include "base/DataEditStatus.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "files/LibraryFileWriter.h"
#include "files/presets/PresetFileWriter.h"
#include "files/ProgramFileWriter.h"
#include "files/WriteErrorCode.h"

#include "files/ZipTestSupport.h"
#include "support/ApplicationShellFixture.h"

namespace app = x40893_application;

namespace
{
class CommandLineTest : public qztest::ApplicationShellFixture
{
protected:
    void SetUp() override
    {
        // The shell fixture has to be set up first, since the file writers below rely on the
        // application it sets up.
        ApplicationShellFixture::SetUp();

        x40893_data::LibraryData other;
        other.getProgram (0).setProgramName ("From Library");
        ASSERT_EQ (x40893_file::LibraryFileWriter (&other).write (library), WriteErrorCode::NoError);
        ASSERT_EQ (x40893_file::LibraryFileWriter (&other).write (spacedLibrary), WriteErrorCode::NoError);
        ASSERT_EQ (x40893_file::LibraryFileWriter (&other).write (capitalLibrary), WriteErrorCode::NoError);
        // The same library object is renamed and written once more, so the skipped file can be
        // told apart from the others by its first program's name.
        other.getProgram (0).setProgramName ("Skipped");
        ASSERT_EQ (x40893_file::LibraryFileWriter (&other).write (skippedLibrary), WriteErrorCode::NoError);

        x40893_data::ProgramData p;
        p.setProgramName ("From Program");
        ASSERT_EQ (x40893_file::ProgramFileWriter (&p).write (program), WriteErrorCode::NoError);

        // The preset gets an identifier of its own, so the installed copy is recognisable.
        auto preset = std::make_unique<x40893_data::PresetData>();
        preset->information.DataID = "Command Line Preset";
        ASSERT_EQ (x40893_file::PresetFileWriter (preset.get()).write (preset_), WriteErrorCode::NoError);
    }

    juce::String nameOf (int n) { return x40893_data::DataCenter::getInstance()->library.getProgram (n).getProgramName().trim(); }
    int numPresets() { return x40893_data::DataCenter::getInstance()->presetLibrary.getNumPresets(); }

    // Wraps the full path in double quotes, so paths with spaces reach the splitter as one token.
    static juce::String quoted (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; }

    ziptest::TempFolder tmp;
    juce::File library = tmp / "lib.pvlnqzlib";
    juce::File spacedLibrary = tmp / "live set.pvlnqzlib";
    // The extension in capitals tests that file kinds are recognised regardless of case.
    juce::File capitalLibrary = tmp / "LOUD.PVLNQZLIB";
    juce::File skippedLibrary = tmp / "skipped.pvlnqzlib";
    juce::File program = tmp / "one.pvlnqzprog";
    juce::File preset_ = tmp / "extra.pvlnqzpreset";
};
} // namespace

TEST_F (CommandLineTest, TokensSplitAtSpacesOutsideQuotes)
{
    struct Case { const char* line; juce::StringArray tokens; };
    // Every single space ends a token, so two spaces give an empty token. A closing quote also
    // ends a token. A final empty token is dropped, an unclosed quote runs to the end, a tab does
    // not split, an empty line gives no tokens, and a pair of quotes gives one empty token.
    const Case cases[] = {
        { "a b",                      { "a", "b" } },
        { "a  b",                     { "a", "", "b" } },
        { "\"a b\" c",                { "a b", "", "c" } },
        { "x\"y z\"w",                { "xy z", "w" } },
        { "\"open to the end",        { "open to the end" } },
        { "trailing ",                { "trailing" } },
        { "tab\tinside",              { "tab\tinside" } },
        { "",                         {} },
        { "\"\"",                     { "" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (app::CommandLineProcessor::splitIntoTokens (c.line), c.tokens) << c.line;

    // Non-ASCII text inside quotes survives the split unchanged, space included.
    const auto japanese = juce::String::fromUTF8 (u8"\"/tmp/ライブ セット.pvlnqzlib\"");
    EXPECT_EQ (app::CommandLineProcessor::splitIntoTokens (japanese),
               juce::StringArray (juce::String::fromUTF8 (u8"/tmp/ライブ セット.pvlnqzlib")));
}

TEST_F (CommandLineTest, TheFirstLibraryProgramOrPresetIsHandled)
{
    const int presetsBefore = numPresets();

    struct Case
    {
        const char* what;
        juce::String line;
        std::vector<int> selection;
        juce::String program0, program7;
        bool fileOpened;
        int presetsAdded;
    };
    // A program file goes into the first selected slot. With selection {7, 0} it lands in 7, and
    // with no selection nothing is loaded while fileOpened is still set. A library after the first
    // is ignored. Options starting with "-" are skipped, and "-NS" options also skip their value.
    const Case cases[] = {
        { "system tokens skipped",   "-NSDocumentRevisionsDebugMode YES " + library.getFullPathName(), { 0 }, "From Library", "Init Program", true, 0 },
        // The system option's value is skipped even when it names a library.
        { "-NS value skipped",       "-NSOpen " + skippedLibrary.getFullPathName() + " " + library.getFullPathName(), { 0 }, "From Library", "Init Program", true, 0 },
        // "-ns" is not the system's option: it skips only itself.
        { "-ns skips only itself",   "-nsOpen " + skippedLibrary.getFullPathName() + " " + library.getFullPathName(), { 0 }, "Skipped", "Init Program", true, 0 },
        { "first library wins",      quoted (skippedLibrary) + " " + quoted (library),              { 0 }, "Skipped", "Init Program", true, 0 },
        { "quoted path with spaces", quoted (spacedLibrary),                                        { 0 }, "From Library", "Init Program", true, 0 },
        // Split at its space, its last piece names a file that is not there.
        { "same path unquoted",      spacedLibrary.getFullPathName(),                               { 0 }, "Init Program", "Init Program", true, 0 },
        { "library before program",  library.getFullPathName() + " " + program.getFullPathName(),   { 7 }, "From Library", "Init Program", true, 0 },
        { "other kind skipped",      (tmp / "notes.txt").getFullPathName() + " " + program.getFullPathName(), { 7, 0 }, "Init Program", "From Program", true, 0 },
        { "extension in capitals",   capitalLibrary.getFullPathName(),                              { 0 }, "From Library", "Init Program", true, 0 },
        { "program, nothing selected", program.getFullPathName(),                                   {},    "Init Program", "Init Program", true, 0 },
        { "unreadable program",      (tmp / "missing.pvlnqzprog").getFullPathName(),                { 0 }, "Init Program", "Init Program", true, 0 },
        { "preset installed",        preset_.getFullPathName(),                                     { 0 }, "Init Program", "Init Program", false, 1 },
        { "option and empty tokens", "-psn_0_1  -x",                                                { 0 }, "Init Program", "Init Program", false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from an initial library, no edit mark, an empty preset list and its own
        // selection, so cases do not see each other's files.
        x40893_data::DataCenter::getInstance()->library.initialise();
        application::DataEditStatus::getInstance()->setEdited (false);
        x40893_file::PresetFileManager::getInstance()->catalogue->deleteAllChildElements();
        app::rebuildPresetList();
        ui::SelectedProgramStatus::getInstance()->setSelectedPrograms (c.selection);

        app::ApplicationStartupProcess startup;
        AlertAnswer answer;
        auto driver = answerAlerts (answer);
        app::CommandLineProcessor (&startup).processCommandLine (c.line);

        EXPECT_EQ (nameOf (0), c.program0);
        EXPECT_EQ (nameOf (7), c.program7);
        EXPECT_EQ (startup.fileOpened, c.fileOpened);
        EXPECT_EQ (numPresets(), c.presetsAdded);
        // Only the files that cannot be read are reported.
        const bool unreadable = juce::String (c.what) == "unreadable program" || juce::String (c.what) == "same path unquoted";
        EXPECT_EQ (answer.shown, unreadable ? 1 : 0);
    }
    // The count taken before the loop is not compared; presetsAdded is measured from the cleared
    // list each round.
    juce::ignoreUnused (presetsBefore);
}

TEST_F (CommandLineTest, ARelativePathIsTakenFromTheWorkingFolder)
{
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // The relative path in the command line resolves against this working folder.
    ASSERT_TRUE (tmp.folder.setAsCurrentWorkingDirectory());

    app::ApplicationStartupProcess startup;
    app::CommandLineProcessor (&startup).processCommandLine ("lib.pvlnqzlib");
    EXPECT_EQ (nameOf (0), "From Library");

    // A later start hands its paths over absolute, since the running instance's folder differs.
    EXPECT_EQ (app::InstanceHandOver::makeCommandLine ({ "-NSOption", "YES", "lib.pvlnqzlib", "live set.pvlnqzlib", "/abs/x.pvlnqzlib" }, tmp.folder),
               "-NSOption " + tmp.folder.getChildFile ("YES").getFullPathName() + " " + library.getFullPathName()
                   + " \"" + spacedLibrary.getFullPathName() + "\" /abs/x.pvlnqzlib");

    // Restores the working folder, so later tests resolve relative paths as before.
    previous.setAsCurrentWorkingDirectory();
}

TEST_F (CommandLineTest, AnEditedLibraryAsksFirstAndAnOpenDialogDropsTheLine)
{
    auto& lib = x40893_data::DataCenter::getInstance()->library;
    lib.getProgram (0).setProgramName ("Edited");
    application::DataEditStatus::getInstance()->setEdited (true);

    app::ApplicationStartupProcess startup;
    {
        AlertAnswer answer;
        // Button 0 cancels the question about discarding the edited library.
        answer.button = 0;
        auto driver = answerAlerts (answer);
        app::CommandLineProcessor (&startup).processCommandLine (library.getFullPathName() + " " + program.getFullPathName());
        EXPECT_EQ (answer.shown, 1);
    }
    // Cancelled: nothing opened, and the program after it is not looked at.
    EXPECT_EQ (nameOf (0), "Edited");
    // fileOpened is set even though the open was cancelled.
    EXPECT_TRUE (startup.fileOpened);

    bool wasOpen = false;
    // While a modal dialog is open, the whole line is dropped: nothing loads and fileOpened stays
    // false.
    ui::ModalDialogState::getInstance()->enterModal (wasOpen);
    app::ApplicationStartupProcess later;
    app::CommandLineProcessor (&later).processCommandLine (program.getFullPathName());
    ui::ModalDialogState::getInstance()->leaveModal (wasOpen);
    EXPECT_EQ (nameOf (0), "Edited");
    EXPECT_FALSE (later.fileOpened);
}

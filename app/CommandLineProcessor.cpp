/*
 * Splits a command line into tokens and opens the first token that names a library, program or
 * preset file, resolved against the current working folder. When a startup process was given, it
 * learns that a library or program file was named, and it then skips its automatic receive.
 */
#include "app/CommandLineProcessor.h"

#include "app/ApplicationStartupProcess.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "files/FileExtensions.h"
#include "files/ReadErrorCode.h"
#include "ui/ModalDialogState.h"

namespace x40893_application
{
juce::StringArray CommandLineProcessor::splitIntoTokens (const juce::String& commandLine)
{
    juce::StringArray tokens;
    juce::String current;
    bool inQuotes = false;

    for (auto p = commandLine.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // A quote toggles quoting, and a closing quote also ends the token. So "x" y gives x, an
        // empty token (from the space after the quote) and y.
        if (c == '"')
        {
            if (inQuotes)
            {
                tokens.add (current);
                current.clear();
            }
            inQuotes = ! inQuotes;
        }
        else if (c == ' ' && ! inQuotes)
        {
            tokens.add (current);
            current.clear();
        }
        else
        {
            current += juce::String::charToString (c);
        }
    }

    if (current.isNotEmpty())
        tokens.add (current);

    return tokens;
}

void CommandLineProcessor::processCommandLine (const juce::String& commandLine)
{
    if (Singleton<ui::ModalDialogState>::getInstance()->isModalDialogOpen())
        return;

    const auto tokens = splitIntoTokens (commandLine);

    for (int i = 0; i < tokens.size(); ++i)
    {
        const auto& token = tokens[i];

        // The system's own option and its value.
        if (token.startsWith ("-NS"))
        {
            ++i;
            continue;
        }

        if (token.startsWithChar ('-') || token.isEmpty())
            continue;

        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (token);
        const auto extension = file.getFileExtension();

        if (extension.equalsIgnoreCase (libraryFileExtension))
        {
            if (startup != nullptr)
                startup->fileOpened = true;

            // The library is opened only when the discard question returns 0. Either way, the loop
            // ends at the first library file.
            if (checkDiscardChanges() == 0)
                if (const int code = openLibraryFile (file); code != ReadErrorCode::NoError)
                    showReadErrorDialog (code);
            return;
        }

        if (extension.equalsIgnoreCase (programFileExtension))
        {
            if (startup != nullptr)
                startup->fileOpened = true;

            // A program file loads into the first selected program. With none selected (negative),
            // nothing loads, yet the file still counts as opened.
            if (const int program = getFirstSelectedProgram(); program >= 0)
                if (const int code = loadProgramFile (file, program); code != ReadErrorCode::NoError)
                    showReadErrorDialog (code);
            return;
        }

        if (extension.equalsIgnoreCase (presetFileExtension))
        {
            if (const int code = importPresetFile (file); code != ReadErrorCode::NoError)
                showReadErrorDialog (code);
            return;
        }
    }
}
} // namespace x40893_application

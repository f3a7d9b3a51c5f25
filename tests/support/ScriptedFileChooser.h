#pragma once

#include "app/fileops/FileChooserSeam.h"
#include "ui/ModalDialogState.h"

#include <deque>
#include <optional>
#include <vector>

namespace qztest
{
// Stands in for the file chooser while it lives: answers each request with the next scripted
// file (or a cancel, or the framework's own chooser), and records what was asked and whether the
// modal flag was set meanwhile.
class ScriptedFileChooser : public x40893_application::FileChooserSeam
{
public:
    ScriptedFileChooser()  { FileChooserSeam::replace (this); }
    ~ScriptedFileChooser() override { FileChooserSeam::replace (nullptr); }

    void answer (const juce::File& file) { answers.push_back (file); }
    void cancel()                        { answers.push_back (std::nullopt); }
    // The next request goes to the framework's chooser, for the test to drive.
    void passToFrameworkChooser()        { answers.push_back (passOn()); }

    std::optional<juce::File> choose (const x40893_application::FileChooserRequest& request) override
    {
        requests.push_back (request);
        modalFlagWhileOpen.push_back (Singleton<ui::ModalDialogState>::getInstance()->isModalDialogOpen());

        if (answers.empty())
            return std::nullopt;

        auto next = answers.front();
        answers.pop_front();
        if (next == passOn())
            return x40893_application::NativeFileChooser().choose (request);
        return next;
    }

    std::vector<x40893_application::FileChooserRequest> requests;
    std::vector<bool> modalFlagWhileOpen;

private:
    static juce::File passOn() { return juce::File ("/qz-scripted-chooser/pass on"); }

    std::deque<std::optional<juce::File>> answers;

    JUCE_DECLARE_NON_COPYABLE (ScriptedFileChooser)
};
} // namespace qztest

#include "tuning_ui/TuningDialogWindow.h"

#include "ui/CommandDialog.h"

int runTuningDialog (juce::Component& content, const juce::String& titleKey)
{
    return ui::runCommandDialog (content, titleKey);
}

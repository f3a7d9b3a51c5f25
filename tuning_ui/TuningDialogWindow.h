#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the tuning dialogs run: in the framework's modal dialog window (the title from the text
// table, opaque white, not resizable; the content's ui::DialogKeys answer the keys), inside the
// application's modal bracket.
// Only the outermost dialog clears the modal flag; a dialog asked for while another one is open
// is not shown. Returns the dialog's result, or -1 when it was not shown.
int runTuningDialog (juce::Component& content, const juce::String& titleKey);

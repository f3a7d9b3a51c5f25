#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// How the commands' dialogs run: in the framework's modal dialog window (the title from the
// text table, opaque white, not resizable), inside the application's modal bracket. The content
// answers the keys through its ui::DialogKeys (Escape closes a window without a Cancel). Only
// the outermost dialog clears the modal flag; a dialog asked for while another one is open is
// not shown. Returns the dialog's result, or -1 when it was not shown.
int runCommandDialog (juce::Component& content, const juce::String& titleKey);

// The square grey buttons of the dialogs (OK, Cancel and the like), white text in both states.
void styleDialogButton (juce::TextButton& button);
} // namespace ui

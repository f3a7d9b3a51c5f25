#pragma once

// The questions asked before the instrument's data are overwritten. Each asks only while the
// preference "WarnBeforeWriting" is on (a missing key counts as on), in a modal dialog; none is
// shown while another modal dialog is open, which counts as "not confirmed".
namespace ui
{
// Before the library, selected programs or a tuning are written: true when the write may go on.
bool confirmWriteToDevice();

// Before the user units are written: true when the write may go on.
bool confirmUserDataWrite();
} // namespace ui

#pragma once

#include "files/FileWriter.h"

namespace x40893_file
{
// Exports the user scale or octave that the tuning editor works on (Tuning says which) as a
// Scala scale file: every entry in cents above entry 0, the last one the period, and the
// offset of entry 0, which is kept for the keyboard map written after it, together with the
// text of that map.
template <typename Tuning>
class TuningScalaFileWriter : public file::FileWriter
{
public:
    // The target is kept for the writer interface; the export always takes the edited slot.
    explicit TuningScalaFileWriter (Tuning* targetToKeep) : target (targetToKeep) {}
    ~TuningScalaFileWriter() override = default;

    int write (const juce::File& file) override;

    // The keyboard map that goes with the scale text of the last write (also when writing the
    // file failed): read with that scale by the format's definition, it gives every key the
    // slot's pitch. Empty before the first write.
    const juce::MemoryBlock& getKeyboardMapText() const noexcept { return keyboardMapText; }

private:
    Tuning* target;
    juce::MemoryBlock keyboardMapText;

    JUCE_DECLARE_NON_COPYABLE (TuningScalaFileWriter)
};
} // namespace x40893_file

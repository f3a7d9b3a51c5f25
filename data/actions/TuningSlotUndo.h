#pragma once

namespace x40893_action
{
// The undo half of an action that replaces the notes of one user scale or octave: the slot's
// notes and MD5 text as the perform found them. The slot's texts are never touched.
template <typename Tuning>
class TuningSlotUndo
{
public:
    void remember (const Tuning& slot)
    {
        previous.copyNotesFrom (slot);
    }

    void restore (Tuning& slot) const
    {
        slot.copyNotesFrom (previous);
    }

private:
    Tuning previous;
};
} // namespace x40893_action

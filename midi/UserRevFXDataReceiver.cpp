/*
 * Fetches one reverb effect slot into slotData through the unit task's shared receive path.
 */
#include "midi/UserRevFXDataReceiver.h"

namespace x40893_midi
{

UserRevFXDataReceiver::UserRevFXDataReceiver (CQRVMidi* m, int ch)
    : UserUnitTask (m, ch, reverbFx)
{
}

int UserRevFXDataReceiver::receive (int slot)
{
    return receiveInto (slot, slotData);
}

} // namespace x40893_midi

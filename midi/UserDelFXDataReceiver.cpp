/*
 * Reads one user delay effect slot into slotData through the shared user unit request.
 */
#include "midi/UserDelFXDataReceiver.h"

namespace x40893_midi
{

UserDelFXDataReceiver::UserDelFXDataReceiver (CQRVMidi* m, int ch)
    : UserUnitTask (m, ch, delayFx)
{
}

int UserDelFXDataReceiver::receive (int slot)
{
    return receiveInto (slot, slotData);
}

} // namespace x40893_midi

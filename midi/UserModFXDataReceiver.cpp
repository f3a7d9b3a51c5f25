/*
 * Reads one user modulation effect slot into slotData through the shared user unit request.
 */
#include "midi/UserModFXDataReceiver.h"

namespace x40893_midi
{

UserModFXDataReceiver::UserModFXDataReceiver (CQRVMidi* m, int ch)
    : UserUnitTask (m, ch, modulationFx)
{
}

int UserModFXDataReceiver::receive (int slot)
{
    return receiveInto (slot, slotData);
}

} // namespace x40893_midi

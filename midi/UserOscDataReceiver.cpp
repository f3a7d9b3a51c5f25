/*
 * Reads one user oscillator slot into slotData through the shared user unit request.
 */
#include "midi/UserOscDataReceiver.h"

namespace x40893_midi
{

UserOscDataReceiver::UserOscDataReceiver (CQRVMidi* m, int ch)
    : UserUnitTask (m, ch, oscillator)
{
}

int UserOscDataReceiver::receive (int slot)
{
    return receiveInto (slot, slotData);
}

} // namespace x40893_midi

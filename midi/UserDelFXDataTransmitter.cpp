/*
 * Ties the user unit task to delay effect slots; all work is inherited.
 */
#include "midi/UserDelFXDataTransmitter.h"

namespace x40893_midi
{

UserDelFXDataTransmitter::UserDelFXDataTransmitter (CQRVMidi* m, int ch)
    : UserUnitTask (m, ch, delayFx)
{
}

} // namespace x40893_midi

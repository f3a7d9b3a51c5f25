/*
 * Ties the user unit task to modulation effect slots; all work is inherited.
 */
#include "midi/UserModFXDataTransmitter.h"

namespace x40893_midi
{

UserModFXDataTransmitter::UserModFXDataTransmitter (CQRVMidi* m, int ch)
    : UserUnitTask (m, ch, modulationFx)
{
}

} // namespace x40893_midi

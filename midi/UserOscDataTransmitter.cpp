/*
 * Ties the user unit task to oscillator slots; all work is inherited.
 */
#include "midi/UserOscDataTransmitter.h"

namespace x40893_midi
{

UserOscDataTransmitter::UserOscDataTransmitter (CQRVMidi* m, int ch)
    : UserUnitTask (m, ch, oscillator)
{
}

} // namespace x40893_midi

/*
 * Binds the unit task's slot commands to the reverb effect unit.
 */
#include "midi/UserRevFXDataTransmitter.h"

namespace x40893_midi
{

UserRevFXDataTransmitter::UserRevFXDataTransmitter (CQRVMidi* m, int ch)
    : UserUnitTask (m, ch, reverbFx)
{
}

} // namespace x40893_midi

/*
 * Reads one user octave in two steps: find the device and channel, then ask for the octave. The
 * target is written only after both steps succeed, and the first nonzero code goes through fail,
 * so a failed run leaves the target untouched.
 */
#include "midi/ReceiveTuneOctProcess.h"

#include "midi/DeviceInquiry.h"
#include "midi/TuneOctDataReceiver.h"

#include <cstring>

namespace x40893_midi
{

ReceiveTuneOctProcess::ReceiveTuneOctProcess (int number, x40893_data::TuneOctData* targetOctave)
    : octaveNumber (number), target (targetOctave)
{
    jassert (target != nullptr);
}

int ReceiveTuneOctProcess::run()
{
    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    TuneOctDataReceiver receiver (inquiry.getMidi(), inquiry.getChannel());
    if (const int c = receiver.receive (octaveNumber))
        return fail (c);

    // Only the note bytes and the hash are copied; the target's texts stay as they were.
    std::memcpy (target->binary, receiver.tuneOctData.binary, sizeof (target->binary));
    target->hash = receiver.tuneOctData.hash;
    return 0;
}

} // namespace x40893_midi

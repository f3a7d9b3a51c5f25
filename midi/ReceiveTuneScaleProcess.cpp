/*
 * Reads one user scale in two steps: find the device and channel, then ask for the scale. The
 * target is written only after both steps succeed, and the first nonzero code goes through fail,
 * so a failed run leaves the target untouched.
 */
#include "midi/ReceiveTuneScaleProcess.h"

#include "midi/DeviceInquiry.h"
#include "midi/TuneScaleDataReceiver.h"

#include <cstring>

namespace x40893_midi
{

ReceiveTuneScaleProcess::ReceiveTuneScaleProcess (int number, x40893_data::TuneScaleData* targetScale)
    : scaleNumber (number), target (targetScale)
{
    jassert (target != nullptr);
}

int ReceiveTuneScaleProcess::run()
{
    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    TuneScaleDataReceiver receiver (inquiry.getMidi(), inquiry.getChannel());
    if (const int c = receiver.receive (scaleNumber))
        return fail (c);

    // Only the note bytes and the hash are copied, so the target's texts stay as they were.
    std::memcpy (target->binary, receiver.tuneScaleData.binary, sizeof (target->binary));
    target->hash = receiver.tuneScaleData.hash;
    return 0;
}

} // namespace x40893_midi

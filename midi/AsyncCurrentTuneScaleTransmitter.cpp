/*
 * Adapts the background sender to scales: each send runs one scale transmit process on this
 * sender's thread, and only the note bytes and the hash travel.
 */
#include "midi/AsyncCurrentTuneScaleTransmitter.h"
#include "midi/TransmitCurrentTuneScaleProcess.h"

#include <cstring>

namespace x40893_midi
{

AsyncCurrentTuneScaleTransmitter::AsyncCurrentTuneScaleTransmitter()
    : AsyncCurrentValueTransmitter<x40893_data::TuneScaleData> ("AsyncCurrentTuneScaleTransmitter")
{
}

AsyncCurrentTuneScaleTransmitter::~AsyncCurrentTuneScaleTransmitter()
{
    stop();
}

bool AsyncCurrentTuneScaleTransmitter::send (const x40893_data::TuneScaleData& value)
{
    TransmitCurrentTuneScaleProcess process (&value);
    process.setThread (this);
    return process.isSucceeded (process.run());
}

void AsyncCurrentTuneScaleTransmitter::copyTravellingFields (const x40893_data::TuneScaleData& from, x40893_data::TuneScaleData& to)
{
    // The binary field is a fixed array, so sizeof covers all of it; fields other than these two
    // are left as they were in the target.
    std::memcpy (to.binary, from.binary, sizeof (to.binary));
    to.hash = from.hash;
}

} // namespace x40893_midi

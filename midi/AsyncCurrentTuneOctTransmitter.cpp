/*
 * Adapts the background sender to octaves: each send runs one octave transmit process on this
 * sender's thread, and only the note bytes and the hash travel.
 */
#include "midi/AsyncCurrentTuneOctTransmitter.h"
#include "midi/TransmitCurrentTuneOctProcess.h"

#include <cstring>

namespace x40893_midi
{

AsyncCurrentTuneOctTransmitter::AsyncCurrentTuneOctTransmitter()
    : AsyncCurrentValueTransmitter<x40893_data::TuneOctData> ("AsyncCurrentTuneOctTransmitter")
{
}

AsyncCurrentTuneOctTransmitter::~AsyncCurrentTuneOctTransmitter()
{
    // Stopped here rather than in the base so that the overrides stay in place while the thread
    // ends.
    stop();
}

bool AsyncCurrentTuneOctTransmitter::send (const x40893_data::TuneOctData& value)
{
    TransmitCurrentTuneOctProcess process (&value);
    process.setThread (this);
    return process.isSucceeded (process.run());
}

void AsyncCurrentTuneOctTransmitter::copyTravellingFields (const x40893_data::TuneOctData& from, x40893_data::TuneOctData& to)
{
    std::memcpy (to.binary, from.binary, sizeof (to.binary));
    to.hash = from.hash;
}

} // namespace x40893_midi

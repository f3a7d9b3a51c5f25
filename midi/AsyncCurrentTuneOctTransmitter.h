#pragma once

#include "midi/AsyncCurrentValueTransmitter.h"
#include "data/TuneOctData.h"

namespace x40893_midi
{

// Sends the octave being edited as the instrument's current octave, in the background
// (thread "AsyncCurrentTuneOctTransmitter"): the note bytes and the MD5 text travel.
class AsyncCurrentTuneOctTransmitter final : public AsyncCurrentValueTransmitter<x40893_data::TuneOctData>
{
public:
    AsyncCurrentTuneOctTransmitter();
    ~AsyncCurrentTuneOctTransmitter() override;

protected:
    bool send (const x40893_data::TuneOctData& value) override;
    void copyTravellingFields (const x40893_data::TuneOctData& from, x40893_data::TuneOctData& to) override;

private:
    JUCE_DECLARE_NON_COPYABLE (AsyncCurrentTuneOctTransmitter)
};

} // namespace x40893_midi

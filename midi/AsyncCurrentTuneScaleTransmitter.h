#pragma once

#include "midi/AsyncCurrentValueTransmitter.h"
#include "data/TuneScaleData.h"

namespace x40893_midi
{

// Sends the scale being edited as the instrument's current scale, in the background
// (thread "AsyncCurrentTuneScaleTransmitter"): the note bytes and the MD5 text travel.
class AsyncCurrentTuneScaleTransmitter final : public AsyncCurrentValueTransmitter<x40893_data::TuneScaleData>
{
public:
    AsyncCurrentTuneScaleTransmitter();
    ~AsyncCurrentTuneScaleTransmitter() override;

protected:
    bool send (const x40893_data::TuneScaleData& value) override;
    void copyTravellingFields (const x40893_data::TuneScaleData& from, x40893_data::TuneScaleData& to) override;

private:
    JUCE_DECLARE_NON_COPYABLE (AsyncCurrentTuneScaleTransmitter)
};

} // namespace x40893_midi

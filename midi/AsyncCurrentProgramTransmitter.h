#pragma once

#include "midi/AsyncCurrentValueTransmitter.h"
#include "data/ProgramData.h"

namespace x40893_midi
{

// Sends the current program to the instrument in the background (thread
// "AsyncCurrentProgramTransmitter"): the program bytes, its texts and its MD5 text travel.
class AsyncCurrentProgramTransmitter final : public AsyncCurrentValueTransmitter<x40893_data::ProgramData>
{
public:
    AsyncCurrentProgramTransmitter();
    ~AsyncCurrentProgramTransmitter() override;

protected:
    bool send (const x40893_data::ProgramData& value) override;
    void copyTravellingFields (const x40893_data::ProgramData& from, x40893_data::ProgramData& to) override;

private:
    JUCE_DECLARE_NON_COPYABLE (AsyncCurrentProgramTransmitter)
};

} // namespace x40893_midi

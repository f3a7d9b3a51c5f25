/*
 * Writes the whole library to the instrument: every program, each user scale, each user octave,
 * then the global data with only the favourites replaced. The global data is read back first, so
 * the other settings go back as the instrument reported them. A cancel request breaks the running
 * loop and makes the later loops stop before their first send, and then the run ends cancelled.
 * Any failed exchange ends the run through fail.
 */
#include "midi/processes/WriteLibraryProcess.h"

#include "midi/device/DeviceInquiry.h"
#include "midi/exchanges/GlobalDataReceiver.h"
#include "midi/exchanges/GlobalDataTransmitter.h"
#include "midi/exchanges/ProgramDataTransmitter.h"
#include "midi/exchanges/TuneOctDataTransmitter.h"
#include "midi/exchanges/TuneScaleDataTransmitter.h"

namespace x40893_midi
{

namespace
{
    constexpr int globalDataSize = 80;
    constexpr int favoritesOffset = 28;
}

WriteLibraryProcess::WriteLibraryProcess (const x40893_data::LibraryData* sourceLibrary)
    : source (sourceLibrary)
{
    jassert (source != nullptr);
}

int WriteLibraryProcess::run()
{
    start ("CommunicationProcessWriteLibrary");

    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    const int channel = inquiry.getChannel();
    auto* midi = inquiry.getMidi();

    {
        ProgramDataTransmitter transmitter (midi, channel);
        for (int n = 0; n < x40893_data::LibraryData::numPrograms; ++n)
        {
            if (cancelRequested())
                break;

            if (const int c = transmitter.transmit (n, source->getProgram (n)))
                return fail (c);

            setProgress ((float) n / (float) x40893_data::LibraryData::numPrograms);
        }
    }

    {
        TuneScaleDataTransmitter transmitter (midi, channel);
        for (int n = 0; n < x40893_data::LibraryData::numTuneScales; ++n)
        {
            if (cancelRequested())
                break;

            if (const int c = transmitter.transmit (n, source->getTuneScale (n)))
                return fail (c);

            setProgress ((float) n / (float) x40893_data::LibraryData::numTuneScales);
        }
    }

    {
        TuneOctDataTransmitter transmitter (midi, channel);
        for (int n = 0; n < x40893_data::LibraryData::numTuneOcts; ++n)
        {
            if (cancelRequested())
                break;

            if (const int c = transmitter.transmit (n, source->getTuneOct (n)))
                return fail (c);

            setProgress ((float) n / (float) x40893_data::LibraryData::numTuneOcts);
        }
    }

    if (cancelRequested())
        return endCancelled();

    // Only the favourites change: every other global setting goes back as the instrument reported it.
    juce::MemoryBlock global (globalDataSize, true);
    {
        GlobalDataReceiver receiver (midi, channel);
        if (const int c = receiver.receive())
            return fail (c);

        // The block starts as 80 zero bytes. A shorter reply leaves its tail zero and a longer one
        // is cut at 80, so the block stays 80 bytes.
        global.copyFrom (receiver.globalData.getData(), 0,
                         juce::jmin ((size_t) globalDataSize, receiver.globalData.getSize()));
    }

    // This check comes before any global data is written, so a cancel here leaves the instrument's
    // global settings as they were.
    if (cancelRequested())
        return endCancelled();

    auto* bytes = static_cast<juce::uint8*> (global.getData());
    for (int k = 0; k < x40893_data::FavoriteData::numBanks * x40893_data::FavoriteData::numPlaces; ++k)
    {
        const auto number = (juce::uint32) source->favorites.programNumbers[k / x40893_data::FavoriteData::numPlaces]
                                                                            [k % x40893_data::FavoriteData::numPlaces];
        // Little-endian, low 16 bits only: program 300 (0x12C) puts 0x2C at 28 + 2k and 0x01 in
        // the byte after it.
        bytes[favoritesOffset + 2 * k] = (juce::uint8) (number & 0xFF);
        bytes[favoritesOffset + 2 * k + 1] = (juce::uint8) ((number >> 8) & 0xFF);
    }

    {
        GlobalDataTransmitter transmitter (midi, channel);
        if (const int c = transmitter.transmit (global))
            return fail (c);
    }

    // A request that arrives during the global send still ends the run cancelled, even though
    // every part was sent.
    if (cancelRequested())
        return endCancelled();

    return 0;
}

} // namespace x40893_midi

/*
 * Receives the whole library in four phases over the channel found by the identity exchange: every
 * program, the global data holding the favourites, then each user scale and each user octave. Each
 * phase builds its own receiver. A failed exchange ends the run at once through fail, and what was
 * already stored stays in the target. Progress starts again from 0 in each loop.
 */
#include "midi/processes/ReceiveLibraryProcess.h"

#include "midi/device/DeviceInquiry.h"
#include "midi/exchanges/GlobalDataReceiver.h"
#include "midi/exchanges/ProgramDataReceiver.h"
#include "midi/exchanges/TuneOctDataReceiver.h"
#include "midi/exchanges/TuneScaleDataReceiver.h"

#include <cstring>

namespace x40893_midi
{

namespace
{
    // The favourites are sixteen 16-bit little-endian program numbers at bytes 28 to 59 of the
    // global data, bank 0 first.
    constexpr int favoritesOffset = 28;
}

ReceiveLibraryProcess::ReceiveLibraryProcess (x40893_data::LibraryData* targetLibrary)
    : target (targetLibrary)
{
    jassert (target != nullptr);
}

int ReceiveLibraryProcess::run()
{
    start ("CommunicationProcessReceiveLibrary");

    DeviceInquiry inquiry (getPortLayer());
    if (const int c = inquire (inquiry))
        return fail (c);

    const int channel = inquiry.getChannel();
    auto* midi = inquiry.getMidi();

    {
        ProgramDataReceiver receiver (midi, channel);
        for (int n = 0; n < x40893_data::LibraryData::numPrograms; ++n)
        {
            // A cancel only breaks the loop. The check after it turns that into endCancelled, so
            // the programs already stored stay in the target.
            if (cancelRequested())
                break;

            if (const int c = receiver.receive (n))
                return fail (c);

            target->getProgram (n) = receiver.programData;
            setProgress ((float) n / (float) x40893_data::LibraryData::numPrograms);
        }
    }

    if (cancelRequested())
        return endCancelled();

    {
        GlobalDataReceiver receiver (midi, channel);
        if (const int c = receiver.receive())
            return fail (c);

        const auto* global = static_cast<const juce::uint8*> (receiver.globalData.getData());
        const int size = (int) receiver.globalData.getSize();
        // Bytes beyond the reply's size read as 0, so favourites whose bytes did not arrive become
        // program 0.
        auto byteAt = [&] (int i) { return i < size ? (int) global[i] : 0; };

        for (int k = 0; k < x40893_data::FavoriteData::numBanks * x40893_data::FavoriteData::numPlaces; ++k)
        {
            // Entry k is bank k / numPlaces, place k % numPlaces, with its low byte at 28 + 2k.
            // With bytes 0x2C, 0x01 there, the number is 0x2C | 0x01 << 8 = 300.
            const int offset = favoritesOffset + 2 * k;
            target->favorites.programNumbers[k / x40893_data::FavoriteData::numPlaces][k % x40893_data::FavoriteData::numPlaces]
                = byteAt (offset) | (byteAt (offset + 1) << 8);
        }
        setProgress (1.0f);
    }

    {
        TuneScaleDataReceiver receiver (midi, channel);
        for (int n = 0; n < x40893_data::LibraryData::numTuneScales; ++n)
        {
            if (cancelRequested())
                break;

            if (const int c = receiver.receive (n))
                return fail (c);

            auto& scale = target->getTuneScale (n);
            // Only the note bytes and the hash are taken. The scale's other fields keep what the
            // target already had; the octave phase below does the same.
            std::memcpy (scale.binary, receiver.tuneScaleData.binary, sizeof (scale.binary));
            scale.hash = receiver.tuneScaleData.hash;
            setProgress ((float) n / (float) x40893_data::LibraryData::numTuneScales);
        }
    }

    if (cancelRequested())
        return endCancelled();

    setProgress (1.0f);

    {
        TuneOctDataReceiver receiver (midi, channel);
        for (int n = 0; n < x40893_data::LibraryData::numTuneOcts; ++n)
        {
            if (cancelRequested())
                break;

            if (const int c = receiver.receive (n))
                return fail (c);

            auto& octave = target->getTuneOct (n);
            std::memcpy (octave.binary, receiver.tuneOctData.binary, sizeof (octave.binary));
            octave.hash = receiver.tuneOctData.hash;
            setProgress ((float) n / (float) x40893_data::LibraryData::numTuneOcts);
        }
    }

    if (cancelRequested())
        return endCancelled();

    setProgress (1.0f);
    return 0;
}

} // namespace x40893_midi

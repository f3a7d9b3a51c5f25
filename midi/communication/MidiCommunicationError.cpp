/*
 * Turns result codes into message keys and translated texts. The keys are built once into two
 * tables indexed by code. A status key is "MidiCommunication" plus the code's name, and a detail
 * key adds "Detail", except for Canceled. Codes outside the table give an empty key, and then an
 * empty text without any lookup in the text table.
 */
#include "midi/communication/MidiCommunicationError.h"

#include <array>
#include "base/CQRVResource.h"

namespace
{
    struct ErrorKeys
    {
        std::array<juce::String, numMidiCommunicationErrors> status, detail;

        ErrorKeys()
        {
            // Position i must name enum value i, since the tables are indexed by code.
            static const char* const names[numMidiCommunicationErrors] = {
                "NoError", "Canceled", "ErrorFailedToOpenDialog", "ErrorTimeout", "ErrorTargetDevice",
                "ErrorReceiveNakOnReceive", "ErrorReceiveNakOnWrite", "ErrorReceiveWriteError",
                "ErrorMessageBroken", "ErrorReceiveUserCommErr"
            };

            for (size_t i = 0; i < status.size(); ++i)
            {
                status[i] = "MidiCommunication" + juce::String (names[i]);
                // A cancel has no detail text of its own.
                detail[i] = (i == Canceled) ? status[i] : status[i] + "Detail";
            }
        }
    };

    // Built once, on first use from whichever thread; static initialisation is thread-safe.
    const ErrorKeys& errorKeys()
    {
        static const ErrorKeys keys;
        return keys;
    }
}

juce::String getErrorStatusMessageKey (int code)
{
    // Accepts 0 to 9 only; -1 or 10 returns an empty key rather than reading past the array.
    if (! juce::isPositiveAndBelow (code, numMidiCommunicationErrors))
        return {};

    return errorKeys().status[static_cast<size_t> (code)];
}

juce::String getErrorDetailMessageKey (int code)
{
    if (! juce::isPositiveAndBelow (code, numMidiCommunicationErrors))
        return {};

    return errorKeys().detail[static_cast<size_t> (code)];
}

juce::String getErrorStatusMessage (int code)
{
    const auto key = getErrorStatusMessageKey (code);
    // An unknown code skips the text table lookup entirely.
    return key.isEmpty() ? juce::String() : CQRVResource::getLocalizedString (key);
}

juce::String getErrorDetailMessage (int code)
{
    const auto key = getErrorDetailMessageKey (code);
    return key.isEmpty() ? juce::String() : CQRVResource::getLocalizedString (key);
}

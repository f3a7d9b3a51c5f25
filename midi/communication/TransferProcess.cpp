/*
 * Helpers shared by transfer runs. Text lookup and port access give empty or null while their
 * singletons are absent. The identity exchange records whether the instrument answered, and the
 * last two helpers end a run with an error or a cancel.
 */
#include "midi/communication/TransferProcess.h"

#include "base/CQRVResource.h"
#include "midi/port/CQRVMidi.h"
#include "midi/device/DeviceInquiry.h"
#include "midi/communication/MidiCommunicationError.h"
#include "midi/device/MidiDeviceManager.h"

namespace x40893_midi
{

juce::String TransferProcess::translate (const juce::String& key)
{
    if (! CQRVResource::hasInstance())
        return {};

    return CQRVResource::getLocalizedString (key);
}

CQRVMidi* TransferProcess::getPortLayer()
{
    if (! midi::MidiDeviceManager::hasInstance())
        return nullptr;

    return &midi::MidiDeviceManager::getInstance()->getMidi();
}

void TransferProcess::start (const char* statusKey)
{
    setProgress (0.0f);
    setStatusMessage (translate (statusKey));
    setDetailMessage ({});
}

int TransferProcess::inquire (DeviceInquiry& inquiry)
{
    auto* midi = inquiry.getMidi();
    // No open output means no wait at all: the inquiry's reply timeout is never spent.
    if (midi == nullptr || ! midi->isOutputOpen())
        return ErrorTimeout;

    const int result = inquiry.inquire();
    if (result == NoError)
        instrumentAnswered = true;
    return result;
}

int TransferProcess::fail (int code)
{
    if (code == ErrorTimeout && cancelRequested())
        return endCancelled();

    if (CQRVResource::hasInstance())
    {
        setErrorMessages (code);
    }
    else
    {
        setStatusMessage ({});
        setDetailMessage ({});
    }

    return code;
}

int TransferProcess::endCancelled()
{
    // Setting cancelled makes foundNoInstrument false, so a cancelled run is not reported as
    // finding no instrument.
    cancelled = true;
    setStatusMessage (translate (getErrorStatusMessageKey (Canceled)));
    return Canceled;
}

} // namespace x40893_midi
